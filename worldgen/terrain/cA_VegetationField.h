#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/DecorPreload.h"
#include "worldgen/terrain/Floating2dCache.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class GenWorldContext;

/// What a lookup answers for a lattice point: the plant's final position (terrain height in y),
/// the terrain normal there and its 1-based species; species 0 and accepted false where no
/// plant stands.
struct VegetationCandidate {
    Vec3f position;
    Vec3f normal{0.0f, 1.0f, 0.0f};
    float normalW = 1.0f;
    uint16_t species = 0;
    bool accepted = false;
};

/// The constants that tell trees and bushes apart.
struct VegetationKind {
    bool trees;
    float jitterOffset;
    /// Trees pass the forest density first; bushes leave it to their species' ranges.
    bool densityTest;
    int32_t maxPlantsPerObject;
    int32_t speciesSideWide;
    int32_t speciesSideNarrow;
    int32_t windowWide;
    int32_t windowNarrow;
    float trunkHeight;
    float occlusionRadius;
    float occlusionStrength;
    float occlusionReach;
};

/// The placement state of one plant kind in a generation context: every plant is recomputed from
/// its lattice point (20-unit lattice), the context's random table and the ground queries; three
/// caches only save recomputation (the window around the camera, a 16 x 16 placement cache of
/// candidate results and a species cell cache). Answers the trunk and shade queries.
/// Thread: a field belongs to the thread that drives its context; the first use claims it, Reset
/// or ReleaseThread gives it up, and a use from another thread stops the program (the caches
/// have no lock).
class cA_VegetationField {
public:
    static constexpr float kLattice = 20.0f;
    static constexpr float kInverseLattice = 0.05f;
    static constexpr int32_t kPlacementSide = 16;
    /// A placement cache entry holds at most this many results; a full one replaces its newest.
    static constexpr size_t kPlacementResults = 251;
    static constexpr int32_t kEmptyPlacementKey = -10000000;
    static constexpr float kPredicateRadius = 5.0f;
    static constexpr float kLeastNormalY = 0.866f;
    static constexpr float kHighestSite = 3000.0f;
    static constexpr float kMaxTrunkRadius = 2.0f;

    static const VegetationKind kTrees;
    static const VegetationKind kBushes;

    explicit cA_VegetationField(const VegetationKind& kind) : kind(kind) {}
    cA_VegetationField(const cA_VegetationField&) = delete;
    cA_VegetationField& operator=(const cA_VegetationField&) = delete;

    /// Binds the context and empties the placement cache.
    void Init(GenWorldContext& context);
    /// Allocates the window by the context's detail flag (wide: 100 x 100 trees, 50 x 50 bushes).
    void SetupWindow(bool wide);
    /// A world starts or restarts: a fresh species cell cache, the placement cache emptied, the
    /// window stale; the field's thread is given up.
    void Reset();
    void Destroy();
    /// Moves the window's centre to the camera; with eager, refills the cells that entered it.
    void UpdateWindow(float cameraX, float cameraZ, bool eager);
    /// The candidate of lattice point p (x and z multiples of 20).
    VegetationCandidate LookupCandidate(const Vec3f& p);
    /// The plant trunk nearest the sphere (centre, r): contact point on the trunk (the trunk top,
    /// or at the centre's height below it), trunk radius (at most 2). False when none is within
    /// r + 2. Species flagged as not blocking or unusable are skipped.
    bool FindNearestTrunk(const Vec3f& centre, float r, Vec3f& contact, float& trunkRadius);
    /// The shade factor at p: factor darkened by each plant within radius + 20.
    float OcclusionAt(const Vec3f& p, float factor, float radius, float strength, float reach);
    /// Occlusion with the kind's own radius, strength and reach.
    float OcclusionAt(const Vec3f& p, float factor)
    {
        return OcclusionAt(p, factor, kind.occlusionRadius, kind.occlusionStrength, kind.occlusionReach);
    }
    /// The field's thread may change (the generation thread ended): the next user claims it.
    void ReleaseThread() { owner.store(std::thread::id()); }

    /// The kind's species table (the process-wide preloads).
    const PreloadArray& Species() const;
    const VegetationKind& Kind() const { return kind; }
    GenWorldContext* Context() const { return context; }
    Floating2dCache& Window() { return window; }
    /// Window cells refilled since Init, and candidate tests run (tests and benchmarks).
    uint64_t WindowRefills() const { return windowRefills; }
    uint64_t CandidateTests() const { return candidateTests; }
    int32_t Resets() const { return resets; }
    int32_t WindowUpdates() const { return windowUpdates; }
    bool LastEager() const { return lastEager; }

    /// The site test at q (terrain normal n): writes the terrain height into q.y.
    bool SiteAccepts(Vec3f& q, const Vec3f& n);
    /// The 1-based species chosen for q's 20-unit cell (0: none), memoised per cell.
    uint16_t ChooseSpecies(const Vec3f& q);

private:
    struct PlacementResult {
        float position[4];
        float latticeX, latticeZ;
        uint16_t species;
        float normalX, normalZ;
        bool accepted;
    };
    struct PlacementEntry {
        int32_t keyI = kEmptyPlacementKey;
        int32_t keyJ = kEmptyPlacementKey;
        std::vector<PlacementResult> results;
    };
    struct SpeciesCell {
        int16_t keyX = Floating2dCache::kEmptyKey;
        int16_t keyZ = Floating2dCache::kEmptyKey;
        uint16_t species = 0;
    };

    void CheckThread();
    VegetationCandidate CandidateTest(const Vec3f& p);
    VegetationCandidate Answer(const PlacementResult& result) const;
    void RefillCell(int32_t i, int32_t j);
    void RefreshColumnOrder(const Floating2dCache::Segment& previous, const Floating2dCache::Segment& next);
    void RefreshRowOrder(const Floating2dCache::Segment& previous, const Floating2dCache::Segment& next);
    float SpeciesScale(const VegetationCandidate& plant) const;

    const VegetationKind& kind;
    GenWorldContext* context = nullptr;
    int32_t speciesSide = 0;
    std::vector<SpeciesCell> speciesCells;
    std::vector<PlacementEntry> placement;
    Floating2dCache window;
    std::atomic<std::thread::id> owner{};
    uint64_t windowRefills = 0;
    uint64_t candidateTests = 0;
    int32_t resets = 0;
    int32_t windowUpdates = 0;
    bool lastEager = false;
    bool wide = true;
    bool predicateMissingLogged = false;
};

/// The predicate the game module installs in both generation contexts: whether a plant or decor
/// mesh may stand in the sphere (x, y, z, radius).
using DecorPlacementPredicate = bool (*)(float x, float y, float z, float radius);
