#include "worldgen/terrain/ValueNoise.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/terrain/GridIndex.h"
#include "worldgen/terrain/ValueNoiseRegistry.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Lattice hash of the coarse corners and the midpoint hash multipliers at 2^13 fine levels.
constexpr uint32_t kLatticeStepX = 267587;
constexpr uint32_t kLatticeStepZ = 291857;
constexpr int32_t kMidpointStepX = 3163;
constexpr int32_t kMidpointStepZ = 2609;
constexpr float kSeedFactor = 262897.0f;
constexpr float kSqrt2 = 1.41421356f;

// Upper bound of floats that convert to int32: the largest float below 2^31.
constexpr float kInt32Top = 2147483520.0f;

} // namespace

const ValueNoise::CornerEntry ValueNoise::kZeroCell{};

ValueNoise::~ValueNoise() { Release(); }

bool ValueNoise::Setup(const uint8_t* table, int32_t n, float b, float c, float d, float e, float f)
{
    // The product is rounded to single precision before the floor.
    const float scaledSeed = c * kSeedFactor;
    const char* problem = nullptr;
    if (n < 0 || n > kMaxOctaves)
        problem = "octave count outside 0..12";
    else if (!std::isfinite(b) || !(b > 0.0f) || !std::isnormal(b / static_cast<float>(1 << n)))
        problem = "wavelength not finite and positive";
    else if (!(scaledSeed >= -kInt32Top && scaledSeed <= kInt32Top))
        problem = "seed outside the 32-bit range";
    else if (!std::isfinite(d) || !std::isfinite(e) || !std::isfinite(f))
        problem = "amplitude not finite";
    if (!problem && registryIndex == 0) {
        registryIndex = ValueNoiseRegistry::Join(this);
        if (registryIndex == 0)
            problem = "registry full";
    }
    if (problem) {
        LogF(kLogChannel, 0, ">? ValueNoise::Setup: %s (%d octaves, wavelength %g, seed %g)", problem, n,
             static_cast<double>(b), static_cast<double>(c));
        return false;
    }

    if (table)
        std::memcpy(randomTable, table, sizeof randomTable);
    else
        std::memset(randomTable, 0, sizeof randomTable);
    wavelength = b;
    seed = static_cast<int32_t>(std::floor(scaledSeed));
    cornerScale = 1.0f / 255.0f;
    centreSlopeWeight = 1.0f / 255.0f;
    edgeSlopeWeight = 1.0f / 510.0f;
    for (int32_t k = 0; k <= n; ++k) {
        const float size = b / static_cast<float>(1 << k);
        const float ratio = size / b;
        const float amplitude = f * ratio * (1.0f + 0.0005f * ratio);
        OctaveRecord& record = octaveRecords[k];
        record.edgeSlope = amplitude * (e - d) / 255.0f;
        record.edgeBase = amplitude * d / 255.0f;
        record.centreSlope = kSqrt2 * amplitude * (e - d) / 255.0f;
        record.centreBase = 4.0f * kSqrt2 * amplitude * d / 255.0f;
        record.size = size;
        record.invSize = 1.0f / size;
    }
    octaveCount = n;
    fineSize = octaveRecords[n].size;
    invFineSize = 1.0f / fineSize;
    hashStepX = kMidpointStepX << (13 - n);
    hashStepZ = kMidpointStepZ << (13 - n);
    cellScale = 1.0f / fineSize;
    ResetCache();
    return true;
}

void ValueNoise::Release()
{
    if (registryIndex == 0)
        return;
    ValueNoiseRegistry::Leave(registryIndex);
    registryIndex = 0;
    level = -1;
    currentCell = &kZeroCell;
}

void ValueNoise::ResetCache()
{
    for (CornerEntry& entry : cornerCache) {
        entry.keyX = kNoCell;
        entry.keyZ = kNoCell;
        entry.levelTag = -1;
        entry.x0 = entry.z0 = entry.x1 = entry.z1 = kNoBound;
    }
    if (heldCells) {
        for (int i = 0; i < kHeldEntries; ++i)
            heldCells[i].levelTag = -1;
    }
    currentCell = registryIndex ? &cornerCache[0] : &kZeroCell;
    currentIndex = 0;
    lastCellX = kNoCell;
    lastCellZ = kNoCell;
    // Entries are tagged -1, so each fails the level test and is refilled. The level itself stays
    // the octave count: a generator reset between set-ups keeps answering the same values.
    level = registryIndex ? octaveCount : -1;
}

void ValueNoise::HoldFinishedCells()
{
    if (!heldCells)
        heldCells = std::make_unique<CornerEntry[]>(kHeldEntries);
}

const ValueNoise::CornerEntry& ValueNoise::SelectCell(float x, float z)
{
    PendingCell pending;
    if (const CornerEntry* ready = ProbeCell(x, z, pending))
        return *ready;
    if (pending.start < level)
        RefineFrom(pending.start, pending.j, pending.k);
    return FinishCell(pending);
}

