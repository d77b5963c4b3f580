/*
 * Restores a road network from its stored payload: roads first, then lakes, then one resource key.
 * Counts are checked against the bytes left before storage is sized from them. The grids, junction
 * links and graph binding are not read but rebuilt, in that order, once the payload has been
 * accepted. A failure at any stage is logged and empties every store, so a partly read network is
 * not kept. LinkHandles turns the key kept by Load into a handle.
 */
#include "worldgen/roads/GwRoad_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

#include <cmath>

namespace {

// Smallest stored road: a type byte, a point count and one point.
constexpr size_t kSmallestRoadBytes = 3 + GwRoad_Z::kPointBytes;
// Smallest stored lake: its word count and six floats.
constexpr size_t kSmallestLakeBytes = 7 * 4;

// Moves bit 19 up to the sign bit, then shifts back arithmetically: 0xFFFFF becomes 0xFFFFF000 and
// ends as -1, while 0x7FFFF stays 524287.
int32_t SignExtend20(uint64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFu) << 12) >> 12;
}

bool ReadBoundsInto(ByteReader& cursor, StockData& store)
{
    const float x0 = cursor.ReadF32();
    const float z0 = cursor.ReadF32();
    const float x1 = cursor.ReadF32();
    const float z1 = cursor.ReadF32();
    store.SetBounds(x0, z0, x1, z1);
    return !cursor.Failed();
}

} // namespace

GwRoad_Z::~GwRoad_Z() = default;

// Gathers the bytes most significant first, then splits the word into two signed 20-bit fields,
// the upper one first. A word of 0x0000100002 gives 1 and 2.
QuarterPoint GwRoad_Z::DecodePoint(const uint8_t* b)
{
    uint64_t w = 0;
    for (size_t i = 0; i < kPointBytes; ++i)
        w = (w << 8) | b[i];
    return {SignExtend20(w >> 20), SignExtend20(w)};
}

bool GwRoad_Z::ReadRoads(ByteReader& cursor, const char*& problem)
{
    const uint32_t n = cursor.ReadU32();
    if (!ReadBoundsInto(cursor, roads)) {
        problem = "the road header runs past the payload";
        return false;
    }
    // Bounds n before ReserveRecords sees it. Dividing the remaining bytes, rather than
    // multiplying n, keeps a huge count from overflowing the test.
    if (n > static_cast<uint32_t>(RoadRecord::kMaxRoads) || n > cursor.Remaining() / kSmallestRoadBytes) {
        problem = "the road count exceeds what the payload holds";
        return false;
    }
    roads.ReserveRecords(static_cast<int32_t>(n));
    std::vector<QuarterPoint> points;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t typeByte = cursor.ReadU8();
        const uint16_t count = cursor.ReadU16();
        if (cursor.Failed() || count < 1 || count > RoadRecord::kMaxPoints) {
            problem = cursor.Failed() ? "a road header runs past the payload" : "a road holds 1 to 4095 points";
            return false;
        }
        // The type shares its byte with the mark bit, so it is masked before the range test.
        if ((typeByte & kTypeMask) >= kRoadTypeCount) {
            problem = "a road type is above 20";
            return false;
        }
        // Takes all the points of the road as one span, so a single null test covers every
        // DecodePoint call below.
        const uint8_t* bytes = cursor.ReadSpan(size_t{count} * kPointBytes);
        if (bytes == nullptr) {
            problem = "road points run past the payload";
            return false;
        }
        points.resize(count);
        for (uint16_t k = 0; k < count; ++k)
            points[k] = DecodePoint(bytes + size_t{k} * kPointBytes);
        int32_t kept = count;
        const int32_t road = roads.AddRoadRecord(-1, static_cast<uint8_t>(typeByte & kTypeMask), points.data(), kept);
        if (road < 0) {
            problem = "road points do not fit a road record";
            return false;
        }
        roads.Road(road).UpdateC(roadflags::kFlagByte, (typeByte & kMarkBit) != 0 ? roadflags::kNoLoop : 0u);
    }
    roads.ShrinkToFit();
    return true;
}

