#pragma once

#include "engine/anim/FiredEventRecord.h"

#include <cstdint>

/// What a cut-scene player asks of the agent that owns it ("RtcAgent_Z", derived above the
/// world): the stop at the end, the two command hooks that receive every fired event, and the
/// flag that keeps the game's camera. Main thread.
class RtcOwnerLink {
public:
    /// The agent's flag: the game's viewport and camera are left alone.
    static constexpr uint32_t kKeepGameCamera = 0x2000000;

    virtual ~RtcOwnerLink() = default;
    virtual void Stop() = 0;
    /// A global event; skipping is true while skipping or seeking.
    virtual void OnCommand(const FiredEventRecord& record, bool skipping) = 0;
    /// An object-track event; the record's node word holds the object's node.
    virtual void OnObjectCommand(const FiredEventRecord& record, bool skipping) = 0;
    virtual bool KeepsGameCamera() const = 0;
    virtual void SetKeepGameCamera() = 0;
};
