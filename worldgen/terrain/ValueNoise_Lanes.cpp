#include "worldgen/terrain/ValueNoise.h"

#include "worldgen/terrain/GridIndex.h"
#include "worldgen/terrain/ValueNoiseTerms.h"

#include <bit>
#include <cstring>

#include <immintrin.h>

// The lanes queries: a block's points planned in order, the cells they refine walked side by side
// (four to a register, or eight where the processor has AVX2) and the entries filled as one by one.

namespace {

using namespace valuenoise;

// Whether eight lanes may be walked in one register: the processor has AVX2.
bool WideLanes()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

// FloorToGridIndex of four values: NaN gives 0, values beyond the limit the limit.
__m128i FloorLanes(__m128 v)
{
    const __m128 limit = _mm_set1_ps(static_cast<float>(kGridIndexLimit));
    const __m128 number = _mm_and_ps(v, _mm_cmpord_ps(v, v));
    const __m128 held = _mm_min_ps(_mm_max_ps(number, _mm_sub_ps(_mm_setzero_ps(), limit)), limit);
    const __m128i truncated = _mm_cvttps_epi32(held);
    return _mm_add_epi32(truncated, _mm_castps_si128(_mm_cmplt_ps(held, _mm_cvtepi32_ps(truncated))));
}

} // namespace

struct ValueNoise::LaneSet {
    /// What a point asked in order does: stays in the current cell, makes a cached entry current,
    /// copies a held cell into its entry, or fills its entry from a lane's walk.
    enum class Step : uint8_t { kCurrent, kCached, kHeld, kRefined };
    struct PointPlan {
        Step step;
        uint8_t index;  ///< the corner-cache entry
        int8_t lane;    ///< the lane of a refined cell
        int32_t j;
        int32_t k;
    };
    PointPlan points[kMaxLanes];
    int count = 0;              ///< cells walked, one to a lane
    int32_t first = 0;          ///< the lowest start level
    uint32_t startLevels = 0;   ///< bit r set when some cell starts at level r
    // Only the lanes in use are written (and read).
    alignas(32) int32_t j[kMaxLanes];
    alignas(32) int32_t k[kMaxLanes];
    alignas(32) int32_t start[kMaxLanes];
    /// Each lane's corners at its start level.
    alignas(32) float startCorners[4][kMaxLanes];
    /// Each lane's corners on the levels its walk reaches, start + 1 to the fine level.
    alignas(32) float corners[kOctaveRecords][4][kMaxLanes];
    /// When the walk was wide, each lane's finished form from x0 to twist, as a CornerEntry holds it.
    bool formed = false;
    alignas(32) float forms[kMaxLanes][8];

    int LaneOf(int32_t cellJ, int32_t cellK) const
    {
        for (int l = 0; l < count; ++l) {
            if (j[l] == cellJ && k[l] == cellK)
                return l;
        }
        return -1;
    }
    /// Lane l's corners at the fine level.
    void FineCorners(int l, int32_t fine, float (&c)[4]) const
    {
        for (int q = 0; q < 4; ++q)
            c[q] = start[l] == fine ? startCorners[q][l] : corners[fine][q][l];
    }
};

void ValueNoise::SampleLanes(const float* x, const float* z, float* values, int n)
{
    for (int at = 0; at < n; at += kMaxLanes)
        SampleLaneBlock(x + at, z + at, values + at, n - at < kMaxLanes ? n - at : kMaxLanes);
}

void ValueNoise::SampleLaneBlock(const float* x, const float* z, float* values, int n)
{
    if (level < 0) {
        for (int i = 0; i < n; ++i)
            values[i] = Sample(x[i], z[i]);
        return;
    }
    // The points before the first that must be refined are served as one by one: along a camera's
    // ground most lie in the current cell or a cached or held one, and need no plan.
    int served = 0;
    while (served < n && (currentCell->Holds(x[served], z[served]) || ServeFinished(x[served], z[served]))) {
        values[served] = currentCell->ValueAt(x[served], z[served]);
        ++served;
    }
    if (served == n)
        return;
    x += served;
    z += served;
    values += served;
    n -= served;
    if (WideLanes() && SampleEveryCell(x, z, values, n))
        return;
    LaneSet set;
    PlanLanes(x, z, n, set);
    if (set.count > 0) {
        const bool twoRegisters = set.count > 4;
        if (WideLanes()) {
            if (slopeTerms)
                WalkWideLanes<true>(set);
            else
                WalkWideLanes<false>(set);
        } else if (slopeTerms && twoRegisters)
            WalkLanes<true, 2>(set);
        else if (slopeTerms)
            WalkLanes<true, 1>(set);
        else if (twoRegisters)
            WalkLanes<false, 2>(set);
        else
            WalkLanes<false, 1>(set);
    }
    // The points in order, as one by one, each refinement's corners taken from its lane.
    int pathLane = -1;
    for (int i = 0; i < n; ++i) {
        const LaneSet::PointPlan& plan = set.points[i];
        if (plan.step != LaneSet::Step::kCurrent) {
            CornerEntry& entry = cornerCache[plan.index];
            currentCell = &entry;
            currentIndex = plan.index;
            if (plan.step == LaneSet::Step::kHeld) {
                entry = heldCells[HeldSlot(plan.j, plan.k)];
            } else if (plan.step == LaneSet::Step::kRefined) {
                entry.keyX = plan.j;
                entry.keyZ = plan.k;
                if (set.formed) {
                    FinishCellFormed(plan.j, plan.k, set.forms[plan.lane]);
                } else {
                    float fine[4];
                    set.FineCorners(plan.lane, level, fine);
                    FinishCellFrom(PendingCell{plan.j, plan.k, 0}, fine);
                }
                pathLane = plan.lane;
            }
        }
        values[i] = currentCell->ValueAt(x[i], z[i]);
    }
    if (pathLane >= 0)
        KeepLanePath(set, pathLane);
}

