#include "worldgen/terrain/ValueNoise.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/terrain/GridIndex.h"
#include "worldgen/terrain/ValueNoiseRegistry.h"
#include "worldgen/terrain/ValueNoiseTerms.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <emmintrin.h>

namespace {

using namespace valuenoise;

// The midpoint hash multipliers at 2^13 fine levels.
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
        const float laneBase[4] = {record.centreBase, record.edgeBase, record.edgeBase, 0.0f};
        const float laneSlope[4] = {record.centreSlope, record.edgeSlope, record.edgeSlope, 0.0f};
        std::memcpy(record.laneBase, laneBase, sizeof laneBase);
        std::memcpy(record.laneSlope, laneSlope, sizeof laneSlope);
    }
    // Equal low and high amplitudes make every slope term zero; within these bounds no value comes
    // near overflowing, so each zero slope term may be left out.
    constexpr float kPlainBound = 1000000.0f;
    slopeTerms = !(e - d == 0.0f && std::fabs(f) <= kPlainBound && std::fabs(d) <= kPlainBound);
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
    const int index = CornerIndex(j, k);
    CornerEntry& entry = cornerCache[index];
    currentCell = &entry;
    currentIndex = index;
    if (IsCell(entry, j, k))
        return &entry;
    CornerEntry* held = heldCells ? &heldCells[HeldSlot(j, k)] : nullptr;
    if (held && IsCell(*held, j, k)) {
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
    return FinishCellFrom(pending, octaveRecords[level].corners);
}

const ValueNoise::CornerEntry& ValueNoise::FinishCellFrom(const PendingCell& pending, const float* c)
{
    CornerEntry& entry = cornerCache[currentIndex];
    // The form is worked out once and written to both field by field: a copy would read the entry
    // whole just after its fields were written, and a whole-entry assignment from the form measured
    // slower for scattered points.
    const CornerEntry form = FormOf(pending.j, pending.k, c);
    StoreForm(entry, form);
    if (heldCells) {
        CornerEntry& held = heldCells[HeldSlot(pending.j, pending.k)];
        held.keyX = pending.j;
        held.keyZ = pending.k;
        StoreForm(held, form);
    }
    lastCellX = pending.j;
    lastCellZ = pending.k;
    return entry;
}

void ValueNoise::FinishCellFormed(int32_t j, int32_t k, const float* form)
{
    static_assert(offsetof(CornerEntry, twist) - offsetof(CornerEntry, x0) == 7 * sizeof(float),
                  "a form's eight terms lie side by side in an entry");
    CornerEntry& entry = cornerCache[currentIndex];
    entry.levelTag = level;
    std::memcpy(&entry.x0, form, 8 * sizeof(float));
    if (heldCells) {
        CornerEntry& held = heldCells[HeldSlot(j, k)];
        held.keyX = j;
        held.keyZ = k;
        held.levelTag = level;
        std::memcpy(&held.x0, form, 8 * sizeof(float));
    }
    lastCellX = j;
    lastCellZ = k;
}

