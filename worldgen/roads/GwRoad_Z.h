#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/scene/ResourceObject_Z.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockATVs.h"
#include "worldgen/roads/StockHubs.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/roads/StockRoads.h"

#include <cstdint>
#include <vector>

/// The road network of a generated world as its big file carries it: the road store, the lake
/// store, the hub and VAV park stores and the road graph, rebuilt (grids, junction rings with the
/// highway-network mark, graph) after loading. Every road query of the game reaches the network
/// through it. Owned by the class manager; main thread.
///
/// Road chunk, little-endian: road count N (u32); road bounds min x, min z, max x, max z (f32);
/// N roads, each a type byte (bits 0-6 the type, bit 7 the no-loop mark), a point count (u16, 1 to
/// 4095) and 5-byte points (a 40-bit big-endian value, x in bits 39-20 and z in bits 19-0, each a
/// signed 20-bit number of quarter units); lake count L (u32); lake bounds (4 f32); L lakes, each
/// its bit-word count w (u32), cell size, min x, min z, max x, max z, water level (f32) and w bit
/// words (u32); the linked resource's name key (u32).
class GwRoad_Z : public ResourceObject_Z {
public:
    static constexpr uint32_t kTypeMask = 0x7F;
    static constexpr uint32_t kMarkBit = 0x80;
    static constexpr size_t kPointBytes = 5;

    ~GwRoad_Z() override;
    /// Reads the road chunk and rebuilds grids, rings and graph. A damaged chunk is refused whole:
    /// false, one ">?" line, and every store left empty.
    bool Load(ByteReader& cursor) override;
    /// The linked resource's key becomes a handle.
    void LinkHandles() override;
    /// Empties the stores.
    void Minimize() override;

    /// Rebuilds the road grid (bounds recomputed), the junction rings and the graph after the
    /// roads changed; false when the grid cannot be built.
    bool RebuildRoadNetwork();

    /// Decodes one stored 5-byte point into quarter units.
    static QuarterPoint DecodePoint(const uint8_t* bytes);

    StockRoads roads;
    StockLakes lakes;
    StockHubs hubs;
    StockATVs vavParks;
    /// Kept zero: nothing of the road network reads them.
    int32_t spareA = 0;
    int32_t spareB = 0;
    std::vector<uint32_t> spareList;
    RoadGraph graph;
    NameKey_Z linkedKey = 0;
    Handle_Z linked;

private:
    bool ReadRoads(ByteReader& cursor, const char*& problem);
    bool ReadLakes(ByteReader& cursor, const char*& problem);
    void Empty();
};