bool ValueNoise::ServeFinished(float x, float z)
{
    const int32_t j = FloorToGridIndex(x * cellScale);
    const int32_t k = FloorToGridIndex(z * cellScale);
    const int index = CornerIndex(j, k);
    CornerEntry& entry = cornerCache[index];
    if (!IsCell(entry, j, k)) {
        const CornerEntry* held = heldCells ? &heldCells[HeldSlot(j, k)] : nullptr;
        if (!held || !IsCell(*held, j, k))
            return false;
        entry = *held;
    }
    currentCell = &entry;
    currentIndex = index;
    return true;
}

// Foresees what each point asked in order finds: the cell it lies in, the entry the points before
// leave at its index and the held cell the refinements before leave in its slot.
void ValueNoise::PlanLanes(const float* x, const float* z, int n, LaneSet& set) const
{
    uint64_t touched = 0;
    int32_t touchedJ[kCornerEntries];
    int32_t touchedK[kCornerEntries];
    // The held cells the refinements so far have written, in order.
    int writes = 0;
    int32_t writtenJ[kMaxLanes];
    int32_t writtenK[kMaxLanes];
    size_t writtenSlot[kMaxLanes];
    // The slots written, by bit: scattered points seldom write one slot twice, and then need not
    // look through the writes.
    uint64_t writtenSlots[kHeldEntries / 64] = {};
    // Every point's fine cell and its lower bounds first, four at a time, and its held slot on
    // its way to the cache; the points are then taken in order.
    alignas(16) float lanesX[kMaxLanes] = {};
    alignas(16) float lanesZ[kMaxLanes] = {};
    for (int i = 0; i < n; ++i) {
        lanesX[i] = x[i];
        lanesZ[i] = z[i];
    }
    alignas(16) int32_t cellJ[kMaxLanes];
    alignas(16) int32_t cellK[kMaxLanes];
    alignas(16) float lowerX[kMaxLanes];
    alignas(16) float lowerZ[kMaxLanes];
    const __m128 scale = _mm_set1_ps(cellScale);
    const __m128 size = _mm_set1_ps(fineSize);
    for (int g = 0; g < n; g += 4) {
        const __m128i j = FloorLanes(_mm_mul_ps(_mm_load_ps(lanesX + g), scale));
        const __m128i k = FloorLanes(_mm_mul_ps(_mm_load_ps(lanesZ + g), scale));
        _mm_store_si128(reinterpret_cast<__m128i*>(cellJ + g), j);
        _mm_store_si128(reinterpret_cast<__m128i*>(cellK + g), k);
        _mm_store_ps(lowerX + g, _mm_mul_ps(_mm_cvtepi32_ps(j), size));
        _mm_store_ps(lowerZ + g, _mm_mul_ps(_mm_cvtepi32_ps(k), size));
    }
    if (heldCells) {
        for (int i = 0; i < n; ++i)
            _mm_prefetch(reinterpret_cast<const char*>(&heldCells[HeldSlot(cellJ[i], cellK[i])]), _MM_HINT_T0);
    }
    float x0 = currentCell->x0;
    float z0 = currentCell->z0;
    float x1 = currentCell->x1;
    float z1 = currentCell->z1;
    int32_t first = level;
    uint32_t fromLattice = 0;   // bit l set when lane l starts from the lattice
    for (int i = 0; i < n; ++i) {
        LaneSet::PointPlan& plan = set.points[i];
        if (static_cast<int>(x[i] >= x0) & static_cast<int>(x[i] <= x1) & static_cast<int>(z[i] >= z0) &
            static_cast<int>(z[i] <= z1)) {
            plan.step = LaneSet::Step::kCurrent;
            continue;
        }
        const int32_t j = cellJ[i];
        const int32_t k = cellK[i];
        x0 = lowerX[i];
        z0 = lowerZ[i];
        x1 = x0 + fineSize;
        z1 = z0 + fineSize;
        const int index = CornerIndex(j, k);
        plan.index = static_cast<uint8_t>(index);
        plan.j = j;
        plan.k = k;
        const CornerEntry& entry = cornerCache[index];
        // A cell that an earlier point refined left its index touched.
        const bool touchedBefore = ((touched >> index) & 1u) != 0;
        const bool cached = touchedBefore ? touchedJ[index] == j && touchedK[index] == k : IsCell(entry, j, k);
        touched |= uint64_t{1} << index;
        touchedJ[index] = j;
        touchedK[index] = k;
        if (cached) {
            plan.step = LaneSet::Step::kCached;
            continue;
        }
        if (heldCells) {
            const size_t slot = HeldSlot(j, k);
            uint64_t& slotBits = writtenSlots[slot / 64];
            const uint64_t slotBit = uint64_t{1} << (slot % 64);
            int last = (slotBits & slotBit) != 0 ? writes - 1 : -1;
            while (last >= 0 && writtenSlot[last] != slot)
                --last;
            const CornerEntry& held = heldCells[slot];
            const bool isHeld = last >= 0 ? writtenJ[last] == j && writtenK[last] == k
                                          : IsCell(held, j, k);
            if (isHeld) {
                plan.step = LaneSet::Step::kHeld;
                continue;
            }
            slotBits |= slotBit;
            writtenSlot[writes] = slot;
            writtenJ[writes] = j;
            writtenK[writes++] = k;
        }
        plan.step = LaneSet::Step::kRefined;
        int l = touchedBefore ? set.LaneOf(j, k) : -1;
        if (l < 0) {
            l = set.count++;
            set.j[l] = j;
            set.k[l] = k;
            const int32_t differing = entry.levelTag == level ? (j ^ lastCellX) | (k ^ lastCellZ) : -1;
            if ((differing >> level) != 0) {
                // Its lattice corners are found once every lane is known.
                set.start[l] = 0;
                fromLattice |= 1u << l;
            } else {
                // The kept path is shared down to the last level on which both cells lie in one cell.
                set.start[l] = level - static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(differing)));
                for (int q = 0; q < 4; ++q)
                    set.startCorners[q][l] = octaveRecords[set.start[l]].corners[q];
            }
            set.startLevels |= 1u << set.start[l];
            first = set.start[l] < first ? set.start[l] : first;
        }
        plan.lane = static_cast<int8_t>(l);
    }
    set.first = first;
    // The unused lanes of a register walk the first cell again; nothing reads them.
    // Eight lanes take one wide register: then all eight are walked.
    const int lanes = set.count > 4 || WideLanes() ? 8 : 4;
    for (int l = set.count; l < lanes && set.count > 0; ++l) {
        set.j[l] = set.j[0];
        set.k[l] = set.k[0];
        set.start[l] = set.start[0];
        fromLattice |= (fromLattice & 1u) << l;
        for (int q = 0; (fromLattice & 1u) == 0 && q < 4; ++q)
            set.startCorners[q][l] = set.startCorners[q][0];
    }
    if (fromLattice != 0)
        LatticeLanes(set, lanes, fromLattice);
}