const ValueNoise::CornerEntry* ValueNoise::ProbeCell(float x, float z, PendingCell& pending)
{
    if (level < 0)
        return &kZeroCell;
    const int32_t j = FloorToGridIndex(x * cellScale);
    const int32_t k = FloorToGridIndex(z * cellScale);
    const int index = static_cast<int>((static_cast<uint32_t>(j) + 8u * static_cast<uint32_t>(k)) & 63u);
    CornerEntry& entry = cornerCache[index];
    currentCell = &entry;
    currentIndex = index;
    if (entry.levelTag == level && entry.keyX == j && entry.keyZ == k)
        return &entry;
    CornerEntry* held = heldCells ? &heldCells[HeldSlot(j, k)] : nullptr;
    if (held && held->levelTag == level && held->keyX == j && held->keyZ == k) {
        // The kept path stays that of the last refined cell, which the next refinement starts from.
        entry = *held;
        return &entry;
    }
    const int32_t differing = entry.levelTag == level ? (j ^ lastCellX) | (k ^ lastCellZ) : -1;
    entry.keyX = j;
    entry.keyZ = k;
    pending.j = j;
    pending.k = k;
    if ((differing >> level) != 0) {
        FetchCellCorners(j, k);
        pending.start = 0;
    } else {
        // The kept path is shared down to the last level on which both cells lie in one cell.
        pending.start = level - static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(differing)));
    }
    return nullptr;
}

const ValueNoise::CornerEntry& ValueNoise::FinishCell(const PendingCell& pending)
{
    CornerEntry& entry = cornerCache[currentIndex];
    FillEntry(entry, pending.j, pending.k);
    // Filled, not copied: a copy would read the entry whole just after its fields were written.
    if (heldCells) {
        CornerEntry& held = heldCells[HeldSlot(pending.j, pending.k)];
        held.keyX = pending.j;
        held.keyZ = pending.k;
        FillEntry(held, pending.j, pending.k);
    }
    return entry;
}

void ValueNoise::SamplePair(ValueNoise& a, float ax, float az, float& va, ValueNoise& b, float bx, float bz,
                            float& vb)
{
    if (&a == &b) {
        // One generator keeps one path.
        va = a.Sample(ax, az);
        vb = a.Sample(bx, bz);
        return;
    }
    PendingCell pendingA;
    PendingCell pendingB;
    const CornerEntry* cellA = a.currentCell->Holds(ax, az) ? a.currentCell : a.ProbeCell(ax, az, pendingA);
    const CornerEntry* cellB = b.currentCell->Holds(bx, bz) ? b.currentCell : b.ProbeCell(bx, bz, pendingB);
    bool walkA = !cellA && pendingA.start < a.level;
    bool walkB = !cellB && pendingB.start < b.level;
    PathWalk pathA;
    PathWalk pathB;
    if (walkA)
        pathA = a.BeginWalk(pendingA.start, pendingA.j, pendingA.k);
    if (walkB)
        pathB = b.BeginWalk(pendingB.start, pendingB.j, pendingB.k);
    while (walkA || walkB) {
        if (walkA)
            walkA = a.StepWalk(pathA, pendingA.j, pendingA.k);
        if (walkB)
            walkB = b.StepWalk(pathB, pendingB.j, pendingB.k);
    }
    if (!cellA)
        cellA = &a.FinishCell(pendingA);
    if (!cellB)
        cellB = &b.FinishCell(pendingB);
    va = cellA->ValueAt(ax, az);
    vb = cellB->ValueAt(bx, bz);
}

void ValueNoise::FetchCellCorners(int32_t j, int32_t k)
{
    const int32_t x = j >> level;
    const int32_t z = k >> level;
    OctaveRecord& record = octaveRecords[0];
    record.flags = 0;
    const uint32_t h = (static_cast<uint32_t>(x) + static_cast<uint32_t>(seed)) * kLatticeStepX +
                       static_cast<uint32_t>(z) * kLatticeStepZ;
    const uint32_t offsets[4] = {0, kLatticeStepX, kLatticeStepX + kLatticeStepZ, kLatticeStepZ};
    for (int i = 0; i < 4; ++i)
        record.corners[i] = static_cast<float>(randomTable[((h + offsets[i]) >> 16) & 255u]) * cornerScale;
}

uint32_t ValueNoise::Hash(int32_t px, int32_t pz) const
{
    return HashOf(static_cast<uint32_t>(px) * static_cast<uint32_t>(hashStepX) +
                  static_cast<uint32_t>(pz) * static_cast<uint32_t>(hashStepZ));
}

uint32_t ValueNoise::HashOf(uint32_t terms) { return (terms >> 8) & 255u; }

float ValueNoise::CentreAt(const OctaveRecord& record, const float (&c)[4], uint32_t terms) const
{
    const float sum = c[0] + c[1] + c[2] + c[3];
    const float spread = std::fabs(c[2] - c[0]) + std::fabs(c[3] - c[1]);
    const float random = static_cast<float>(randomTable[HashOf(terms)]) - 127.5f;
    return (sum + random * (record.centreBase + centreSlopeWeight * spread + record.centreSlope * sum)) * 0.25f;
}

