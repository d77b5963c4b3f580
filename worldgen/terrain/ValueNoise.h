#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/GridIndex.h"

#include <cstdint>
#include <memory>

/// Multi-octave value noise over the world plane (x, z): random values on a coarse square lattice
/// of cell size b (the wavelength), refined by n levels of midpoint displacement down to a fine
/// cell of size b / 2^n, and interpolated bilinearly inside the fine cell. Refinement is lazy: a
/// query computes only the midpoints on the path from its coarse cell down to its fine cell, keeps
/// that path, and keeps finished fine cells in a 64-entry corner cache indexed by (J + 8 K) & 63,
/// so values never depend on the order of queries. A generator may also hold finished cells in a
/// larger hashed table behind the corner cache (HoldFinishedCells): a camera's ground comes back to
/// cells that the corner cache's index has mapped onto one entry, and those are then copied back
/// rather than refined again.
///
/// Set up once by its owner, which keeps the random byte table it copies; from Setup until it is
/// destroyed or released the generator sits in the process-wide ValueNoiseRegistry. One thread at a
/// time: every query writes the caches. Neither copyable nor movable (the registry points at it).
class ValueNoise {
public:
    static constexpr int32_t kMaxOctaves = 12;
    static constexpr int kCornerEntries = 64;
    static constexpr int kHeldEntries = 512;
    static constexpr int kOctaveRecords = kMaxOctaves + 1;
    static constexpr int32_t kNoCell = INT32_MIN;
    /// The most points one lanes query walks side by side (two registers of four).
    static constexpr int kMaxLanes = 8;

    /// One finished fine cell: value = ((x - x0) twist + slopeZ)(z - z0) + (x - x0) slopeX + cellValue.
    struct CornerEntry {
        int32_t keyX = kNoCell;
        int32_t keyZ = kNoCell;
        int32_t levelTag = -1;   ///< the level it was filled under; -1 when empty
        float x0 = kNoBound;
        float z0 = kNoBound;
        float x1 = kNoBound;
        float z1 = kNoBound;
        float cellValue = 0.0f;
        float slopeX = 0.0f;
        float slopeZ = 0.0f;
        float twist = 0.0f;

        /// Whether (x, z) lies in the cell's bounds, both ends inclusive. The four tests are taken
        /// together: for scattered points each alone is a coin toss the processor cannot foresee.
        bool Holds(float x, float z) const
        {
            return static_cast<bool>(static_cast<int>(x >= x0) & static_cast<int>(x <= x1) &
                                     static_cast<int>(z >= z0) & static_cast<int>(z <= z1));
        }
        /// The cell's bilinear form at (x, z).
        float ValueAt(float x, float z) const
        {
            const float dx = x - x0;
            return (dx * twist + slopeZ) * (z - z0) + (dx * slopeX + cellValue);
        }
    };

    /// The refinement state of one level on the kept path.
    struct OctaveRecord {
        float corners[4] = {};    ///< (x0, z0), (x1, z0), (x1, z1), (x0, z1)
        float edgeSlope = 0.0f;   ///< amplitude terms of the edge midpoints
        float edgeBase = 0.0f;
        float centreSlope = 0.0f; ///< amplitude terms of the centre
        float centreBase = 0.0f;
        float size = 0.0f;        ///< cell size of this level in world units
        float invSize = 0.0f;
        /// The amplitude terms by displacement, centre and two edges (the fourth unused): a
        /// level's three displacements are computed side by side.
        float laneBase[4] = {};
        float laneSlope[4] = {};
    };

    ValueNoise() = default;
    ~ValueNoise();
    ValueNoise(const ValueNoise&) = delete;
    ValueNoise& operator=(const ValueNoise&) = delete;

    /// Sets up n octaves of wavelength b from seed c, with a displacement amplitude that grows from
    /// low (d) at mean 0 to high (e) at mean 1, times gain (f). randomTable is the owner's 256-byte
    /// table (null: no owner, all zero). False, with one log line and the generator unchanged, for
    /// n outside 0..12, a wavelength that is not finite and positive, a seed whose scaled value
    /// leaves the 32-bit range, non-finite amplitudes, or a full registry.
    bool Setup(const uint8_t* randomTable, int32_t octaves, float wavelength, float seed, float low, float high,
               float gain);

    /// Leaves the registry (freeing it when this was its last generator); the generator then
    /// samples 0 until the next Setup.
    void Release();

    /// Empties the corner cache (and the held cells) and forgets the kept path; values stay the same.
    void ResetCache();

    /// From now on finished cells are also held in a table of kHeldEntries (kept across Setup and
    /// Release); values stay the same.
    void HoldFinishedCells();