namespace {

// A level's three displacements side by side in one register: the centre in lane 0, the z edge's
// midpoint in lane 1 and the x edge's in lane 2 (lane 3 is not read). Lane by lane the operations
// are those of the centre, (s + r (base + spread / 255 + slope s)) / 4 with s the corners' sum, and
// of a midpoint, m + r (base + |a - b| / 510 + slope m) with m = (a + b) / 2, in the same order.
const __m128 kSpreadWeights = _mm_setr_ps(kCentreSlopeWeight, kEdgeSlopeWeight, kEdgeSlopeWeight, 0.0f);
const __m128 kHalf = _mm_set1_ps(0.5f);
const __m128 kFinalScale = _mm_setr_ps(0.25f, 1.0f, 1.0f, 1.0f);
const __m128 kMagnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
const __m128 kRandomMiddle = _mm_set1_ps(127.5f);

// By quadrant (upper x in bit 0, upper z in bit 1): the lanes whose edge lies on the upper side;
// for each quadrant's arrangement of the next corners, all lanes but the kept corner's when it is
// this quadrant's, else none; and the lane of the corner the quadrant keeps.
struct QuadrantMasks {
    __m128 upperEdges;
    __m128 arrangement[4];
    __m128 ownCorner;
};

__m128 Lanes(uint32_t l0, uint32_t l1, uint32_t l2, uint32_t l3)
{
    return _mm_castsi128_ps(_mm_setr_epi32(int(l0), int(l1), int(l2), int(l3)));
}

QuadrantMasks MasksFor(int quadrant)
{
    const bool upperX = (quadrant & 1) != 0;
    const bool upperZ = (quadrant & 2) != 0;
    const int own = (upperZ ? 3 : 0) ^ (upperX ? 1 : 0);
    uint32_t ownLanes[4] = {0, 0, 0, 0};
    ownLanes[own] = ~0u;
    QuadrantMasks masks;
    masks.upperEdges = Lanes(0, upperZ ? ~0u : 0, upperX ? ~0u : 0, 0);
    masks.ownCorner = Lanes(ownLanes[0], ownLanes[1], ownLanes[2], ownLanes[3]);
    for (int q = 0; q < 4; ++q)
        masks.arrangement[q] = q == quadrant ? _mm_andnot_ps(masks.ownCorner, Lanes(~0u, ~0u, ~0u, ~0u))
                                             : _mm_setzero_ps();
    return masks;
}

const QuadrantMasks kQuadrantMasks[4] = {MasksFor(0), MasksFor(1), MasksFor(2), MasksFor(3)};

__m128 Select(__m128 mask, __m128 whenSet, __m128 otherwise)
{
    return _mm_or_ps(_mm_and_ps(mask, whenSet), _mm_andnot_ps(mask, otherwise));
}

template <int A, int B, int C, int D>
__m128 Shuffle(__m128 v)
{
    return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), _MM_SHUFFLE(D, C, B, A)));
}

} // namespace

struct ValueNoise::WalkState {
    PathWalk path;
    __m128 corners = _mm_setzero_ps();
};

ValueNoise::WalkState ValueNoise::BeginWalk(int32_t r, int32_t j, int32_t k) const
{
    WalkState walk;
    walk.path.index = r;
    walk.path.end = level;
    walk.path.h = 1 << (level - r - 1);
    walk.path.j = j;
    walk.path.k = k;
    walk.corners = _mm_loadu_ps(octaveRecords[r].corners);
    return walk;
}