namespace {

// One level's inputs for every lane: the three displacements' random values (centre, z edge, x
// edge) and whether the lane's quadrant lies on the upper x and z sides.
struct LaneLevel {
    alignas(16) float random[3][ValueNoise::kMaxLanes];
    alignas(16) int32_t upperX[ValueNoise::kMaxLanes];
    alignas(16) int32_t upperZ[ValueNoise::kMaxLanes];
};

// The bits of whenSet where mask is set, of otherwise elsewhere.
__m128 Blend(__m128 mask, __m128 whenSet, __m128 otherwise)
{
    return _mm_xor_ps(otherwise, _mm_and_ps(mask, _mm_xor_ps(whenSet, otherwise)));
}

// One level of four lanes' walks: per lane the operations of ValueNoise::StepLevel in its order,
// the corners c0..c3 each a register over the lanes (the midpoints' product with 1 there, which
// changes no value, left out).
template <bool kSloped>
[[gnu::always_inline]] inline void StepLanes(__m128 (&c)[4], const LaneLevel& in, int lane,
                                             const ValueNoise::OctaveRecord& record)
{
    const __m128 upperX = _mm_load_ps(reinterpret_cast<const float*>(in.upperX + lane));
    const __m128 upperZ = _mm_load_ps(reinterpret_cast<const float*>(in.upperZ + lane));
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    // The centre: (s + r (base + spread / 255 + slope s)) / 4.
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_add_ps(c[0], c[1]), c[2]), c[3]);
    const __m128 spread = _mm_add_ps(_mm_and_ps(_mm_sub_ps(c[0], c[2]), magnitude),
                                     _mm_and_ps(_mm_sub_ps(c[1], c[3]), magnitude));
    __m128 centreAmplitude =
        _mm_add_ps(_mm_set1_ps(record.centreBase), _mm_mul_ps(_mm_set1_ps(kCentreSlopeWeight), spread));
    if constexpr (kSloped)
        centreAmplitude = _mm_add_ps(centreAmplitude, _mm_mul_ps(_mm_set1_ps(record.centreSlope), sum));
    const __m128 centre =
        _mm_mul_ps(_mm_add_ps(sum, _mm_mul_ps(_mm_load_ps(in.random[0] + lane), centreAmplitude)), _mm_set1_ps(0.25f));
    // A midpoint: m + r (base + |a - b| / 510 + slope m), m = (a + b) / 2; the z edge runs south
    // (c0, c1) or north (c2, c3), the x edge west (c3, c0) or east (c1, c2).
    const auto midpoint = [&](__m128 from, __m128 to, __m128 random) {
        const __m128 m = _mm_mul_ps(_mm_add_ps(from, to), half);
        const __m128 span = _mm_and_ps(_mm_sub_ps(from, to), magnitude);
        __m128 amplitude =
            _mm_add_ps(_mm_set1_ps(record.edgeBase), _mm_mul_ps(_mm_set1_ps(kEdgeSlopeWeight), span));
        if constexpr (kSloped)
            amplitude = _mm_add_ps(amplitude, _mm_mul_ps(_mm_set1_ps(record.edgeSlope), m));
        return _mm_add_ps(m, _mm_mul_ps(random, amplitude));
    };
    const __m128 zMid =
        midpoint(Blend(upperZ, c[2], c[0]), Blend(upperZ, c[3], c[1]), _mm_load_ps(in.random[1] + lane));
    const __m128 xMid =
        midpoint(Blend(upperX, c[1], c[3]), Blend(upperX, c[2], c[0]), _mm_load_ps(in.random[2] + lane));
    // The next corners: the quadrant's own corner kept, the centre and midpoints around it.
    const __m128 centreOrX = Blend(upperX, centre, xMid);
    const __m128 xOrCentre = Blend(upperX, xMid, centre);
    const __m128 next0 = Blend(upperZ, centreOrX, Blend(upperX, zMid, c[0]));
    const __m128 next1 = Blend(upperZ, xOrCentre, Blend(upperX, c[1], zMid));
    const __m128 next2 = Blend(upperZ, Blend(upperX, c[2], zMid), xOrCentre);
    const __m128 next3 = Blend(upperZ, Blend(upperX, zMid, c[3]), centreOrX);
    c[0] = next0;
    c[1] = next1;
    c[2] = next2;
    c[3] = next3;
}

} // namespace

