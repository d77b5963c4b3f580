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
// Corner values and the spread weights of the displacements, the same for every generator.
constexpr float kCornerScale = 1.0f / 255.0f;
constexpr float kCentreSlopeWeight = 1.0f / 255.0f;
constexpr float kEdgeSlopeWeight = 1.0f / 510.0f;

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
    PathWalk pathA;
    PathWalk pathB;
    if (!cellA && pendingA.start < a.level) {
        pathA = a.BeginWalk(pendingA.start, pendingA.j, pendingA.k);
        a.StepWalk<true>(pathA);
    }
    if (!cellB && pendingB.start < b.level) {
        pathB = b.BeginWalk(pendingB.start, pendingB.j, pendingB.k);
        b.StepWalk<true>(pathB);
    }
    // Side by side while both walks last, then the longer one alone.
    while (pathA.StepsLeft() > 0 && pathB.StepsLeft() > 0) {
        a.StepWalk<false>(pathA);
        b.StepWalk<false>(pathB);
    }
    while (pathA.StepsLeft() > 0)
        a.StepWalk<false>(pathA);
    while (pathB.StepsLeft() > 0)
        b.StepWalk<false>(pathB);
    if (!cellA)
        cellA = &a.FinishCell(pendingA);
    if (!cellB)
        cellB = &b.FinishCell(pendingB);
    va = cellA->ValueAt(ax, az);
    vb = cellB->ValueAt(bx, bz);
}

template <int N>
void ValueNoise::SampleGroup(GroupQuery (&queries)[N])
{
    static_assert(N >= 2 && N <= 4, "a group asks 2 to 4 generators");
    PendingCell pending[N];
    const CornerEntry* cells[N];
    PathWalk walks[N];
    int32_t longest = 0;
    for (int i = 0; i < N; ++i) {
        ValueNoise& noise = *queries[i].noise;
        const float x = queries[i].x;
        const float z = queries[i].z;
        cells[i] = noise.currentCell->Holds(x, z) ? noise.currentCell : noise.ProbeCell(x, z, pending[i]);
        if (!cells[i] && pending[i].start < noise.level) {
            walks[i] = noise.BeginWalk(pending[i].start, pending[i].j, pending[i].k);
            noise.StepWalk<true>(walks[i]);
            longest = walks[i].StepsLeft() > longest ? walks[i].StepsLeft() : longest;
        }
    }
    for (int32_t step = 0; step < longest; ++step) {
        for (int i = 0; i < N; ++i) {
            ValueNoise& noise = *queries[i].noise;
            if (walks[i].StepsLeft() > 0)
                noise.StepWalk<false>(walks[i]);
        }
    }
    for (int i = 0; i < N; ++i) {
        if (!cells[i])
            cells[i] = &queries[i].noise->FinishCell(pending[i]);
        queries[i].value = cells[i]->ValueAt(queries[i].x, queries[i].z);
    }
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
        record.corners[i] = static_cast<float>(randomTable[((h + offsets[i]) >> 16) & 255u]) * kCornerScale;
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
    return (sum + random * (record.centreBase + kCentreSlopeWeight * spread + record.centreSlope * sum)) * 0.25f;
}

float ValueNoise::EdgeAt(const OctaveRecord& record, float a, float b, uint32_t terms) const
{
    const float mid = (a + b) * 0.5f;
    const float random = static_cast<float>(randomTable[HashOf(terms)]) - 127.5f;
    return mid + random * (record.edgeBase + kEdgeSlopeWeight * std::fabs(a - b) + record.edgeSlope * mid);
}

float ValueNoise::Displacement(int32_t ix, float m, int32_t iz, float diff, float w, float base) const
{
    const float random = static_cast<float>(randomTable[Hash(ix, iz)]) - 127.5f;
    return random * (kEdgeSlopeWeight * diff + m * w + base);
}

void ValueNoise::RefineFrom(int32_t r, int32_t j, int32_t k)
{
    PathWalk walk = BeginWalk(r, j, k);
    StepWalk<true>(walk);
    while (walk.StepsLeft() > 0)
        StepWalk<false>(walk);
}

