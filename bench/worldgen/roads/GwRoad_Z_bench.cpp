// Loading a road chunk of 100,000 roads (a lattice of three-point streets 50 units apart) into the
// road resource: reading, the four grids, the junction rings and binding the graph.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "worldgen/roads/GwRoad_Z.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A full lattice would hold 225 * 224 * 2 = 100,800 roads, so this count is what stops the writer,
// partway through its last rows.
constexpr int32_t kChunkRoads = 100000;
constexpr int32_t kChunkSide = 225;
constexpr int32_t kStreet = 200;   // quarter units: 50 world units

// Packs a point into 40 bits, x in the upper 20 and z in the lower 20, and writes five bytes with
// the highest first. Masking keeps negatives in two's complement: -1 becomes 0xFFFFF. Coordinates
// must therefore fit in signed 20 bits, -524288 to 524287.
void WriteChunkPoint(ByteWriter& w, int32_t x, int32_t z)
{
    const uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(x) & 0xFFFFFu) << 20)
                       | (static_cast<uint32_t>(z) & 0xFFFFFu);
    for (int shift = 32; shift >= 0; shift -= 8)
        w.WriteU8(static_cast<uint8_t>(v >> shift));
}

std::vector<uint8_t> MakeLatticeChunk()
{
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.WriteU32(kChunkRoads);
    for (float b : {-1.0f, -1.0f, 1.0f, 1.0f})
        w.WriteF32(b);
    int32_t written = 0;
    const int32_t origin = -kStreet * kChunkSide / 2;
    for (int32_t j = 0; j < kChunkSide && written < kChunkRoads; ++j) {
        for (int32_t i = 0; i + 1 < kChunkSide && written < kChunkRoads; ++i) {
            for (int32_t across = 0; across < 2 && written < kChunkRoads; ++across) {
                // The second pass swaps i and j, so it lays the streets along z. A street ends
                // exactly where the next one on its line starts, which gives the loader shared
                // junctions to find.
                const int32_t x0 = origin + kStreet * (across ? j : i);
                const int32_t z0 = origin + kStreet * (across ? i : j);
                const int32_t dx = across ? 0 : kStreet;
                const int32_t dz = across ? kStreet : 0;
                w.WriteU8(static_cast<uint8_t>(written % 21));
                w.WriteU16(3);
                WriteChunkPoint(w, x0, z0);
                // The middle point sits 3 quarter units off the straight line, so the street bends
                // slightly: along x it lies at (103, 3) from the start.
                WriteChunkPoint(w, x0 + dx / 2 + 3, z0 + dz / 2 + 3);
                WriteChunkPoint(w, x0 + dx, z0 + dz);
                ++written;
            }
        }
    }
    w.WriteU32(0);
    for (float b : {-1.0f, -1.0f, 1.0f, 1.0f})
        w.WriteF32(b);
    w.WriteU32(0);
    return out;
}

void BM_LoadRoadChunk100k(benchmark::State& state)
{
    const std::vector<uint8_t> chunk = MakeLatticeChunk();
    auto resource = std::make_unique<GwRoad_Z>();
    for (auto _ : state) {
        // A reader is consumed by the load, so each iteration needs a new one at the start of the
        // chunk.
        ByteReader cursor(chunk.data(), chunk.size());
        if (!resource->Load(cursor))
            state.SkipWithError("the chunk was refused");
    }
    state.counters["roads"] = static_cast<double>(resource->roads.GetNbItems());
}
BENCHMARK(BM_LoadRoadChunk100k)->Unit(benchmark::kMillisecond);

} // namespace