template <bool kSloped, int kGroups>
void ValueNoise::WalkLanes(LaneSet& set) const
{
    constexpr int kLanes = 4 * kGroups;
    const int32_t first = set.first;
    // The table bytes and quadrants of every level first: they depend on the cells alone, and
    // their loads then overlap the walk. A table index is bits 8..15 of a sum of products, which
    // the low 16 bits of each product give: 16-bit products, four lanes at a time.
    LaneLevel inputs[kMaxOctaves];
    const __m128i stepX = _mm_set1_epi32(hashStepX);
    const __m128i stepZ = _mm_set1_epi32(hashStepZ);
    const __m128i byteMask = _mm_set1_epi32(255);
    for (int32_t r = first; r < level; ++r) {
        LaneLevel& in = inputs[r];
        const int32_t h = 1 << (level - r - 1);
        const __m128i half = _mm_set1_epi32(h);
        const __m128i cellMask = _mm_set1_epi32(-2 * h);
        alignas(16) int32_t index[3][kLanes];
        for (int g = 0; g < kGroups; ++g) {
            const __m128i j = _mm_load_si128(reinterpret_cast<const __m128i*>(set.j + 4 * g));
            const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(set.k + 4 * g));
            const __m128i ownX = _mm_and_si128(j, half);
            const __m128i ownZ = _mm_and_si128(k, half);
            const __m128i cellX = _mm_and_si128(j, cellMask);
            const __m128i cellZ = _mm_and_si128(k, cellMask);
            const __m128i middleX = _mm_mullo_epi16(_mm_add_epi32(cellX, half), stepX);
            const __m128i middleZ = _mm_mullo_epi16(_mm_add_epi32(cellZ, half), stepZ);
            const __m128i sideX = _mm_mullo_epi16(_mm_add_epi32(cellX, _mm_add_epi32(ownX, ownX)), stepX);
            const __m128i sideZ = _mm_mullo_epi16(_mm_add_epi32(cellZ, _mm_add_epi32(ownZ, ownZ)), stepZ);
            const auto store = [&](int d, __m128i terms) {
                _mm_store_si128(reinterpret_cast<__m128i*>(index[d] + 4 * g),
                                _mm_and_si128(_mm_srli_epi32(terms, 8), byteMask));
            };
            store(0, _mm_add_epi32(middleX, middleZ));
            store(1, _mm_add_epi32(middleX, sideZ));
            store(2, _mm_add_epi32(sideX, middleZ));
            _mm_store_si128(reinterpret_cast<__m128i*>(in.upperX + 4 * g), _mm_cmpeq_epi32(ownX, half));
            _mm_store_si128(reinterpret_cast<__m128i*>(in.upperZ + 4 * g), _mm_cmpeq_epi32(ownZ, half));
        }
        alignas(16) int32_t bytes[3][kLanes];
        for (int d = 0; d < 3; ++d) {
            for (int l = 0; l < kLanes; ++l)
                bytes[d][l] = randomTable[index[d][l]];
        }
        for (int d = 0; d < 3; ++d) {
            for (int g = 0; g < kGroups; ++g) {
                const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[d] + 4 * g));
                _mm_store_ps(in.random[d] + 4 * g, _mm_sub_ps(_mm_cvtepi32_ps(b), _mm_set1_ps(127.5f)));
            }
        }
    }
    __m128 c[kGroups][4];
    for (int g = 0; g < kGroups; ++g) {
        for (int q = 0; q < 4; ++q)
            c[g][q] = _mm_load_ps(set.startCorners[q] + 4 * g);
    }
    for (int32_t r = first; r < level; ++r) {
        if (r > first && ((set.startLevels >> r) & 1u) != 0) {
            // Lanes that start on this level take their corners in.
            for (int g = 0; g < kGroups; ++g) {
                const __m128 starting = _mm_castsi128_ps(_mm_cmpeq_epi32(
                    _mm_load_si128(reinterpret_cast<const __m128i*>(set.start + 4 * g)), _mm_set1_epi32(r)));
                for (int q = 0; q < 4; ++q)
                    c[g][q] = Blend(starting, _mm_load_ps(set.startCorners[q] + 4 * g), c[g][q]);
            }
        }
        for (int g = 0; g < kGroups; ++g)
            StepLanes<kSloped>(c[g], inputs[r], 4 * g, octaveRecords[r]);
        for (int g = 0; g < kGroups; ++g) {
            for (int q = 0; q < 4; ++q)
                _mm_store_ps(set.corners[r + 1][q] + 4 * g, c[g][q]);
        }
    }
}