bool GwRoad_Z::ReadLakes(ByteReader& cursor, const char*& problem)
{
    const uint32_t n = cursor.ReadU32();
    if (!ReadBoundsInto(cursor, lakes)) {
        problem = "the lake header runs past the payload";
        return false;
    }
    // Each lake needs at least 28 bytes, so 280 remaining bytes admit at most 10 lakes; this
    // limits the Resize below.
    if (n > cursor.Remaining() / kSmallestLakeBytes) {
        problem = "the lake count exceeds what the payload holds";
        return false;
    }
    lakes.Resize(static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t words = cursor.ReadU32();
        const float cellSize = cursor.ReadF32();
        const float x0 = cursor.ReadF32();
        const float z0 = cursor.ReadF32();
        const float x1 = cursor.ReadF32();
        const float z1 = cursor.ReadF32();
        const float level = cursor.ReadF32();
        if (cursor.Failed() || words > cursor.Remaining() / 4) {
            problem = "a lake runs past the payload";
            return false;
        }
        int32_t cellsX = 0;
        int32_t cellsZ = 0;
        // The cell counts are derived again from the bounds and cell size, with the product taken
        // in 64 bits. The stored word count must agree, because the loop below reads as many words
        // as Bits() holds, not as many as the record claims.
        if (!cA_ValidityMap::CountCells(x0, z0, x1, z1, cellSize, cellsX, cellsZ)
            || cA_ValidityMap::WordsFor(int64_t{cellsX} * cellsZ) != words) {
            problem = "a lake's bit words do not match its cells";
            return false;
        }
        DataLake& lake = lakes.Lake(static_cast<int32_t>(i));
        lake.SetUp(x0, z0, x1, z1, cellSize);
        lake.level = level;
        for (uint32_t& word : lake.Bits())
            word = cursor.ReadU32();
    }
    return true;
}

void GwRoad_Z::Empty()
{
    // The graph is bound to the address of roads, so it is released before the records are
    // cleared.
    graph.Bind(nullptr);
    roads.Clear();
    lakes.Clear();
    hubs.Clear();
    vavParks.Clear();
}

// Links the junctions and binds the graph whatever BuildGrid returns; the result only tells the
// caller whether the grid was built.
bool GwRoad_Z::RebuildRoadNetwork()
{
    const bool built = roads.BuildGrid(true);
    roads.LinkJunctions();
    graph.Bind(&roads);
    return built;
}

bool GwRoad_Z::Load(ByteReader& cursor)
{
    vavParks.Clear();
    hubs.BuildDefaultHubs();
    roads.Clear();
    lakes.Clear();
    const char* problem = nullptr;
    // ReadLakes runs only if ReadRoads succeeded, since the lakes start where the roads end.
    bool ok = ReadRoads(cursor, problem) && ReadLakes(cursor, problem);
    const uint32_t key = cursor.ReadU32();
    // Testing ok first keeps the message of an earlier failure from being replaced by this one.
    if (ok && cursor.Failed()) {
        problem = "the linked resource key runs past the payload";
        ok = false;
    }
    if (ok && !(roads.BuildGrid(true) && lakes.BuildGrid(true) && hubs.BuildGrid(true) && vavParks.BuildGrid(true))) {
        problem = "too many items meet in one grid cell";
        ok = false;
    }
    if (!ok) {
        LogF(kLogChannel, 0, ">? GwRoad_Z %08X: %s (byte %zu); the road network stays empty", GetNameKey(), problem,
             cursor.Position());
        Empty();
        return false;
    }
    roads.LinkJunctions();
    graph.Bind(&roads);
    linkedKey = key;
    return true;
}

// With a zero key or no class manager, the handle is built from 0.
void GwRoad_Z::LinkHandles()
{
    uint32_t word = linkedKey;
    if (word != 0 && gData.classManager != nullptr)
        gData.classManager->KeyToHandle(word);
    else
        word = 0;
    linked = Handle_Z(word);
}

// Clears the same stores as Empty and spareList too, but leaves linkedKey and linked as they were.
void GwRoad_Z::Minimize()
{
    spareList = {};
    graph.Bind(nullptr);
    roads.Clear();
    hubs.Clear();
    vavParks.Clear();
    lakes.Clear();
}
