/*
 * Fills the lake store and answers point queries on it. BuildStandardLakes appends lakes from two
 * tables, shapes them by flood fill or as full squares, and then has the base class build the
 * grid. FindLake reaches lakes through that grid, so the grid must be built after filling.
 */
#include "worldgen/roads/StockLakes.h"

namespace {

struct StandardLake {
    float x;
    float level;
    float z;
    float halfSize;
};

constexpr StandardLake kFloodLakes[] = {
    {410.0f, 1770.0f, 1683.0f, 7000.0f},     {-50480.0f, 755.0f, -24970.0f, 7000.0f},
    {-35408.0f, 700.0f, -29217.0f, 7000.0f}, {49250.0f, 760.0f, 9033.0f, 16000.0f},
    {-56250.0f, 960.0f, -530.0f, 14000.0f},  {-39600.0f, 1595.0f, 26050.0f, 7000.0f},
    {-13900.0f, 1350.0f, 46000.0f, 9000.0f}, {-60000.0f, 550.0f, -60000.0f, 12000.0f},
};

constexpr StandardLake kSquareLakes[] = {
    {-27039.0f, 787.0f, -28552.0f, 100.0f},      {-27450.0f, 785.0f, -28500.0f, 130.0f},
    {-27394.0f, 779.0f, -28697.0f, 100.0f},      {-58354.68f, 979.19f, 2106.09f, 100.0f},
    {-58166.54f, 976.64f, 1948.2f, 100.0f},      {-58093.38f, 981.81f, 1596.13f, 100.0f},
    {-57740.19f, 972.61f, 940.79f, 100.0f},      {-57511.55f, 965.55f, 880.25f, 100.0f},
    {-57509.59f, 960.24f, 642.74f, 100.0f},      {-57462.63f, 960.86f, 419.55f, 100.0f},
    {-57274.5f, 959.54f, 536.01f, 100.0f},
};

constexpr float kFloodCellSize = 100.0f;

void SetUpStandardLake(DataLake& lake, const StandardLake& s, float cellSize, const LakeHeightSampler& sampler)
{
    // halfSize reaches both ways from the centre: x = 410 with 7000 gives a box from -6590 to
    // 7410. Level and sampler are set here because the flood fill that follows depends on them.
    lake.SetUp(s.x - s.halfSize, s.z - s.halfSize, s.x + s.halfSize, s.z + s.halfSize, cellSize);
    lake.level = s.level;
    lake.sampler = &sampler;
}

} // namespace

StockLakes::StockLakes() : StockData(kGridExponent) {}

const int16_t* StockLakes::GetItemBox(int32_t i) const
{
    return lakes.empty() ? nullptr : lakes[static_cast<size_t>(i)].Box();
}

void StockLakes::Clear()
{
    lakes = {};
    StockData::Clear();
}

int32_t StockLakes::AddLake()
{
    // The array grows by 8 records whenever it is full.
    if (lakes.size() == lakes.capacity())
        lakes.reserve(lakes.size() + 8);
    // Growth moves the records, so a reference from Lake() taken before this call may dangle;
    // indices stay valid.
    lakes.emplace_back();
    return static_cast<int32_t>(lakes.size()) - 1;
}

void StockLakes::Resize(int32_t n)
{
    lakes.resize(static_cast<size_t>(n < 0 ? 0 : n));
}

bool StockLakes::FindLake(float x, float z, bool testLevel, float y) const
{
    uint32_t count = 0;
    const int32_t* items = GetCellItems(x, z, count);
    for (uint32_t k = 0; k < count; ++k) {
        const DataLake& lake = lakes[static_cast<size_t>(items[k])];
        // A level equal to y passes, and the negated form also skips a NaN level.
        if (testLevel && !(lake.level >= y))
            continue;
        if (lake.ContainsPoint(x, z))
            return true;
    }
    return false;
}

bool StockLakes::IsPointInLake(float x, float y, float z) const
{
    return FindLake(x, z, true, y);
}

bool StockLakes::IsPointInLakeShape(float x, float z) const
{
    return FindLake(x, z, false, 0.0f);
}

void StockLakes::BuildStandardLakes(const LakeHeightSampler& sampler)
{
    Clear();
    for (const StandardLake& s : kFloodLakes) {
        DataLake& lake = Lake(AddLake());
        SetUpStandardLake(lake, s, kFloodCellSize, sampler);
        lake.FloodFill(s.x, s.z);
        // The lake holds a plain pointer to the caller's sampler, so it is dropped before the call
        // ends.
        lake.sampler = nullptr;
    }
    for (const StandardLake& s : kSquareLakes) {
        DataLake& lake = Lake(AddLake());
        // A sixteenth of the half side makes the box 32 cells wide: 100 gives cells of 6.25 over
        // 200 units.
        SetUpStandardLake(lake, s, s.halfSize * 0.0625f, sampler);
        lake.FillAll();
        lake.sampler = nullptr;
    }
    ComputeBounds();
    BuildGrid(true);
}
