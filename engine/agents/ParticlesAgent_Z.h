#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/agents/OwnBehaviorTable.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <array>
#include <cstdint>

class Node_Z;
class SuperSpray_Z;

/// The agent that owns a particle emitter ("SuperSpray_Z") and keeps it placed on its node,
/// optionally following another object or one bone of that object's skeleton. Created by the
/// class manager; main thread.
class ParticlesAgent_Z : public OwnBehaviorTable<ParticlesAgent_Z, Agent_Z> {
public:
    /// Init makes the emitter.
    static constexpr uint32_t kFlagMakesEmitter = 0x1000;
    /// Set by AttachToMatrix: the emitter keeps running through Sleep.
    static constexpr uint32_t kFlagAttachedByMatrix = 0x20000;
    /// Set when a part of the node's object must stay lit: the emitter keeps running through Sleep.
    static constexpr uint32_t kFlagStaysAwake = 0x4000000;
    static constexpr int kPresetCount = 20;
    static constexpr uint8_t kNoPreset = 255;

    ParticlesAgent_Z();

    void Init() override;
    bool Mark() override;
    void Sleep() override;
    void WakeUp() override;
    void Reset() override;
    void SetNode(Handle_Z nodeHandle) override;
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;
    void RemoveFromWorldKeepNode() override;
    /// Re-places the node on the attached object or bone.
    virtual void Replace();

    void StartParticles();
    void ResetParticles();
    void StopEmitter();
    /// Whether the emitter follows nothing (true when there is no emitter).
    bool IsEmitterIdle() const;
    /// Follows object (none detaches); a valid bone of skeletonOwner's skeleton when given,
    /// else the object itself.
    void AttachTo(Handle_Z skeletonOwner, Handle_Z object, int32_t bone);
    void AttachToMatrix(Handle_Z object);
    void PlaceAt(const Vec3f& position, const Quat& rotation);
    void PlaceAtPoint(const Vec3f& position);

    /// Index 0..19 of the name's key in the preset table; 255 when absent (or when no name is
    /// given and no preset key is 0).
    static uint8_t FindPresetIndex(const char* name);
    /// The preset name keys, filled at start-up by the effects code.
    static std::array<NameKey_Z, kPresetCount>& PresetKeys();

    Handle_Z GetEmitter() const { return emitter; }
    Handle_Z GetAttachedObject() const { return attachedObject; }
    Handle_Z GetAttachedSkeleton() const { return attachedSkeleton; }
    int32_t GetBoneIndex() const { return boneIndex; }

private:
    SuperSpray_Z* Emitter() const;
    Node_Z* OwnNode() const;

    Handle_Z emitter;
    Handle_Z attachedObject;
    Handle_Z attachedSkeleton;
    int32_t boneIndex = 0;
    /// The emitter follows an object.
    uint8_t emitterAttached = 0;
};
