#pragma once

#include "net/CompVal_Z.h"

#include <cstdint>

/// The codec ids of the replicated members; both peers share the table.
enum FieldCodecType : uint32_t {
    kCompU_8 = 1,
    kCompU_16 = 2,
    kCompString_16 = 3,
    kCompVec31k_48 = 4,
    kCompVec3300_48 = 5,
    kCompVec3100k_72 = 6,
    kCompQuat_32 = 7,
    kCompMov3100k = 8,
    kCompTIME_40 = 9,
    kCompVec2100k_48 = 10,
    kCompString_64 = 11,
    kCompU_32 = 12,
    kCompVec2100k_32 = 13,
    kCompU_64 = 14,
};

/// The member of a kCompMov3100k field: a moved body's state and its time stamp.
struct ComMovedState {
    float orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};  ///< quaternion, w last
    float position[3] = {};
    float velocity[3] = {};
    float angularVelocity[3] = {};
    uint8_t time[5] = {};  ///< 40-bit milliseconds, low byte first
};

/// The codec of one replicated member: its byte layout on the wire. Stateless; one shared
/// instance per type id (GetFieldCodec). A kCompString_16 member holds 17 bytes (16 characters
/// and the terminator that Unpack always writes); a kCompString_64 member holds 64.
class CompField_Z {
public:
    virtual ~CompField_Z();
    virtual int GetTypeId() const = 0;
    /// The size that sizes the pack buffer: the member's for integers, time and texts, the wire
    /// size for vectors, rotations and moved states.
    virtual int GetSize() const = 0;
    /// GetSize, 1 for the texts.
    virtual int GetCount() const { return GetSize(); }
    /// Bytes of the member in memory, which the shadow copy and Compare cover whole.
    virtual int GetMemberSize() const = 0;
    virtual void Pack(ComByteStream& stream) const = 0;
    /// False (the member partly written at most) when the bytes end before the value does.
    virtual bool Unpack(ComByteStream& stream) const = 0;
    /// 0 when the shadow copy equals the member.
    virtual int Compare(const void* shadow, const void* current) const;
};

/// The shared codec of the id, or null for an id outside 1 to 14.
const CompField_Z* GetFieldCodec(uint32_t typeId);
int GetFieldCodecSize(uint32_t typeId);
int GetFieldCodecCount(uint32_t typeId);
bool PackByType(uint32_t typeId, ComByteStream& stream);
bool UnpackByType(uint32_t typeId, ComByteStream& stream);