    /// The field at (x, z); a generator that is not set up gives 0.
    float Sample(const Vec3f& point) { return Sample(point.x, point.z); }
    float Sample(float x, float, float z, float) { return Sample(x, z); }
    float Sample(float x, float z)
    {
        const CornerEntry* cell = currentCell;
        if (!cell->Holds(x, z))
            cell = &SelectCell(x, z);
        return cell->ValueAt(x, z);
    }

    /// The fields of two generators, a at (ax, az) and b at (bx, bz): the values of two Sample
    /// calls. A refinement is a chain of steps each waiting for the last; the two generators'
    /// chains are walked level by level side by side, so that the processor overlaps them.
    static void SamplePair(ValueNoise& a, float ax, float az, float& va, ValueNoise& b, float bx, float bz,
                           float& vb);

    /// One generator's query in a group: the generator, the point, and the value once answered.
    struct GroupQuery {
        ValueNoise* noise = nullptr;
        float x = 0.0f;
        float z = 0.0f;
        float value = 0.0f;
    };

    /// The fields of N generators (2 to 4), each at its own point: the values of N Sample calls.
    /// As in SamplePair, the generators' refinements are walked level by level side by side; the
    /// longest then sets the pace, rather than the sum of them all. (A generator asked twice
    /// answers its queries one after the other.)
    template <int N>
    static void SampleGroup(GroupQuery (&queries)[N]);

    /// The field at n points, values[i] that of Sample(x[i], z[i]) with the points asked in order,
    /// which leave the same entries behind. The cells the points must refine are walked side by
    /// side, one to a lane (four to a register, or eight where the processor has AVX2), each from
    /// its own level of the kept path or from the lattice; a cell that several points share is
    /// walked once, and a point in the last point's cell stays on the one-point path. The kept
    /// path is left as the last refined cell's.
    void SampleLanes(const float* x, const float* z, float* values, int n);

    /// Makes the fine cell of (x, z) current (probe, refine, fill) without the bounds test.
    const CornerEntry& SelectCell(float x, float z);

    /// Fills the corners of record 0 for the coarse cell holding fine cell (j, k).
    void FetchCellCorners(int32_t j, int32_t k);

    /// Refines the kept path from record r down to the fine record for fine cell (j, k).
    void RefineFrom(int32_t r, int32_t j, int32_t k);

    /// One midpoint displacement: (T[H(ix, iz)] - 127.5)(diff / 510 + m w + base).
    float Displacement(int32_t ix, float m, int32_t iz, float diff, float w, float base) const;

    uint8_t TableByte(int i) const { return randomTable[i & 255]; }

    int32_t Octaves() const { return octaveCount; }
    float Wavelength() const { return wavelength; }
    float FineSize() const { return fineSize; }
    int32_t Seed() const { return seed; }
    uint16_t RegistryIndex() const { return registryIndex; }
    int32_t HashStepX() const { return hashStepX; }
    int32_t HashStepZ() const { return hashStepZ; }
    const OctaveRecord& Record(int k) const { return octaveRecords[k]; }
    const CornerEntry& CurrentCell() const { return *currentCell; }
    const CornerEntry& CacheEntry(int index) const { return cornerCache[index]; }
    /// Held cell i, or null unless the generator holds finished cells.
    const CornerEntry* HeldEntry(int i) const { return heldCells ? &heldCells[i] : nullptr; }
    int CurrentIndex() const { return currentIndex; }

private:
    static constexpr float kNoBound = -100000000.0f;

    /// A fine cell (j, k) that a query must still refine from record start, then fill.
    struct PendingCell {
        int32_t j = 0;
        int32_t k = 0;
        int32_t start = 0;
    };

    /// A refinement under way: the record it refines next (whose corners the level above passed
    /// down), the record that ends it (the fine one), that level's half cell h in fine cells and the
    /// fine cell (j, k) it refines to.
    struct PathWalk {
        int32_t index = 0;
        int32_t end = 0;
        int32_t h = 0;
        int32_t j = 0;
        int32_t k = 0;

        int32_t StepsLeft() const { return end - index; }
    };

