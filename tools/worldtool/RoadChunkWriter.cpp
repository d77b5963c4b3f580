#include "tools/worldtool/RoadChunkWriter.h"

#include "engine/kernel/ByteWriter.h"
#include "tools/worldtool/RoadText.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/roads/StockRoads.h"

#include <memory>

void RoadChunkWriter::WritePoint(ByteWriter& out, int32_t x, int32_t z)
{
    const uint64_t w = (static_cast<uint64_t>(static_cast<uint32_t>(x) & 0xFFFFFu) << 20)
                       | (static_cast<uint32_t>(z) & 0xFFFFFu);
    for (int shift = 32; shift >= 0; shift -= 8)
        out.WriteU8(static_cast<uint8_t>(w >> shift));
}

bool RoadChunkWriter::Write(const RoadText& text, NameKey_Z linked, std::vector<uint8_t>& out, std::string& error)
{
    auto roads = std::make_unique<StockRoads>();
    const std::string problem = text.BuildStore(*roads);
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    auto lakes = std::make_unique<StockLakes>();
    text.BuildLakes(*lakes);

    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(static_cast<uint32_t>(roads->GetNbItems()));
    w.WriteF32(roads->MinX());
    w.WriteF32(roads->MinZ());
    w.WriteF32(roads->MaxX());
    w.WriteF32(roads->MaxZ());
    for (int32_t i = 0; i < roads->GetNbItems(); ++i) {
        const RoadRecord& r = roads->Road(i);
        w.WriteU8(static_cast<uint8_t>(r.Type() | (r.HasFlags(roadflags::kNoLoop) ? 0x80 : 0)));
        w.WriteU16(static_cast<uint16_t>(r.Count()));
        for (int32_t k = 0; k < r.Count(); ++k) {
            const QuarterPoint p = roads->GetQuarterPoint(i, k);
            WritePoint(w, p.x, p.z);
        }
    }
    w.WriteU32(static_cast<uint32_t>(lakes->GetNbItems()));
    w.WriteF32(lakes->MinX());
    w.WriteF32(lakes->MinZ());
    w.WriteF32(lakes->MaxX());
    w.WriteF32(lakes->MaxZ());
    for (int32_t i = 0; i < lakes->GetNbItems(); ++i) {
        const DataLake& lake = lakes->Lake(i);
        w.WriteU32(static_cast<uint32_t>(lake.Bits().size()));
        w.WriteF32(lake.CellSize());
        w.WriteF32(lake.MinX());
        w.WriteF32(lake.MinZ());
        w.WriteF32(lake.MaxX());
        w.WriteF32(lake.MaxZ());
        w.WriteF32(lake.level);
        for (uint32_t word : lake.Bits())
            w.WriteU32(word);
    }
    w.WriteU32(linked);
    out = std::move(bytes);
    return true;
}
