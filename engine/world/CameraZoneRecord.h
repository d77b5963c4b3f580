#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// One camera set-up of a camera zone polygon: a direction, distance, height and lens values
/// relative to a rail (an edge of the zone). 76 bytes stored; the bytes the placement does not
/// read are kept as loaded. Angles in radians.
struct CameraZoneRecord {
    static constexpr size_t kStoredBytes = 76;
    static constexpr uint16_t kModeMaskFrom = 0xC;
    static constexpr uint16_t kModeFrom = 0x4;
    static constexpr uint16_t kModeMaskTowards = 0x12;
    static constexpr uint16_t kModeTowards = 0x2;
    /// Bits 3 to 5, cleared by the zone's reset.
    static constexpr uint16_t kResetMask = 0xFFC7;

    float yaw;
    float fieldOfView;
    float height;
    uint8_t unread12[8];
    float distance;
    uint8_t unread24[4];
    float lensA;
    float lensB;
    uint8_t unread36[16];
    uint16_t flags;
    uint16_t railEdge;
    uint16_t anchorPoint;
    uint8_t unread58[2];
    float railLength;
    Vec3f railDirection;
};

/// The camera records of the polygon under a point (CameraZone_Z::GetCameraAt).
struct CameraZoneHit {
    static constexpr int kMaxRecords = 4;

    int32_t polygon = -1;
    Handle_Z zone;
    int32_t count = 0;
    uint16_t recordIndices[kMaxRecords] = {};
    CameraZoneRecord records[kMaxRecords] = {};
};

/// A camera placement proposed by a camera zone.
struct CameraZonePlacement {
    static constexpr uint8_t kModeFixed = 0;
    static constexpr uint8_t kModeBlended = 1;

    uint8_t mode = kModeFixed;
    Vec3f lookAt;
    Vec3f position;
    float fieldOfView = 0.0f;
    float lensA = 0.0f;
    uint32_t unwritten = 0;
    float lensB = 0.0f;
    float height = 0.0f;
    float distance = 0.0f;
};