// Which quadrant a level takes is a coin toss for scattered queries: no branch depends on it. A
// level's displacements are computed again by each walk that starts there (the same values): kept,
// they would cost every walk the stores. Without slope terms (kSloped false) their products with
// the sum are left out: each is a zero added to a positive amplitude, which leaves it as it is.
template <bool kSloped>
[[gnu::always_inline]] inline void ValueNoise::StepLevel(WalkState& walk)
{
    const int32_t h = walk.path.h;
    const int32_t j = walk.path.j;
    const int32_t k = walk.path.k;
    const OctaveRecord& record = octaveRecords[walk.path.index];
    OctaveRecord& next = octaveRecords[walk.path.index + 1];
    const int32_t ownX = j & h;
    const int32_t ownZ = k & h;
    const int32_t cellX = j & -2 * h;
    const int32_t cellZ = k & -2 * h;
    const uint32_t middleX = static_cast<uint32_t>(cellX + h) * static_cast<uint32_t>(hashStepX);
    const uint32_t middleZ = static_cast<uint32_t>(cellZ + h) * static_cast<uint32_t>(hashStepZ);
    const uint32_t sideX = static_cast<uint32_t>(cellX + 2 * ownX) * static_cast<uint32_t>(hashStepX);
    const uint32_t sideZ = static_cast<uint32_t>(cellZ + 2 * ownZ) * static_cast<uint32_t>(hashStepZ);
    const __m128i bytes = _mm_setr_epi32(randomTable[HashOf(middleX + middleZ)], randomTable[HashOf(middleX + sideZ)],
                                         randomTable[HashOf(sideX + middleZ)], 0);
    const __m128 random = _mm_sub_ps(_mm_cvtepi32_ps(bytes), kRandomMiddle);
    const QuadrantMasks& masks = kQuadrantMasks[(ownX != 0 ? 1 : 0) | (ownZ != 0 ? 2 : 0)];

    // The centre's sum ((c0 + c1) + c2) + c3 in lane 0, apart from the edges: the chain from one
    // level's corners to the next is the walk's pace.
    const __m128 c = walk.corners;
    const __m128 cornerSum =
        _mm_add_ss(_mm_add_ss(_mm_add_ss(c, Shuffle<1, 1, 1, 1>(c)), Shuffle<2, 2, 2, 2>(c)), Shuffle<3, 3, 3, 3>(c));
    // The z edge runs south (c0, c1) or north (c2, c3), the x edge west (c3, c0) or east (c1, c2).
    const __m128 from = Select(masks.upperEdges, Shuffle<0, 2, 1, 3>(c), Shuffle<0, 0, 3, 3>(c));
    const __m128 to = Select(masks.upperEdges, Shuffle<1, 3, 2, 3>(c), Shuffle<1, 1, 0, 3>(c));
    // The sum in lane 0, midpoints (a + b) 0.5 in lanes 1 and 2.
    const __m128 sum = _mm_move_ss(_mm_mul_ps(_mm_add_ps(from, to), kHalf), cornerSum);
    // Spread |c2 - c0| + |c3 - c1| in lane 0, |a - b| in lanes 1 and 2.
    const __m128 diagonals = _mm_and_ps(_mm_sub_ps(c, Shuffle<2, 3, 0, 1>(c)), kMagnitude);
    const __m128 spread = _mm_add_ss(diagonals, Shuffle<1, 1, 1, 1>(diagonals));
    const __m128 spans = _mm_move_ss(_mm_and_ps(_mm_sub_ps(from, to), kMagnitude), spread);
    __m128 amplitude = _mm_add_ps(_mm_loadu_ps(record.laneBase), _mm_mul_ps(kSpreadWeights, spans));
    if constexpr (kSloped)
        amplitude = _mm_add_ps(amplitude, _mm_mul_ps(_mm_loadu_ps(record.laneSlope), sum));
    const __m128 values = _mm_mul_ps(_mm_add_ps(sum, _mm_mul_ps(random, amplitude)), kFinalScale);

    // The next corners (centre, z and x midpoints and the cell's corner on the quadrant's side) in
    // the arrangement of the quadrant taken.
    const __m128 arranged =
        _mm_or_ps(_mm_or_ps(_mm_and_ps(Shuffle<3, 1, 0, 2>(values), masks.arrangement[0]),
                            _mm_and_ps(Shuffle<1, 3, 2, 0>(values), masks.arrangement[1])),
                  _mm_or_ps(_mm_and_ps(Shuffle<2, 0, 1, 3>(values), masks.arrangement[2]),
                            _mm_and_ps(Shuffle<0, 2, 3, 1>(values), masks.arrangement[3])));
    walk.corners = _mm_or_ps(arranged, _mm_and_ps(c, masks.ownCorner));
    _mm_storeu_ps(next.corners, walk.corners);
    ++walk.path.index;
    walk.path.h = h >> 1;
}

[[gnu::always_inline]] inline void ValueNoise::StepWalk(WalkState& walk)
{
    if (slopeTerms)
        StepLevel<true>(walk);
    else
        StepLevel<false>(walk);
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
    WalkState walkA;
    WalkState walkB;
    if (!cellA && pendingA.start < a.level)
        walkA = a.BeginWalk(pendingA.start, pendingA.j, pendingA.k);
    if (!cellB && pendingB.start < b.level)
        walkB = b.BeginWalk(pendingB.start, pendingB.j, pendingB.k);
    // Side by side while both walks last, then the longer one alone.
    while (walkA.path.StepsLeft() > 0 && walkB.path.StepsLeft() > 0) {
        a.StepWalk(walkA);
        b.StepWalk(walkB);
    }
    while (walkA.path.StepsLeft() > 0)
        a.StepWalk(walkA);
    while (walkB.path.StepsLeft() > 0)
        b.StepWalk(walkB);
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
    for (int a = 0; a < N; ++a) {
        for (int b = a + 1; b < N; ++b) {
            if (queries[a].noise == queries[b].noise) {
                // One generator keeps one path: asked twice, it answers one query after the other.
                for (GroupQuery& query : queries)
                    query.value = query.noise->Sample(query.x, query.z);
                return;
            }
        }
    }
    PendingCell pending[N];
    const CornerEntry* cells[N];
    WalkState walks[N];
    int32_t longest = 0;
    for (int i = 0; i < N; ++i) {
        ValueNoise& noise = *queries[i].noise;
        const float x = queries[i].x;
        const float z = queries[i].z;
        cells[i] = noise.currentCell->Holds(x, z) ? noise.currentCell : noise.ProbeCell(x, z, pending[i]);
        if (!cells[i] && pending[i].start < noise.level) {
            walks[i] = noise.BeginWalk(pending[i].start, pending[i].j, pending[i].k);
            longest = walks[i].path.StepsLeft() > longest ? walks[i].path.StepsLeft() : longest;
        }
    }
    for (int32_t step = 0; step < longest; ++step) {
        for (int i = 0; i < N; ++i) {
            ValueNoise& noise = *queries[i].noise;
            if (walks[i].path.StepsLeft() > 0)
                noise.StepWalk(walks[i]);
        }
    }
    for (int i = 0; i < N; ++i) {
        if (!cells[i])
            cells[i] = &queries[i].noise->FinishCell(pending[i]);
        queries[i].value = cells[i]->ValueAt(queries[i].x, queries[i].z);
    }
}