ValueNoise::PathWalk ValueNoise::BeginWalk(int32_t r, int32_t j, int32_t k) const
{
    PathWalk walk;
    walk.index = r;
    walk.end = level;
    walk.h = 1 << (level - r - 1);
    walk.j = j;
    walk.k = k;
    return walk;
}

template <bool kShared>
void ValueNoise::StepWalk(PathWalk& walk)
{
    // Which quadrant a level takes is a coin toss for scattered queries: no branch depends on it.
    // Each record gets what it lacked, for the queries that share its path. The corners pass from
    // record to record, each written and read a float at a time: a load of all four at once right
    // after such stores would wait for them to reach the cache.
    const int32_t h = walk.h;
    OctaveRecord& record = octaveRecords[walk.index];
    OctaveRecord& next = octaveRecords[walk.index + 1];
    const float (&c)[4] = record.corners;
    const int32_t ownX = walk.j & h;
    const int32_t ownZ = walk.k & h;
    const uint32_t upperX = ownX != 0 ? 1u : 0u;
    const uint32_t upperZ = ownZ != 0 ? 1u : 0u;
    // The level's cell starts at the fine cell (j, k) with the bits below 2 h cleared.
    const int32_t cellX = walk.j & -2 * h;
    const int32_t cellZ = walk.k & -2 * h;
    // The hash terms of the level's middle lines and of the x and z edges the quadrant touches.
    const uint32_t middleX = static_cast<uint32_t>(cellX + h) * static_cast<uint32_t>(hashStepX);
    const uint32_t middleZ = static_cast<uint32_t>(cellZ + h) * static_cast<uint32_t>(hashStepZ);
    const uint32_t sideX = static_cast<uint32_t>(cellX + 2 * ownX) * static_cast<uint32_t>(hashStepX);
    const uint32_t sideZ = static_cast<uint32_t>(cellZ + 2 * ownZ) * static_cast<uint32_t>(hashStepZ);
    // The south (0) or north (2) edge, and the west (3) or east (1) one: each runs from corner
    // e to corner e + 1.
    const uint32_t zEdge = 2 * upperZ;
    const uint32_t xEdge = 3 - 2 * upperX;
    float centre;
    float zSide;
    float xSide;
    if constexpr (kShared) {
        const uint32_t flags = record.flags;
        if ((flags & 1u) != 0)
            centre = record.centre;
        else
            centre = CentreAt(record, c, middleX + middleZ);
        if ((flags & (2u << zEdge)) != 0)
            zSide = record.edges[zEdge];
        else
            zSide = EdgeAt(record, c[zEdge], c[zEdge + 1], middleX + sideZ);
        if ((flags & (2u << xEdge)) != 0)
            xSide = record.edges[xEdge];
        else
            xSide = EdgeAt(record, c[xEdge], c[(xEdge + 1) & 3], sideX + middleZ);
        record.flags = flags | 1u | (2u << zEdge) | (2u << xEdge);
    } else {
        centre = CentreAt(record, c, middleX + middleZ);
        zSide = EdgeAt(record, c[zEdge], c[zEdge + 1], middleX + sideZ);
        xSide = EdgeAt(record, c[xEdge], c[(xEdge + 1) & 3], sideX + middleZ);
        record.flags = 1u | (2u << zEdge) | (2u << xEdge);
    }
    record.centre = centre;
    record.edges[zEdge] = zSide;
    record.edges[xEdge] = xSide;
    // The quadrant keeps the cell's corner on its side; the centre lies across from it, and each
    // midpoint at the other end of its edge.
    const uint32_t own = (upperZ * 3) ^ upperX;
    next.corners[own] = c[own];
    next.corners[own ^ 1] = zSide;
    next.corners[3 - own] = xSide;
    next.corners[own ^ 2] = centre;
    next.flags = 0;
    ++walk.index;
    walk.h = h >> 1;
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

template void ValueNoise::SampleGroup<3>(GroupQuery (&)[3]);
template void ValueNoise::SampleGroup<4>(GroupQuery (&)[4]);