    /// The cells a lanes query refines and their walks (defined where it is used).
    struct LaneSet;
    /// SampleLanes for at most kMaxLanes points.
    void SampleLaneBlock(const float* x, const float* z, float* values, int n);
    /// Makes the cell of (x, z) current when it is cached or held, as ProbeCell; false, with
    /// nothing changed, when it must be refined.
    bool ServeFinished(float x, float z);
    /// SampleLaneBlock for scattered points, when no point lies in the cell of the point before it:
    /// every point's cell is walked, one to a lane, and the points are then finished in order as
    /// one by one, each from its own lane where it must be refined. False, with nothing changed,
    /// when two points in a row share a cell (the processor must have AVX2).
    [[gnu::target("avx2")]] bool SampleEveryCell(const float* x, const float* z, float* values, int n);
    /// Foresees what each point asked in order finds, and collects the cells they refine, each
    /// with the level its walk starts at.
    void PlanLanes(const float* x, const float* z, int n, LaneSet& set) const;
    /// Walks the set's cells side by side from their start levels to the fine level.
    template <bool kSloped, int kGroups>
    void WalkLanes(LaneSet& set) const;
    /// WalkLanes for eight lanes in one register (the processor must have AVX2).
    template <bool kSloped>
    [[gnu::target("avx2")]] void WalkWideLanes(LaneSet& set) const;
    /// Writes lane l's path into the octave records, which then become that of its cell.
    void KeepLanePath(const LaneSet& set, int l);
    /// The lattice corners of the set's lanes in which (bit l for lane l), as LatticeCorners, for the
    /// first lanes of the set.
    void LatticeLanes(LaneSet& set, int lanes, uint32_t which) const;
    /// LatticeLanes for all kMaxLanes lanes (the processor must have AVX2).
    [[gnu::target("avx2")]] void LatticeWideLanes(LaneSet& set, uint32_t which) const;
    /// The four lattice corners of the coarse cell holding fine cell (j, k).
    void LatticeCorners(int32_t j, int32_t k, float (&corners)[4]) const;
    /// SelectCell up to the refinement: the entry when the cell is cached or held (or the
    /// generator is not set up); otherwise null, with what remains in pending and the entry keyed.
    const CornerEntry* ProbeCell(float x, float z, PendingCell& pending);
    /// Fills the current entry (and the held cell) once the pending cell is refined.
    const CornerEntry& FinishCell(const PendingCell& pending);
    /// FinishCell from a lane's finished form (x0 to twist) rather than from corners.
    void FinishCellFormed(int32_t j, int32_t k, const float* form);
    /// FinishCell from the fine corners c rather than the fine record's.
    const CornerEntry& FinishCellFrom(const PendingCell& pending, const float* c);
    /// A refinement under way, its corners in a register (defined where it is used).
    struct WalkState;
    /// Starts refining the kept path from record r (whose corners the level above passed down, or
    /// the lattice gave) down to the fine record for fine cell (j, k).
    WalkState BeginWalk(int32_t r, int32_t j, int32_t k) const;
    /// Refines one level of walk: its centre and the two midpoints that the quadrant of (j, k)
    /// touches, which give the next record's corners.
    void StepWalk(WalkState& walk);
    /// StepWalk with or without the slope terms.
    template <bool kSloped>
    void StepLevel(WalkState& walk);

    uint32_t Hash(int32_t px, int32_t pz) const;
    /// The table index of a midpoint from its hash terms px hashStepX + pz hashStepZ.
    static uint32_t HashOf(uint32_t terms);
    /// Fine cell (j, k)'s form from its fine corners c, tagged with the level (its keys unset).
    CornerEntry FormOf(int32_t j, int32_t k, const float* c) const;
    /// Writes form's tag, bounds and terms into entry, keeping its keys.
    static void StoreForm(CornerEntry& entry, const CornerEntry& form);
    /// The corner-cache entry of fine cell (j, k).
    static int CornerIndex(int32_t j, int32_t k)
    {
        return static_cast<int>((static_cast<uint32_t>(j) + 8u * static_cast<uint32_t>(k)) & 63u);
    }
    /// Whether entry holds fine cell (j, k) finished at the current level.
    bool IsCell(const CornerEntry& entry, int32_t j, int32_t k) const
    {
        return entry.levelTag == level && entry.keyX == j && entry.keyZ == k;
    }
    static size_t HeldSlot(int32_t j, int32_t k)
    {
        const uint32_t h = static_cast<uint32_t>(j) * 0x9E3779B1u ^ static_cast<uint32_t>(k) * 0x85EBCA77u;
        return (h ^ (h >> 15)) & (kHeldEntries - 1);
    }

    /// What an unset generator answers: a cell with a zero form.
    static const CornerEntry kZeroCell;

    const CornerEntry* currentCell = &kZeroCell;
    int currentIndex = 0;
    CornerEntry cornerCache[kCornerEntries];
    std::unique_ptr<CornerEntry[]> heldCells; ///< null unless HoldFinishedCells was called
    float cellScale = 0.0f;
    int32_t lastCellX = kNoCell;
    int32_t lastCellZ = kNoCell;
    int32_t level = -1;
    int32_t seed = 0;
    float wavelength = 0.0f;
    float fineSize = 0.0f;
    float invFineSize = 0.0f;
    int32_t hashStepX = 0;
    int32_t hashStepZ = 0;
    int32_t octaveCount = 0;
    bool slopeTerms = true;   ///< false when every slope term is a zero that may be left out
    uint16_t registryIndex = 0;
    OctaveRecord octaveRecords[kOctaveRecords];
    uint8_t randomTable[256] = {};
};