void ValueNoise::LatticeCorners(int32_t j, int32_t k, float (&corners)[4]) const
{
    const int32_t x = j >> level;
    const int32_t z = k >> level;
    const uint32_t h = (static_cast<uint32_t>(x) + static_cast<uint32_t>(seed)) * kLatticeStepX +
                       static_cast<uint32_t>(z) * kLatticeStepZ;
    const uint32_t offsets[4] = {0, kLatticeStepX, kLatticeStepX + kLatticeStepZ, kLatticeStepZ};
    for (int i = 0; i < 4; ++i)
        corners[i] = static_cast<float>(randomTable[((h + offsets[i]) >> 16) & 255u]) * kCornerScale;
}

void ValueNoise::FetchCellCorners(int32_t j, int32_t k)
{
    float corners[4];
    LatticeCorners(j, k, corners);
    // Stored at once: the walk loads them at once, which four separate stores would hold up.
    _mm_storeu_ps(octaveRecords[0].corners, _mm_setr_ps(corners[0], corners[1], corners[2], corners[3]));
}

uint32_t ValueNoise::Hash(int32_t px, int32_t pz) const
{
    return HashOf(static_cast<uint32_t>(px) * static_cast<uint32_t>(hashStepX) +
                  static_cast<uint32_t>(pz) * static_cast<uint32_t>(hashStepZ));
}

uint32_t ValueNoise::HashOf(uint32_t terms) { return (terms >> 8) & 255u; }

float ValueNoise::Displacement(int32_t ix, float m, int32_t iz, float diff, float w, float base) const
{
    const float random = static_cast<float>(randomTable[Hash(ix, iz)]) - 127.5f;
    return random * (kEdgeSlopeWeight * diff + m * w + base);
}

void ValueNoise::RefineFrom(int32_t r, int32_t j, int32_t k)
{
    WalkState walk = BeginWalk(r, j, k);
    while (walk.path.StepsLeft() > 0)
        StepWalk(walk);
}

ValueNoise::CornerEntry ValueNoise::FormOf(int32_t j, int32_t k, const float* c) const
{
    CornerEntry form;
    form.levelTag = level;
    form.x0 = static_cast<float>(j) * fineSize;
    form.z0 = static_cast<float>(k) * fineSize;
    form.x1 = form.x0 + fineSize;
    form.z1 = form.z0 + fineSize;
    form.cellValue = c[0];
    form.slopeX = (c[1] - c[0]) * invFineSize;
    form.slopeZ = (c[3] - c[0]) * invFineSize;
    form.twist = ((c[2] - c[3]) * invFineSize - form.slopeX) * invFineSize;
    return form;
}

void ValueNoise::StoreForm(CornerEntry& entry, const CornerEntry& form)
{
    entry.levelTag = form.levelTag;
    entry.x0 = form.x0;
    entry.z0 = form.z0;
    entry.x1 = form.x1;
    entry.z1 = form.z1;
    entry.cellValue = form.cellValue;
    entry.slopeX = form.slopeX;
    entry.slopeZ = form.slopeZ;
    entry.twist = form.twist;
}

template void ValueNoise::SampleGroup<3>(GroupQuery (&)[3]);
template void ValueNoise::SampleGroup<4>(GroupQuery (&)[4]);
