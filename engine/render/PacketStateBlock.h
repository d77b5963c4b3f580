#pragma once

#include "engine/render/PacketType.h"

#include <cstdint>

struct ObjConstant_Z;

/// The current packet of every packet type, with change counters: version counts every change of
/// any slot and groupStamps[g] every change of slots 4g to 4g + 3, so that the back end applies
/// only what changed between two records. Copied into every draw record.
struct PacketStateBlock {
    ObjConstant_Z* slots[kPacketTypeCount] = {};
    uint16_t lightCount = 0;        ///< omni lights placed in slots 23 to 25
    uint32_t version = 0;
    uint16_t groupStamps[kPacketGroupCount] = {};

    ObjConstant_Z* Slot(PacketType type) const { return slots[PacketIndex(type)]; }

    void Set(PacketType type, ObjConstant_Z* packet)
    {
        slots[PacketIndex(type)] = packet;
        CountChange(type);
    }

    /// Forgets every current packet, other than the type's own, whose registers the type's
    /// packets overwrite; each forgotten slot counts as a change.
    void ForgetOverlapping(PacketType type)
    {
        for (int t = 0; t < kPacketTypeCount; ++t) {
            const PacketType other = static_cast<PacketType>(t);
            if (other != type && slots[t] && PacketRangesOverlap(type, other)) {
                slots[t] = nullptr;
                CountChange(other);
            }
        }
    }

private:
    void CountChange(PacketType type)
    {
        ++version;
        ++groupStamps[PacketIndex(type) / kPacketGroupSize];
    }
};
