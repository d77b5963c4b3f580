#include "worldgen/roads/cA_ValidityMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Half the coordinate, rounded half away from zero, clamped to the int16 range: box units of 2.0.
int16_t ValidityBoxUnits(float v)
{
    const double half = std::round(static_cast<double>(v) * 0.5);
    return static_cast<int16_t>(std::clamp(half, -32768.0, 32767.0));
}

// The cell count of one side: the product is stored as a float first, then floored.
double ValiditySideCells(float extent, float inverse)
{
    const float product = extent * inverse;
    return std::floor(static_cast<double>(product));
}

} // namespace

bool cA_ValidityMap::IsValid(int32_t, int32_t) const
{
    return true;
}

bool cA_ValidityMap::CountCells(float x0, float z0, float x1, float z1, float size, int32_t& outX, int32_t& outZ)
{
    if (!std::isfinite(x0) || !std::isfinite(z0) || !std::isfinite(x1) || !std::isfinite(z1) || !(size > 0.0f))
        return false;
    const float inverse = 1.0f / size;
    const double cx = ValiditySideCells(x1 - x0, inverse);
    const double cz = ValiditySideCells(z1 - z0, inverse);
    if (!std::isfinite(cx) || !std::isfinite(cz) || cx < 0.0 || cz < 0.0 || cx * cz > static_cast<double>(kMaxCells)
        || cx > static_cast<double>(kMaxCells) || cz > static_cast<double>(kMaxCells))
        return false;
    outX = static_cast<int32_t>(cx);
    outZ = static_cast<int32_t>(cz);
    return true;
}

void cA_ValidityMap::SetUp(float x0, float z0, float x1, float z1, float size)
{
    minX = x0;
    minZ = z0;
    maxX = x1;
    maxZ = z1;
    box[0] = ValidityBoxUnits(x0);
    box[1] = ValidityBoxUnits(z0);
    box[2] = ValidityBoxUnits(x1);
    box[3] = ValidityBoxUnits(z1);
    cellSize = size;
    inverseCell = 1.0f / size;
    if (!CountCells(x0, z0, x1, z1, size, cellsX, cellsZ)) {
        cellsX = 0;
        cellsZ = 0;
    }
    bits.assign(static_cast<size_t>(WordsFor(int64_t{cellsX} * cellsZ)), 0u);
}

void cA_ValidityMap::FillAll()
{
    std::fill(bits.begin(), bits.end(), 0xFFFFFFFFu);
}

bool cA_ValidityMap::CellOf(float x, float z, int32_t& cx, int32_t& cz) const
{
    const double fx = std::floor(static_cast<double>((x - minX) * inverseCell));
    const double fz = std::floor(static_cast<double>((z - minZ) * inverseCell));
    // Also false for NaN: no comparison holds.
    if (!(fx >= 0.0 && fx < cellsX && fz >= 0.0 && fz < cellsZ))
        return false;
    cx = static_cast<int32_t>(fx);
    cz = static_cast<int32_t>(fz);
    return true;
}

bool cA_ValidityMap::TestCell(int32_t cx, int32_t cz) const
{
    const int64_t i = int64_t{cx} + int64_t{cz} * cellsX;
    return (bits[static_cast<size_t>(i >> 5)] >> (i & 31)) & 1u;
}

void cA_ValidityMap::SetCell(int32_t cx, int32_t cz)
{
    const int64_t i = int64_t{cx} + int64_t{cz} * cellsX;
    bits[static_cast<size_t>(i >> 5)] |= 1u << (i & 31);
}

bool cA_ValidityMap::ContainsPoint(float x, float z) const
{
    int32_t cx = 0;
    int32_t cz = 0;
    return CellOf(x, z, cx, cz) && TestCell(cx, cz);
}

void cA_ValidityMap::FloodFill(float x, float z)
{
    std::fill(bits.begin(), bits.end(), 0u);
    int32_t cx = 0;
    int32_t cz = 0;
    if (!CellOf(x, z, cx, cz))
        return;
    SetCell(cx, cz);
    if (!IsValid(cx, cz))
        return;
    // Each cell is pushed at most once (its bit is set first), so the stack never holds more than
    // the map's cells; it grows as needed, since the largest lakes hold more than 65,536 cells.
    std::vector<std::pair<int32_t, int32_t>> stack;
    stack.reserve(static_cast<size_t>(std::min<int64_t>(int64_t{cellsX} * cellsZ, 65536)));
    stack.emplace_back(cx, cz);
    constexpr int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!stack.empty()) {
        const auto [px, pz] = stack.back();
        stack.pop_back();
        for (const auto& step : kSteps) {
            const int32_t nx = px + step[0];
            const int32_t nz = pz + step[1];
            if (nx < 0 || nx >= cellsX || nz < 0 || nz >= cellsZ || TestCell(nx, nz))
                continue;
            SetCell(nx, nz);
            if (IsValid(nx, nz))
                stack.emplace_back(nx, nz);
        }
    }
}
