#pragma once

#include "game/vehicles/PilotLimbs.h"
#include "tests/engine/anim/AnimFixture.h"

#include <iterator>
#include <map>
#include <utility>

/// A pilot skeleton with the figure's bone ids: the animation manager's own names first, then the
/// names the game enters at start-up (so that SPINE is 50 and RIGHTUPLEG 64), then a rider of
/// seventeen bones facing +z: arms out along x with the elbows bent about y, legs down with the
/// knees bent about x.
class PilotFigureTest : public AnimTest {
protected:
    struct BoneSpec {
        const char* name;
        int32_t parent;
        Vec3f at;
        Quat rotation;
    };

    void SetUp() override
    {
        ASSERT_TRUE(RegisterPilotBoneNames(animations));
        const Quat knee = Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, 0.3f);
        const Quat elbow = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.3f);
        const BoneSpec bones[] = {
            {"HIPS", -1, {0.0f, 1.0f, 0.0f}, {}},
            {"SPINE", 0, {0.0f, 0.1f, 0.0f}, {}},
            {"SPINE1", 1, {0.0f, 0.3f, 0.0f}, {}},
            {"RIGHTSHOULDER", 2, {-0.1f, 0.2f, 0.0f}, {}},
            {"RIGHTARM", 3, {-0.1f, 0.0f, 0.0f}, {}},
            {"RIGHTFOREARM", 4, {-0.3f, 0.0f, 0.0f}, elbow},
            {"RIGHTHAND", 5, {-0.3f, 0.0f, 0.0f}, {}},
            {"LEFTSHOULDER", 2, {0.1f, 0.2f, 0.0f}, {}},
            {"LEFTARM", 7, {0.1f, 0.0f, 0.0f}, {}},
            {"LEFTFOREARM", 8, {0.3f, 0.0f, 0.0f}, elbow},
            {"LEFTHAND", 9, {0.3f, 0.0f, 0.0f}, {}},
            {"RIGHTUPLEG", 0, {-0.1f, 0.0f, 0.0f}, {}},
            {"RIGHTLEG", 11, {0.0f, -0.45f, 0.0f}, knee},
            {"RIGHTFOOT", 12, {0.0f, -0.45f, 0.0f}, {}},
            {"LEFTUPLEG", 0, {0.1f, 0.0f, 0.0f}, {}},
            {"LEFTLEG", 14, {0.0f, -0.45f, 0.0f}, knee},
            {"LEFTFOOT", 15, {0.0f, -0.45f, 0.0f}, {}},
        };
        std::vector<std::pair<std::string, int32_t>> tree;
        for (const BoneSpec& bone : bones)
            tree.emplace_back(bone.name, bone.parent);
        SkelPayload payload = MakeSkelPayload(tree);
        for (size_t i = 0; i < std::size(bones); ++i) {
            payload.bones[i].localPosition = bones[i].at;
            payload.bones[i].localRotation = bones[i].rotation;
        }
        NameSkeleton(skel, "PILOT");
        ASSERT_TRUE(LoadSkel(skel, payload));
        skel.BuildSlotTables(animations);
        ASSERT_GE(skel.GetSlotCount(), static_cast<uint32_t>(PilotBone::kFullTableSize));
        ASSERT_EQ(skel.GetBoneBySlot(PilotBone::kRightThigh)->nameKey, NameKeyOf("RIGHTUPLEG"));
    }

    static void NameSkeleton(Skel_Z& skeleton, const char* name)
    {
        const uint32_t key = NameKeyOf(name);
        ByteReader cursor(&key, sizeof(key));
        ASSERT_TRUE(skeleton.ReadKey(cursor));
    }
    BoneNode_Z& Bone(int32_t id) { return *skel.GetBoneBySlot(id); }
    Vec3f ModelPosition(int32_t id) { return Bone(id).WorldMatrix().Translation(); }

    Skel_Z skel;
};

/// Markers at fixed world poses; counts how often it is asked.
class FixedPilotMarkers : public PilotMarkerSource {
public:
    void Set(const char* name, const Vec3f& at, const Quat& rotation = {}) { markers[NameKeyOf(name)] = {at, rotation}; }
    bool FindMarker(NameKey_Z key, Vec3f& position, Quat& rotation) override
    {
        ++asked;
        const auto found = markers.find(key);
        if (found == markers.end())
            return false;
        position = found->second.first;
        rotation = found->second.second;
        return true;
    }

    std::map<NameKey_Z, std::pair<Vec3f, Quat>> markers;
    int asked = 0;
};