namespace {

// Whether each of eight lanes' quadrant lies on the upper x and z sides, one level's.
struct WideLaneLevel {
    __m256 upperX;
    __m256 upperZ;
};

// The bytes of a 256-byte table at count indexes (0 to 255, count a multiple of 8), as floats. The
// gathered words start up to three bytes before the table and end at each byte: the table must lie
// inside a larger object.
[[gnu::target("avx2")]] void GatherTableBytes(const uint8_t* table, const int32_t* index, float* bytes, int count)
{
    const int* words = reinterpret_cast<const int*>(table - 3);
    for (int i = 0; i < count; i += 8) {
        const __m256i at = _mm256_load_si256(reinterpret_cast<const __m256i*>(index + i));
        const __m256i found = _mm256_srli_epi32(_mm256_i32gather_epi32(words, at, 1), 24);
        _mm256_store_ps(bytes + i, _mm256_cvtepi32_ps(found));
    }
}

// GatherTableBytes by byte permutes: the table's four quarters in registers, sixteen indexes at a
// time, the top bit of each choosing the upper half.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void PermuteTableBytes(const uint8_t* table, const int32_t* index,
                                                                      float* bytes, int count)
{
    const __m512i quarter0 = _mm512_loadu_si512(table);
    const __m512i quarter1 = _mm512_loadu_si512(table + 64);
    const __m512i quarter2 = _mm512_loadu_si512(table + 128);
    const __m512i quarter3 = _mm512_loadu_si512(table + 192);
    for (int i = 0; i < count; i += 16) {
        const __mmask16 lanes = count - i >= 16 ? __mmask16(0xFFFF) : __mmask16(0x00FF);
        const __m512i at = _mm512_maskz_loadu_epi32(lanes, index + i);
        const __m512i low = _mm512_permutex2var_epi8(quarter0, at, quarter1);
        const __m512i high = _mm512_permutex2var_epi8(quarter2, at, quarter3);
        const __m512i found =
            _mm512_and_si512(_mm512_mask_blend_epi8(_mm512_movepi8_mask(at), low, high), _mm512_set1_epi32(255));
        _mm512_mask_storeu_ps(bytes + i, lanes, _mm512_maskz_cvtepi32_ps(lanes, found));
    }
}

// The table indexes of eight hashes: their bits shift to shift + 7.
[[gnu::target("avx2"), gnu::always_inline]] inline void StoreTableIndex(int32_t* index, __m256i terms, int shift)
{
    _mm256_store_si256(reinterpret_cast<__m256i*>(index),
                       _mm256_and_si256(_mm256_srli_epi32(terms, shift), _mm256_set1_epi32(255)));
}

void TableBytes(const uint8_t* table, const int32_t* index, float* bytes, int count)
{
    static const bool permutes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                 __builtin_cpu_supports("avx512vbmi");
    if (permutes)
        PermuteTableBytes(table, index, bytes, count);
    else
        GatherTableBytes(table, index, bytes, count);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256 BlendWide(__m256 mask, __m256 whenSet, __m256 otherwise)
{
    return _mm256_xor_ps(otherwise, _mm256_and_ps(mask, _mm256_xor_ps(whenSet, otherwise)));
}

// A midpoint as in StepLanes: m + r (base + |a - b| / 510 + slope m), m = (a + b) / 2.
template <bool kSloped>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 WideMidpoint(__m256 from, __m256 to, __m256 random,
                                                                      const ValueNoise::OctaveRecord& record)
{
    const __m256 m = _mm256_mul_ps(_mm256_add_ps(from, to), _mm256_set1_ps(0.5f));
    const __m256 span = _mm256_and_ps(_mm256_sub_ps(from, to), _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)));
    __m256 amplitude =
        _mm256_add_ps(_mm256_set1_ps(record.edgeBase), _mm256_mul_ps(_mm256_set1_ps(kEdgeSlopeWeight), span));
    if constexpr (kSloped)
        amplitude = _mm256_add_ps(amplitude, _mm256_mul_ps(_mm256_set1_ps(record.edgeSlope), m));
    return _mm256_add_ps(m, _mm256_mul_ps(random, amplitude));
}

// StepLanes over eight lanes: the same operations in the same order, lane by lane. The level's table
// bytes (centre, z edge, x edge) come as floats.
template <bool kSloped>
[[gnu::target("avx2"), gnu::always_inline]] inline void StepWideLanes(__m256 (&c)[4], const WideLaneLevel& in,
                                                                     const float (&bytes)[3][ValueNoise::kMaxLanes],
                                                                     const ValueNoise::OctaveRecord& record)
{
    const __m256 middle = _mm256_set1_ps(127.5f);
    const __m256 random[3] = {_mm256_sub_ps(_mm256_load_ps(bytes[0]), middle),
                              _mm256_sub_ps(_mm256_load_ps(bytes[1]), middle),
                              _mm256_sub_ps(_mm256_load_ps(bytes[2]), middle)};
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(c[0], c[1]), c[2]), c[3]);
    const __m256 spread = _mm256_add_ps(_mm256_and_ps(_mm256_sub_ps(c[0], c[2]), magnitude),
                                        _mm256_and_ps(_mm256_sub_ps(c[1], c[3]), magnitude));
    __m256 centreAmplitude = _mm256_add_ps(_mm256_set1_ps(record.centreBase),
                                           _mm256_mul_ps(_mm256_set1_ps(kCentreSlopeWeight), spread));
    if constexpr (kSloped)
        centreAmplitude = _mm256_add_ps(centreAmplitude, _mm256_mul_ps(_mm256_set1_ps(record.centreSlope), sum));
    const __m256 centre =
        _mm256_mul_ps(_mm256_add_ps(sum, _mm256_mul_ps(random[0], centreAmplitude)), _mm256_set1_ps(0.25f));
    const __m256 zMid = WideMidpoint<kSloped>(BlendWide(in.upperZ, c[2], c[0]), BlendWide(in.upperZ, c[3], c[1]),
                                              random[1], record);
    const __m256 xMid = WideMidpoint<kSloped>(BlendWide(in.upperX, c[1], c[3]), BlendWide(in.upperX, c[2], c[0]),
                                              random[2], record);
    const __m256 centreOrX = BlendWide(in.upperX, centre, xMid);
    const __m256 xOrCentre = BlendWide(in.upperX, xMid, centre);
    const __m256 next0 = BlendWide(in.upperZ, centreOrX, BlendWide(in.upperX, zMid, c[0]));
    const __m256 next1 = BlendWide(in.upperZ, xOrCentre, BlendWide(in.upperX, c[1], zMid));
    const __m256 next2 = BlendWide(in.upperZ, BlendWide(in.upperX, c[2], zMid), xOrCentre);
    const __m256 next3 = BlendWide(in.upperZ, BlendWide(in.upperX, zMid, c[3]), centreOrX);
    c[0] = next0;
    c[1] = next1;
    c[2] = next2;
    c[3] = next3;
}