float ValueNoise::EdgeAt(const OctaveRecord& record, float a, float b, uint32_t terms) const
{
    const float mid = (a + b) * 0.5f;
    const float random = static_cast<float>(randomTable[HashOf(terms)]) - 127.5f;
    return mid + random * (record.edgeBase + edgeSlopeWeight * std::fabs(a - b) + record.edgeSlope * mid);
}

float ValueNoise::Displacement(int32_t ix, float m, int32_t iz, float diff, float w, float base) const
{
    const float random = static_cast<float>(randomTable[Hash(ix, iz)]) - 127.5f;
    return random * (edgeSlopeWeight * diff + m * w + base);
}

void ValueNoise::RefineFrom(int32_t r, int32_t j, int32_t k)
{
    PathWalk walk = BeginWalk(r, j, k);
    while (StepWalk(walk, j, k)) {
    }
}

ValueNoise::PathWalk ValueNoise::BeginWalk(int32_t r, int32_t j, int32_t k) const
{
    const int32_t depth = level - r;
    PathWalk walk;
    walk.index = r;
    walk.h = 1 << (depth - 1);
    walk.cx = j & ~((1 << depth) - 1);
    walk.cz = k & ~((1 << depth) - 1);
    return walk;
}

bool ValueNoise::StepWalk(PathWalk& walk, int32_t j, int32_t k)
{
    // Which quadrant a level takes is a coin toss for scattered queries: no branch depends on it.
    // Only the first level, shared with the kept path, may hold a centre or midpoint already; each
    // record gets what it lacked, for the queries that share its path. The corners pass from record
    // to record, each written and read a float at a time: a load of all four at once right after
    // such stores would wait for them to reach the cache.
    const int32_t h = walk.h;
    OctaveRecord& record = octaveRecords[walk.index];
    OctaveRecord& next = octaveRecords[walk.index + 1];
    const float (&c)[4] = record.corners;
    const uint32_t upperX = (j & h) != 0 ? 1u : 0u;
    const uint32_t upperZ = (k & h) != 0 ? 1u : 0u;
    // The hash terms of the level's middle lines and of the x and z edges the quadrant touches.
    const uint32_t middleX = static_cast<uint32_t>(walk.cx + h) * static_cast<uint32_t>(hashStepX);
    const uint32_t middleZ = static_cast<uint32_t>(walk.cz + h) * static_cast<uint32_t>(hashStepZ);
    const uint32_t sideX = static_cast<uint32_t>(walk.cx + 2 * h * static_cast<int32_t>(upperX)) *
                           static_cast<uint32_t>(hashStepX);
    const uint32_t sideZ = static_cast<uint32_t>(walk.cz + 2 * h * static_cast<int32_t>(upperZ)) *
                           static_cast<uint32_t>(hashStepZ);
    const uint32_t flags = record.flags;
    // The south (0) or north (2) edge, and the west (3) or east (1) one: each runs from corner
    // e to corner e + 1.
    const uint32_t zEdge = 2 * upperZ;
    const uint32_t xEdge = 3 - 2 * upperX;
    float centre;
    if ((flags & 1u) != 0) [[unlikely]]
        centre = record.centre;
    else
        centre = CentreAt(record, c, middleX + middleZ);
    float zSide;
    if ((flags & (2u << zEdge)) != 0) [[unlikely]]
        zSide = record.edges[zEdge];
    else
        zSide = EdgeAt(record, c[zEdge], c[zEdge + 1], middleX + sideZ);
    float xSide;
    if ((flags & (2u << xEdge)) != 0) [[unlikely]]
        xSide = record.edges[xEdge];
    else
        xSide = EdgeAt(record, c[xEdge], c[(xEdge + 1) & 3], sideX + middleZ);
    record.centre = centre;
    record.edges[zEdge] = zSide;
    record.edges[xEdge] = xSide;
    record.flags = flags | 1u | (2u << zEdge) | (2u << xEdge);
    // The quadrant keeps the cell's corner on its side; the centre lies across from it, and each
    // midpoint at the other end of its edge.
    const uint32_t own = (upperZ * 3) ^ upperX;
    next.corners[own] = c[own];
    next.corners[own ^ 1] = zSide;
    next.corners[3 - own] = xSide;
    next.corners[own ^ 2] = centre;
    next.flags = 0;
    ++walk.index;
    if (walk.index == level)
        return false;
    walk.cx += j & h;
    walk.cz += k & h;
    walk.h = h >> 1;
    return true;
}

void ValueNoise::FillEntry(CornerEntry& entry, int32_t j, int32_t k)
{
    const float* c = octaveRecords[level].corners;
    entry.levelTag = level;
    entry.x0 = static_cast<float>(j) * fineSize;
    entry.z0 = static_cast<float>(k) * fineSize;
    entry.x1 = entry.x0 + fineSize;
    entry.z1 = entry.z0 + fineSize;
    entry.cellValue = c[0];
    entry.slopeX = (c[1] - c[0]) * invFineSize;
    entry.slopeZ = (c[3] - c[0]) * invFineSize;
    entry.twist = ((c[2] - c[3]) * invFineSize - entry.slopeX) * invFineSize;
    lastCellX = j;
    lastCellZ = k;
}
