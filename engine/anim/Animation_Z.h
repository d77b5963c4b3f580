#pragma once

#include "engine/anim/AnimTracks.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>
#include <vector>

class AnimationManager_Z;
class ByteWriter;

/// The key data of one skeletal animation: tracks for bones, materials, parts and morph weights,
/// every key in the shared pools. After PostLink the tracks carry the animation manager's slots,
/// so the animation plays on every skeleton that uses the same names. Owned by the class
/// manager; main thread; times in seconds.
class Animation_Z : public ResourceObject_Z {
public:
    static constexpr uint16_t kFlagLoops = 0x1;
    static constexpr uint16_t kFlagNoBlendStart = 0x2;
    /// The bone-name slot whose events are the root's ("HIPS").
    static constexpr int32_t kRootSlot = 25;
    /// The event code that marks a time of the animation.
    static constexpr int32_t kMarkerCode = 11;

    /// The payload: everything but the slots, in stored order.
    struct Payload {
        float duration = 0.0f;
        float blendScale = 1.0f;
        uint16_t flags = 0;
        AnimationPools pools;
        std::vector<BoneTrack> boneTracks;
        std::vector<MaterialTrack> materialTracks;
        std::vector<PartTrack> partTracks;
        std::vector<MorphTrack> morphTracks;
    };

    /// Reads the payload; false (logged, animation unchanged) on short data, a count past the
    /// bytes left or a track range outside its pool.
    bool Load(ByteReader& cursor) override;
    /// The event pool's object names to handles.
    void LinkHandles() override;
    /// Every track's name to its slot in the animation manager's tables.
    void PostLink() override;
    /// Empties every track list and pool.
    void Minimize() override;
    bool Mark() override;

    /// The slots through the given manager (PostLink's work).
    void AssignSlots(AnimationManager_Z& manager);

    /// Every bone track whose bone exists is evaluated by BoneTrack_Seek, without events.
    void ApplyPose(float time, const DynArray_Z<BoneNode_Z*, 8>& bonesBySlot,
                   const DynArray_Z<BoneNode_Z*, 8>& referenceBones) const;
    /// The first bone track of the slot, or -1.
    int32_t FindBoneTrack(int32_t slot) const;
    /// The time of the first event key (bone-track order, then key order) holding a marker event
    /// at a time of 0 or more, over the slot's tracks or every track for a negative slot; -1 when none.
    float FindMarkerTime(int32_t slot) const;
    /// The events of the first root bone track over the window; true when any was appended.
    bool CollectRootEvents(float from, float to, float duration, FiredEventList& list,
                           const FiredEventRecord& firer) const;

    static bool ReadPayload(ByteReader& cursor, Payload& out);
    static void WritePayload(ByteWriter& out, const Payload& payload);

    float duration = 0.0f;
    float blendScale = 1.0f;
    uint16_t flags = 0;
    std::vector<BoneTrack> boneTracks;
    std::vector<MaterialTrack> materialTracks;
    std::vector<PartTrack> partTracks;
    std::vector<MorphTrack> morphTracks;
    AnimationPools pools;
};