// Rows become columns: element e of row r goes to element r of row e.
[[gnu::target("avx2"), gnu::always_inline]] inline void TransposeWide(__m256 (&rows)[8])
{
    __m256 low[4];
    __m256 high[4];
    for (int p = 0; p < 4; ++p) {
        low[p] = _mm256_unpacklo_ps(rows[2 * p], rows[2 * p + 1]);
        high[p] = _mm256_unpackhi_ps(rows[2 * p], rows[2 * p + 1]);
    }
    __m256 quads[8];
    for (int p = 0; p < 2; ++p) {
        quads[4 * p + 0] = _mm256_shuffle_ps(low[2 * p], low[2 * p + 1], _MM_SHUFFLE(1, 0, 1, 0));
        quads[4 * p + 1] = _mm256_shuffle_ps(low[2 * p], low[2 * p + 1], _MM_SHUFFLE(3, 2, 3, 2));
        quads[4 * p + 2] = _mm256_shuffle_ps(high[2 * p], high[2 * p + 1], _MM_SHUFFLE(1, 0, 1, 0));
        quads[4 * p + 3] = _mm256_shuffle_ps(high[2 * p], high[2 * p + 1], _MM_SHUFFLE(3, 2, 3, 2));
    }
    for (int e = 0; e < 4; ++e) {
        rows[e] = _mm256_permute2f128_ps(quads[e], quads[4 + e], 0x20);
        rows[4 + e] = _mm256_permute2f128_ps(quads[e], quads[4 + e], 0x31);
    }
}

} // namespace

// As WalkLanes<kSloped, 2>: every level's table indexes first, then their bytes all at once.
template <bool kSloped>
[[gnu::target("avx2")]] void ValueNoise::WalkWideLanes(LaneSet& set) const
{
    const int32_t first = set.first;
    WideLaneLevel inputs[kMaxOctaves];
    alignas(64) int32_t index[kMaxOctaves][3][kMaxLanes];
    alignas(64) float bytes[kMaxOctaves][3][kMaxLanes];
    const __m256i stepX = _mm256_set1_epi32(hashStepX);
    const __m256i stepZ = _mm256_set1_epi32(hashStepZ);
    const __m256i j = _mm256_load_si256(reinterpret_cast<const __m256i*>(set.j));
    const __m256i k = _mm256_load_si256(reinterpret_cast<const __m256i*>(set.k));
    for (int32_t r = first; r < level; ++r) {
        WideLaneLevel& in = inputs[r];
        const int32_t h = 1 << (level - r - 1);
        const __m256i half = _mm256_set1_epi32(h);
        const __m256i cellMask = _mm256_set1_epi32(-2 * h);
        const __m256i ownX = _mm256_and_si256(j, half);
        const __m256i ownZ = _mm256_and_si256(k, half);
        const __m256i cellX = _mm256_and_si256(j, cellMask);
        const __m256i cellZ = _mm256_and_si256(k, cellMask);
        const __m256i middleX = _mm256_mullo_epi16(_mm256_add_epi32(cellX, half), stepX);
        const __m256i middleZ = _mm256_mullo_epi16(_mm256_add_epi32(cellZ, half), stepZ);
        const __m256i sideX = _mm256_mullo_epi16(_mm256_add_epi32(cellX, _mm256_add_epi32(ownX, ownX)), stepX);
        const __m256i sideZ = _mm256_mullo_epi16(_mm256_add_epi32(cellZ, _mm256_add_epi32(ownZ, ownZ)), stepZ);
        StoreTableIndex(index[r][0], _mm256_add_epi32(middleX, middleZ), 8);
        StoreTableIndex(index[r][1], _mm256_add_epi32(middleX, sideZ), 8);
        StoreTableIndex(index[r][2], _mm256_add_epi32(sideX, middleZ), 8);
        in.upperX = _mm256_castsi256_ps(_mm256_cmpeq_epi32(ownX, half));
        in.upperZ = _mm256_castsi256_ps(_mm256_cmpeq_epi32(ownZ, half));
    }
    TableBytes(randomTable, index[first][0], bytes[first][0], (level - first) * 3 * kMaxLanes);
    __m256 c[4];
    for (int q = 0; q < 4; ++q)
        c[q] = _mm256_load_ps(set.startCorners[q]);
    const __m256i starts = _mm256_load_si256(reinterpret_cast<const __m256i*>(set.start));
    for (int32_t r = first; r < level; ++r) {
        if (r > first && ((set.startLevels >> r) & 1u) != 0) {
            const __m256 starting = _mm256_castsi256_ps(_mm256_cmpeq_epi32(starts, _mm256_set1_epi32(r)));
            for (int q = 0; q < 4; ++q)
                c[q] = BlendWide(starting, _mm256_load_ps(set.startCorners[q]), c[q]);
        }
        StepWideLanes<kSloped>(c, inputs[r], bytes[r], octaveRecords[r]);
        for (int q = 0; q < 4; ++q)
            _mm256_store_ps(set.corners[r + 1][q], c[q]);
    }
    // A lane in the last refined cell, which the corner cache has lost, starts on the fine level.
    if (((set.startLevels >> level) & 1u) != 0) {
        const __m256 starting = _mm256_castsi256_ps(_mm256_cmpeq_epi32(starts, _mm256_set1_epi32(level)));
        for (int q = 0; q < 4; ++q)
            c[q] = BlendWide(starting, _mm256_load_ps(set.startCorners[q]), c[q]);
    }
    // Every lane's form, as FormOf works it out, one lane's terms to a row.
    const __m256 size = _mm256_set1_ps(fineSize);
    const __m256 inverse = _mm256_set1_ps(invFineSize);
    const __m256 x0 = _mm256_mul_ps(_mm256_cvtepi32_ps(j), size);
    const __m256 z0 = _mm256_mul_ps(_mm256_cvtepi32_ps(k), size);
    const __m256 slopeX = _mm256_mul_ps(_mm256_sub_ps(c[1], c[0]), inverse);
    const __m256 slopeZ = _mm256_mul_ps(_mm256_sub_ps(c[3], c[0]), inverse);
    const __m256 twist = _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(_mm256_sub_ps(c[2], c[3]), inverse), slopeX), inverse);
    __m256 terms[8] = {x0, z0, _mm256_add_ps(x0, size), _mm256_add_ps(z0, size), c[0], slopeX, slopeZ, twist};
    TransposeWide(terms);
    for (int l = 0; l < kMaxLanes; ++l)
        _mm256_store_ps(set.forms[l], terms[l]);
    set.formed = true;
}

