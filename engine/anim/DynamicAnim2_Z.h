#pragma once

#include "engine/anim/DynamicAnim_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <string_view>
#include <vector>

class BoneNode_Z;
class Node_Z;
class Skel_Z;

/// Secondary dynamics of one skinned model: the tip of every dynamic bone (antennas, hair,
/// straps) is a damped point mass on springs, solved in sub-steps each frame and turned into the
/// bone's local rotation on top of the key-framed pose. Per-bone parameters come from "DYN_"
/// lines of the bone's user define. Created by the animation player for a model with dynamic
/// bones; update group 17; main thread; seconds and world units.
class DynamicAnim2_Z : public DynamicAnim_Z {
public:
    static constexpr int32_t kMaxEmitters = 4;
    static constexpr float kLongChainSubStep = 0.012f;
    static constexpr float kShortChainSubStep = 0.05f;
    /// Owner speeds above this are teleports: every bone starts again from its animated pose.
    static constexpr float kTeleportSpeed = 20.0f;
    static constexpr int32_t kFirstDynamicSlot = 34;
    static constexpr int32_t kDynamicSlotCount = 16;

    struct DynBone {
        Vec3f restOffset;
        Vec3f restDirection;
        Vec3f bindDirection;
        Vec3f rotatedOffset;
        Vec3f position;
        Vec3f velocity;
        Vec3f previousPosition;
        Vec3f previousVelocity;
        Vec3f animatedTarget;
        Vec3f restTarget;
        Mat4x4 reference = Mat4x4::Identity();
        Quat restRotation;
        Quat resultRotation;
        Quat bindRotation;
        BoneNode_Z* bone = nullptr;
        BoneNode_Z* parentBone = nullptr;
        int32_t parentRecord = -1;
        float length = 0.0f;
        float inverseLength = 0.0f;
        float tension = 0.1f;
        float lengthSpring = 0.0f;
        float poseSpring = 1.0f;
        float mvRatio = 1.0f;
        float viscosity = 0.5f;
        float filter[3] = {1.0f, 1.0f, 1.0f};
        float windPower = 0.0f;
        float externalPower = 1.0f;
        float groundOffset = 0.0f;
        uint8_t staticRotation = 0;
        uint8_t initialised = 0;
        uint8_t groundContact = 0;
    };
    struct SphereEmitter {
        Vec3f centre;
        float radius = 0.0f;
        float strength = 0.0f;
        float spare = 0.0f;
    };
    struct ConeEmitter {
        Vec3f position;
        Vec3f direction;
        float strength = 0.0f;
        float cosInner = 0.0f;
        float cosOuter = 0.0f;
        float startDistance = 0.0f;
        float fullDistance = 0.0f;
    };

    void Reinit() override;
    void Update(float dt) override;
    virtual void SetNode(Node_Z* owner);
    /// The model's dynamic bones become records, parents first, with their parameters.
    virtual void ReadParams(Skel_Z* skeleton);
    virtual void AddConeEmitter(const Vec3f& position, const Vec3f& direction, float strength, float cosInner,
                                float cosOuter, float startDistance, float fullDistance);
    /// sphere: centre and radius (w).
    virtual void AddSphereEmitter(const float sphere[4], float strength, float factor);
    virtual void SetCollisionNormal(const Vec3f& normal) { collisionNormal = normal; }

    /// A bone whose user define has a line beginning with "DYNAMICON", or one of the 16 dynamic slots.
    static bool IsDynamicBone(const BoneNode_Z* bone, int32_t index);
    static bool HasDynamicBones(const Skel_Z& skeleton);
    /// The "DYN_" keywords of a user-define text into the record.
    static void ReadBoneParams(std::string_view text, DynBone& record);

    const std::vector<DynBone>& GetRecords() const { return records; }
    float GetSubStep() const { return subStep; }
    /// Sub-steps of the last update (0 when it did not run).
    int32_t GetLastStepCount() const { return lastStepCount; }
    int32_t GetSphereCount() const { return sphereCount; }
    int32_t GetConeCount() const { return coneCount; }

private:
    void Solve(DynBone& record, float h);
    Vec3f ExternalForce(const Vec3f& p) const;
    void OrientBone(DynBone& record);

    Vec3f previousPosition;
    Vec3f ownerVelocity;
    Vec3f wind;
    Mat4x4 ownerMatrix = Mat4x4::Identity();
    Quat ownerRotation;
    SphereEmitter spheres[kMaxEmitters];
    int32_t sphereCount = 0;
    ConeEmitter cones[kMaxEmitters];
    int32_t coneCount = 0;
    std::vector<DynBone> records;
    Node_Z* node = nullptr;
    Skel_Z* model = nullptr;
    float stepRemainder = 0.0f;
    float totalTime = 0.0f;
    float subStep = kShortChainSubStep;
    uint8_t started = 0;
    uint8_t suspended = 0;
    Vec3f collisionNormal;
    int32_t lastStepCount = 0;
};
