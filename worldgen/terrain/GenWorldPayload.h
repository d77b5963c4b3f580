#pragma once

#include "engine/world/FlatPlacement.h"
#include "worldgen/roads/MapZoneSet.h"
#include "worldgen/terrain/BlockerBoxes.h"

#include <cstdint>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

/// A named list of objects of the generated world ("TREES", "BUSHES", ...), stored with a value
/// that the world keeps without reading.
struct GenWorldLayerRecord {
    static constexpr size_t kMaxNameBytes = 255;

    uint32_t value = 0;
    std::string name;
    std::vector<uint32_t> objectKeys;
};

/// A point of interest as the world's file stores it: a kind, 32 bytes kept for the game, and a
/// position.
struct PointOfInterestRecord {
    static constexpr size_t kDataBytes = 32;

    uint32_t kind = 0;
    uint8_t data[kDataBytes] = {};
    float position[3] = {};
};

/// Everything the payload of a generated world carries, as read: the name keys of what it links
/// to, its seed and its lists. Read whole before the world takes any of it, so a refused payload
/// leaves the world as it was. Every count is checked against the bytes left.
struct GenWorldPayload {
    static constexpr size_t kNoiseSlots = 31;
    static constexpr size_t kMaterialSlots = 40;

    uint32_t parentNodeKey = 0;
    uint32_t decorParametersKey = 0;
    uint32_t roadNetworkKey = 0;
    std::vector<uint32_t> noiseKeys;
    std::vector<uint32_t> materialKeys;
    std::vector<uint32_t> drawResourceKeys;
    int32_t seed = -1;
    std::vector<GenWorldLayerRecord> layers;
    std::vector<FlatPlacement> flats;
    std::vector<BlockerBox> blockers;
    std::vector<PointOfInterestRecord> pointsOfInterest;
    MapZoneSet zones;

    /// False, with one ">?" log line naming source, what failed and the byte position, when the
    /// payload holds more than 31 noise or 40 material keys, a layer name of 256 bytes or more,
    /// more than 65,536 blocker boxes, a count past its end, or map zones that name missing
    /// points or edges; out is then unchanged.
    static bool Read(ByteReader& cursor, const char* source, GenWorldPayload& out);
    /// Writes what Read reads.
    void Write(ByteWriter& w) const;
};