// The levels above the lane's start are shared with the kept path, which no walk writes.
void ValueNoise::KeepLanePath(const LaneSet& set, int l)
{
    const int32_t start = set.start[l];
    for (int q = 0; q < 4; ++q)
        octaveRecords[start].corners[q] = set.startCorners[q][l];
    for (int32_t r = start + 1; r <= level; ++r) {
        for (int q = 0; q < 4; ++q)
            octaveRecords[r].corners[q] = set.corners[r][q][l];
    }
    lastCellX = set.j[l];
    lastCellZ = set.k[l];
}

void ValueNoise::LatticeLanes(LaneSet& set, int lanes, uint32_t which) const
{
    if (WideLanes() && lanes == kMaxLanes) {
        LatticeWideLanes(set, which);
        return;
    }
    for (int l = 0; l < lanes; ++l) {
        if ((which >> l) & 1u) {
            float corners[4];
            LatticeCorners(set.j[l], set.k[l], corners);
            for (int q = 0; q < 4; ++q)
                set.startCorners[q][l] = corners[q];
        }
    }
}

// LatticeCorners of eight lanes, each corner's bytes found as the walk's are; lanes outside which
// keep their corners.
void ValueNoise::LatticeWideLanes(LaneSet& set, uint32_t which) const
{
    const __m256i x = _mm256_srai_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(set.j)), level);
    const __m256i z = _mm256_srai_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(set.k)), level);
    const __m256i h = _mm256_add_epi32(
        _mm256_mullo_epi32(_mm256_add_epi32(x, _mm256_set1_epi32(seed)), _mm256_set1_epi32(int(kLatticeStepX))),
        _mm256_mullo_epi32(z, _mm256_set1_epi32(int(kLatticeStepZ))));
    const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256 chosen =
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(int(which)), bits), bits));
    const uint32_t offsets[4] = {0, kLatticeStepX, kLatticeStepX + kLatticeStepZ, kLatticeStepZ};
    alignas(64) int32_t index[4][kMaxLanes];
    alignas(64) float bytes[4][kMaxLanes];
    for (int q = 0; q < 4; ++q) {
        const __m256i terms = _mm256_add_epi32(h, _mm256_set1_epi32(int(offsets[q])));
        StoreTableIndex(index[q], terms, 16);
    }
    TableBytes(randomTable, index[0], bytes[0], 4 * kMaxLanes);
    for (int q = 0; q < 4; ++q) {
        const __m256 corner = _mm256_mul_ps(_mm256_load_ps(bytes[q]), _mm256_set1_ps(kCornerScale));
        _mm256_store_ps(set.startCorners[q], _mm256_blendv_ps(_mm256_load_ps(set.startCorners[q]), corner, chosen));
    }
}

