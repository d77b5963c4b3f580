#pragma once

#include "engine/anim/EventTrack.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/KeyTrack.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>
#include <vector>

class ByteWriter;

/// A scene object of a cut-scene, referred to everywhere by its index in the entry list.
struct RtcObjectEntry {
    NameKey_Z parentName = 0;   ///< not 0 (nor the empty name): that object becomes the parent at bind
    int32_t objectId = 0;       ///< what camera targets name
    int32_t parentIndex = -1;   ///< the entry whose node is the parent; negative: a root
    Handle_Z node;              ///< the entry's node tree in the resource (the live node once bound)
    Handle_Z secondReference;   ///< kept for the cut-scene's users; never marked
    uint8_t fromMap = 0;        ///< the entry stands for an object of the loaded map, found by name
    NameKey_Z mapName = 0;
};

/// Key-framed motion and events of one entry.
struct RtcObjectTrack {
    uint32_t key = 0;
    int16_t entry = -1;
    KeyTrack<VectorKey> position;
    DynArray_Z<PackedRotationKey, 8> rotation;
    KeyTrack<VectorKey> scale;      ///< only the first component: a uniform scale
    EventTrack events;
};

/// Key-framed parameters of one camera (the object on the entry's node).
struct RtcCameraTrack {
    uint32_t cameraKey = 0;         ///< what camera cuts name
    int16_t entry = -1;
    KeyTrack<FixedScalarKey> roll;
    KeyTrack<FixedScalarKey> fieldOfView;
    KeyTrack<KeyCubicFloat> farDistance;
    KeyTrack<FixedScalarKey> nearDistance;  ///< applied only above 0
};

/// Key-framed parameters of one light (the object on the entry's node).
struct RtcLightTrack {
    uint32_t key = 0;
    int16_t entry = -1;
    KeyTrack<FixedVectorKey> colour;
    KeyTrack<FixedScalarKey> parameter;
    KeyTrack<FixedScalarKey> radius;
};

/// An object and an animation put on an entry when the cut-scene is bound.
struct RtcAttachment {
    int32_t entry = -1;
    uint32_t reserved = 0;
    Handle_Z animation;
    NameKey_Z mapObjectName = 0;    ///< not 0: a map object of that name replaces the object
    Handle_Z object;
    Handle_Z nodeReference;
};

/// One real-time cut-scene: its scene objects, their key-framed motion, its cameras and lights,
/// what is attached at bind, timed events and two tables of resources its commands select by
/// index. Loaded from a big file, linked once, then only read (the cut-scene player plays it).
/// Owned by the class manager; main thread; times in seconds.
class Rtc_Z : public ResourceObject_Z {
public:
    /// Everything the payload holds, in stored order; the handle fields carry name keys until
    /// LinkHandles.
    struct Payload {
        float duration = 0.0f;
        std::vector<RtcObjectTrack> objectTracks;
        std::vector<RtcCameraTrack> cameraTracks;
        std::vector<int32_t> cameraTargets;
        std::vector<RtcLightTrack> lightTracks;
        std::vector<RtcObjectEntry> entries;
        std::vector<RtcAttachment> attachments;
        std::vector<Handle_Z> firstTable;
        std::vector<Handle_Z> secondTable;
        EventTrack globalEvents;
    };

    /// Reads the payload; false (logged, cut-scene unchanged) when a count asks for more bytes
    /// than are left or the bytes run short.
    bool Load(ByteReader& cursor) override;
    /// Every stored name key to the handle of the object of that name (null when none).
    void LinkHandles() override;
    /// The event objects, the nodes of the entries not from the map, the attachments' handles
    /// and both tables.
    bool Mark() override;

    static bool ReadPayload(ByteReader& cursor, Payload& out);
    static void WritePayload(ByteWriter& out, const Payload& payload);

    const Payload& GetPayload() const { return data; }
    float GetDuration() const { return data.duration; }
    /// Whether the handle is that of one of the cut-scene's map objects (looked up by name now).
    bool IsMapObject(Handle_Z handle) const;
    /// The entry index of the camera track with that key, or -1.
    int32_t FindCameraEntry(uint32_t cameraKey) const;
    /// The camera target id of a camera track; false when the list is shorter.
    bool GetCameraTarget(size_t track, int32_t& id) const;

    Payload data;
};
