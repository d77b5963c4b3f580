/*
 * Builds a 17-bone rider in memory and loads it through the skeleton's own reader. A table of
 * names, parents and offsets becomes a payload, gets its child and sibling links, is written to
 * bytes and read back into the skeleton, whose slot tables then map bone ids to bones. Callers
 * check loaded before using the figure. It occupies two gData slots and clears them to null at the
 * end, so two figures must not be alive at once.
 */
#pragma once

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/vehicles/PilotLimbs.h"

#include <iterator>
#include <vector>

/// A rider skeleton with the pilot's bone ids (the game's bone names entered after the animation
/// manager's own), its matrix pool and animation manager in their slots for one benchmark.
class PilotBenchFigure {
public:
    PilotBenchFigure()
    {
        gData.matrixBuffer1 = &pool;
        gData.animationManager = &animations;
        // Done before the slot tables are built, which look bones up through this manager.
        namesInPlace = RegisterPilotBoneNames(animations);
        struct BoneSeed {
            const char* name;
            int32_t parent;
            Vec3f at;
            Quat rotation;
        };
        // Knees and elbows rest bent by 0.3 radians, about 17 degrees.
        const Quat knee = Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, 0.3f);
        const Quat elbow = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.3f);
        // A parent is an index into this table and comes before its children, so inserting a row
        // shifts the indices after it. Positions are relative to the parent: RIGHTLEG rests at
        // height 1.0 - 0.45 = 0.55.
        const BoneSeed seeds[] = {
            {"HIPS", -1, {0.0f, 1.0f, 0.0f}, {}},          {"SPINE", 0, {0.0f, 0.1f, 0.0f}, {}},
            {"SPINE1", 1, {0.0f, 0.3f, 0.0f}, {}},         {"RIGHTSHOULDER", 2, {-0.1f, 0.2f, 0.0f}, {}},
            {"RIGHTARM", 3, {-0.1f, 0.0f, 0.0f}, {}},      {"RIGHTFOREARM", 4, {-0.3f, 0.0f, 0.0f}, elbow},
            {"RIGHTHAND", 5, {-0.3f, 0.0f, 0.0f}, {}},     {"LEFTSHOULDER", 2, {0.1f, 0.2f, 0.0f}, {}},
            {"LEFTARM", 7, {0.1f, 0.0f, 0.0f}, {}},        {"LEFTFOREARM", 8, {0.3f, 0.0f, 0.0f}, elbow},
            {"LEFTHAND", 9, {0.3f, 0.0f, 0.0f}, {}},       {"RIGHTUPLEG", 0, {-0.1f, 0.0f, 0.0f}, {}},
            {"RIGHTLEG", 11, {0.0f, -0.45f, 0.0f}, knee},  {"RIGHTFOOT", 12, {0.0f, -0.45f, 0.0f}, {}},
            {"LEFTUPLEG", 0, {0.1f, 0.0f, 0.0f}, {}},      {"LEFTLEG", 14, {0.0f, -0.45f, 0.0f}, knee},
            {"LEFTFOOT", 15, {0.0f, -0.45f, 0.0f}, {}},
        };
        SkelPayload payload;
        for (const BoneSeed& seed : seeds) {
            SkelPayload::Bone bone;
            bone.nameKey = NameKeyOf(seed.name);
            bone.parent = seed.parent;
            bone.localPosition = seed.at;
            bone.localRotation = seed.rotation;
            payload.bones.push_back(bone);
        }
        // Appends each bone to the end of its parent's child chain; a negative link ends a chain.
        // HIPS gets 1, 11 and 14: firstChild is 1, then nextSibling leads to 11 and on to 14,
        // whose prevSibling is 11. The root at index 0 has no parent and is skipped.
        for (size_t i = 1; i < payload.bones.size(); ++i) {
            int32_t* link = &payload.bones[static_cast<size_t>(payload.bones[i].parent)].firstChild;
            int32_t previous = -1;
            while (*link >= 0) {
                previous = *link;
                link = &payload.bones[static_cast<size_t>(*link)].nextSibling;
            }
            *link = static_cast<int32_t>(i);
            payload.bones[i].prevSibling = previous;
        }
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        SkelLoad_Z::Write(writer, payload);
        ByteReader cursor(bytes.data(), bytes.size());
        // If the names were not registered, the load is not attempted and loaded stays false.
        loaded = namesInPlace && skeleton.Load(cursor);
        if (loaded)
            skeleton.BuildSlotTables(animations);
    }
    ~PilotBenchFigure()
    {
        gData.matrixBuffer1 = nullptr;
        gData.animationManager = nullptr;
    }
    PilotBenchFigure(const PilotBenchFigure&) = delete;
    PilotBenchFigure& operator=(const PilotBenchFigure&) = delete;

    // Needs a loaded figure and an id that one of its bones has, since the bone is used without a
    // test.
    Vec3f ModelPosition(int32_t id) { return skeleton.GetBoneBySlot(id)->WorldMatrix().Translation(); }

    Mat4x4Buffer_Z pool;
    AnimationManager_Z animations;
    Skel_Z skeleton;
    bool loaded = false;
    bool namesInPlace = false;
};