namespace {

// FloorLanes of eight values.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i FloorWideLanes(__m256 v)
{
    const __m256 limit = _mm256_set1_ps(static_cast<float>(kGridIndexLimit));
    const __m256 number = _mm256_and_ps(v, _mm256_cmp_ps(v, v, _CMP_ORD_Q));
    const __m256 held = _mm256_min_ps(_mm256_max_ps(number, _mm256_sub_ps(_mm256_setzero_ps(), limit)), limit);
    const __m256i truncated = _mm256_cvttps_epi32(held);
    return _mm256_add_epi32(truncated,
                            _mm256_castps_si256(_mm256_cmp_ps(held, _mm256_cvtepi32_ps(truncated), _CMP_LT_OQ)));
}

// The least of eight lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline int32_t LowestLane(__m256i v)
{
    __m128i m = _mm_min_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(m);
}

// The bits set in any of eight lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline uint32_t LaneUnion(__m256i v)
{
    __m128i m = _mm_or_si128(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    m = _mm_or_si128(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_or_si128(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(m));
}

} // namespace

// Scattered points seldom find their cells cached, so foreseeing what each finds costs more than
// walking every point's cell: a register's eight lanes are walked whatever their number. Each
// lane starts where the kept path as the query began leaves it; the points then take the steps
// of one by one in order, and a point that must be refined takes its own lane's form.
bool ValueNoise::SampleEveryCell(const float* x, const float* z, float* values, int n)
{
    // The unused lanes walk the first point's cell again; nothing reads them. The points are read
    // straight into registers: copied lane by lane first, the loads would wait for the copies.
    const __m256i used = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256 usedLanes = _mm256_castsi256_ps(used);
    const __m256 pointX = _mm256_blendv_ps(_mm256_set1_ps(x[0]), _mm256_maskload_ps(x, used), usedLanes);
    const __m256 pointZ = _mm256_blendv_ps(_mm256_set1_ps(z[0]), _mm256_maskload_ps(z, used), usedLanes);
    const __m256 scale = _mm256_set1_ps(cellScale);
    const __m256i j = FloorWideLanes(_mm256_mul_ps(pointX, scale));
    const __m256i k = FloorWideLanes(_mm256_mul_ps(pointZ, scale));
    const __m256i before = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6);
    const __m256i shared = _mm256_and_si256(_mm256_cmpeq_epi32(j, _mm256_permutevar8x32_epi32(j, before)),
                                            _mm256_cmpeq_epi32(k, _mm256_permutevar8x32_epi32(k, before)));
    const uint32_t inUse = (1u << n) - 1u;
    if ((static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(shared))) & inUse & ~1u) != 0)
        return false;

    LaneSet set;
    _mm256_store_si256(reinterpret_cast<__m256i*>(set.j), j);
    _mm256_store_si256(reinterpret_cast<__m256i*>(set.k), k);
    // The held slots, fetched while the cells are walked.
    size_t slots[kMaxLanes];
    if (heldCells) {
        for (int i = 0; i < n; ++i) {
            slots[i] = HeldSlot(set.j[i], set.k[i]);
            _mm_prefetch(reinterpret_cast<const char*>(&heldCells[slots[i]]), _MM_HINT_T0);
        }
    }
    // A lane shares the kept path down to the last level on which its cell and the kept one lie in
    // one cell: level - bit_width(differing), the bit width read from the difference as a float.
    // A lane that shares no level (the kept path unset included) starts from the lattice.
    const __m256i differing = _mm256_or_si256(_mm256_xor_si256(j, _mm256_set1_epi32(lastCellX)),
                                              _mm256_xor_si256(k, _mm256_set1_epi32(lastCellZ)));
    const __m256i lattice = _mm256_xor_si256(
        _mm256_cmpeq_epi32(_mm256_sra_epi32(differing, _mm_cvtsi32_si128(level)), _mm256_setzero_si256()),
        _mm256_set1_epi32(-1));
    const __m256i exponent = _mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(differing)), 23);
    const __m256i width = _mm256_max_epi32(_mm256_sub_epi32(exponent, _mm256_set1_epi32(126)), _mm256_setzero_si256());
    const __m256i start = _mm256_andnot_si256(lattice, _mm256_sub_epi32(_mm256_set1_epi32(level), width));
    _mm256_store_si256(reinterpret_cast<__m256i*>(set.start), start);
    set.first = LowestLane(start);
    set.startLevels = LaneUnion(_mm256_sllv_epi32(_mm256_set1_epi32(1), start));
    const uint32_t fromLattice = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(lattice)));
    for (uint32_t kept = ~fromLattice & 0xFFu; kept != 0; kept &= kept - 1) {
        const int l = std::countr_zero(kept);
        for (int q = 0; q < 4; ++q)
            set.startCorners[q][l] = octaveRecords[set.start[l]].corners[q];
    }
    if (fromLattice != 0)
        LatticeWideLanes(set, fromLattice);
    if (slopeTerms)
        WalkWideLanes<true>(set);
    else
        WalkWideLanes<false>(set);

    // The points in order, as one by one.
    int pathLane = -1;
    for (int i = 0; i < n; ++i) {
        if (!currentCell->Holds(x[i], z[i])) {
            const int32_t cellJ = set.j[i];
            const int32_t cellK = set.k[i];
            const int index = CornerIndex(cellJ, cellK);
            CornerEntry& entry = cornerCache[index];
            currentCell = &entry;
            currentIndex = index;
            if (!IsCell(entry, cellJ, cellK)) {
                const CornerEntry* held = heldCells ? &heldCells[slots[i]] : nullptr;
                if (held && IsCell(*held, cellJ, cellK)) {
                    entry = *held;
                } else {
                    entry.keyX = cellJ;
                    entry.keyZ = cellK;
                    FinishCellFormed(cellJ, cellK, set.forms[i]);
                    pathLane = i;
                }
            }
        }
        values[i] = currentCell->ValueAt(x[i], z[i]);
    }
    if (pathLane >= 0)
        KeepLanePath(set, pathLane);
    return true;
}
