/*
 * Runs the caches in front of the plant candidate test and keeps them on one thread. A lookup
 * inside the window reads the stored answer, after RefillCell has run the test if the cell held
 * another index; outside it the test is asked directly. UpdateWindow moves the window with the
 * camera and can refill entering cells ahead of use. Init must come before lookups, and
 * SetupWindow before Reset, which sizes the species cache by the detail flag.
 */
#include "worldgen/terrain/cA_VegetationField.h"

#include "engine/kernel/EngineCheck.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The species sides must be powers of two, because ChooseSpecies masks cell indices with side - 1.
// The values are positional, in the order of the struct's fields.
const VegetationKind cA_VegetationField::kTrees{true, 33.13f, true, 2048, 256, 32, 100, 25, 5.0f, 30.0f, 1.0f, 1.0f};
const VegetationKind cA_VegetationField::kBushes{false, 37.82f, false, 1024, 128, 32, 50, 25, 10.0f, 15.0f, 0.75f, 0.75f};

namespace {

// Clamps before the cast, as converting a float outside the integer's range is undefined; half the
// integer limits leaves room for window offsets.
int32_t FloorIndex(float v)
{
    const float f = std::floor(v);
    return f < -2.0e9f ? INT32_MIN / 2 : f > 2.0e9f ? INT32_MAX / 2 : static_cast<int32_t>(f);
}

} // namespace

void cA_VegetationField::Init(GenWorldContext& generationContext)
{
    context = &generationContext;
    placement.assign(static_cast<size_t>(kPlacementSide * kPlacementSide), PlacementEntry{});
}

void cA_VegetationField::SetupWindow(bool wideDetail)
{
    wide = wideDetail;
    const int32_t side = wide ? kind.windowWide : kind.windowNarrow;
    window.Allocate(side, side);
}

void cA_VegetationField::Reset()
{
    ++resets;
    speciesSide = wide ? kind.speciesSideWide : kind.speciesSideNarrow;
    speciesCells.assign(static_cast<size_t>(speciesSide) * static_cast<size_t>(speciesSide), SpeciesCell{});
    for (PlacementEntry& entry : placement) {
        entry.keyI = entry.keyJ = kEmptyPlacementKey;
        entry.results.clear();
    }
    if (window.HasCells()) {
        for (int32_t k = 0; k < window.width * window.height; ++k)
            window.cells[static_cast<size_t>(k)] = Floating2dCache::Cell{};
        // With no valid centre, the next UpdateWindow starts at the camera and, when eager, fills
        // the whole window.
        window.valid = false;
    }
    ReleaseThread();
}

void cA_VegetationField::Destroy()
{
    // Swapping with an empty vector gives the memory back, which clear would not. Init must run
    // again before the next lookup, since CandidateTest indexes placement directly.
    std::vector<SpeciesCell>().swap(speciesCells);
    std::vector<PlacementEntry>().swap(placement);
    window.Destroy();
}

const PreloadArray& cA_VegetationField::Species() const
{
    DecorPreloads& preloads = DecorPreloads::Instance();
    return kind.trees ? preloads.trees : preloads.bushes;
}

void cA_VegetationField::CheckThread()
{
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id expected{};
    // Claims the field if it has no owner; otherwise the exchange fails and writes the current
    // owner into expected, so the check below passes for the owner's own later calls.
    if (owner.compare_exchange_strong(expected, self))
        return;
    ENGINE_CHECK(expected == self, "a vegetation field used from a thread that does not drive its context");
}

VegetationCandidate cA_VegetationField::LookupCandidate(const Vec3f& p)
{
    CheckThread();
    const int32_t i = FloorIndex(p.x * kInverseLattice + 0.5f);
    const int32_t j = FloorIndex(p.z * kInverseLattice + 0.5f);
    if (!window.HasCells() || !window.StrictlyInside(i, j))
        return CandidateTest({kLattice * static_cast<float>(i), 0.0f, kLattice * static_cast<float>(j)});
    RefillCell(i, j);
    const Floating2dCache::Cell& cell = window.CellOf(i, j);
    VegetationCandidate answer;
    if (cell.species == 0)
        return answer;
    float n[4];
    Floating2dCache::UnpackNormal(cell.packedNormal, n);
    answer.position = {cell.position[0], cell.position[1], cell.position[2]};
    answer.normal = {n[0], n[1], n[2]};
    answer.normalW = n[3];
    answer.species = cell.species;
    answer.accepted = true;
    return answer;
}

void cA_VegetationField::RefillCell(int32_t i, int32_t j)
{
    Floating2dCache::Cell& cell = window.CellOf(i, j);
    if (cell.keyI == static_cast<int16_t>(i) && cell.keyJ == static_cast<int16_t>(j))
        return;
    ++windowRefills;
    // The keys are written before the verdict, so a rejected point is remembered as well and not
    // tested again; its species 0 tells readers to ignore the old position.
    cell.keyI = static_cast<int16_t>(i);
    cell.keyJ = static_cast<int16_t>(j);
    cell.latticeX = kLattice * static_cast<float>(i);
    cell.latticeZ = kLattice * static_cast<float>(j);
    const VegetationCandidate c = CandidateTest({cell.latticeX, 0.0f, cell.latticeZ});
    cell.species = c.accepted ? c.species : 0;
    if (!c.accepted)
        return;
    cell.position[0] = c.position.x;
    cell.position[1] = c.position.y;
    cell.position[2] = c.position.z;
    cell.packedNormal = Floating2dCache::PackNormal(c.normal.x, c.normal.y, c.normal.z, c.normalW);
}

void cA_VegetationField::UpdateWindow(float cameraX, float cameraZ, bool eager)
{
    CheckThread();
    ++windowUpdates;
    lastEager = eager;
    if (!window.HasCells())
        return;
    Floating2dCache& w = window;
    float cx = w.valid ? w.lastCentreX : cameraX;
    float cz = w.valid ? w.lastCentreZ : cameraZ;
    // The centre trails the camera and moves only when the camera leaves the dead zone: with
    // centre 100, zone 10 and camera 115 it moves to 105.
    cx = std::clamp(cx, cameraX - w.deadZoneX, cameraX + w.deadZoneX);
    cz = std::clamp(cz, cameraZ - w.deadZoneZ, cameraZ + w.deadZoneZ);
    const float fx = cx * w.inverseX;
    const float fz = cz * w.inverseZ;
    const int32_t k = FloorIndex(fx);
    const int32_t o = FloorIndex(fz);
    // The fraction of the cell crossed becomes a cursor along the entering column: a quarter of
    // the way with height 100 gives a = 25.
    const auto a = static_cast<int32_t>((fx - static_cast<float>(k)) * static_cast<float>(w.height));
    const auto b = static_cast<int32_t>((fz - static_cast<float>(o)) * static_cast<float>(w.width));
    if (w.valid && (std::abs(k - w.lastK) > w.width || std::abs(o - w.lastO) > w.height))
        w.valid = false;
    w.lastK = k;
    w.lastO = o;
    // The origin must move before the refreshes below, which clamp and number cells against the
    // new window, while w.column and w.row still hold the previous cursors.
    w.originI = k - w.width / 2;
    w.originJ = o - w.height / 2;
    w.farI = w.originI + w.width - 1;
    w.farJ = w.originJ + w.height - 1;
    const Floating2dCache::Segment column{w.originI, w.originJ + a, w.farI, w.originJ + a};
    const Floating2dCache::Segment row{w.originI + b, w.originJ, w.originI + b, w.farJ};
    if (!w.valid) {
        if (eager) {
            for (int32_t j = w.originJ; j <= w.farJ; ++j)
                for (int32_t i = w.originI; i <= w.farI; ++i)
                    RefillCell(i, j);
        }
        // Without eager the window counts as valid while still unfilled; LookupCandidate fills its
        // cells on demand.
        w.valid = true;
    } else if (eager) {
        RefreshColumnOrder(w.column, column);
        RefreshRowOrder(w.row, row);
    }
    w.column = column;
    w.row = row;
    w.lastCentreX = cx;
    w.lastCentreZ = cz;
}

// The column order numbers cell (i, j) (i - origin i) H + (j mod H); the row order (i mod W) +
// W (j - origin j). Refilling the indices between the previous cursor and the new one spreads
// the refill of an entering column or row over the frames as the camera crosses its cell.
void cA_VegetationField::RefreshColumnOrder(const Floating2dCache::Segment& previous,
                                            const Floating2dCache::Segment& next)
{
    Floating2dCache& w = window;
    const auto index = [&](int32_t i, int32_t j) {
        i = std::clamp(i, w.originI, w.farI);
        j = std::clamp(j, w.originJ, w.farJ);
        return (i - w.originI) * w.height + Floating2dCache::Mod(j, w.height);
    };
    const auto refill = [&](int32_t n) {
        const int32_t i = w.originI + n / w.height;
        const int32_t residue = n % w.height;
        // Finds the one j in the window with this residue: with height 100, originJ -30 and
        // residue 80, Mod(110, 100) is 10 and j is -20.
        const int32_t j = w.originJ + Floating2dCache::Mod(residue - w.originJ, w.height);
        RefillCell(i, j);
    };
    const int32_t oldStart = index(previous.startI, previous.startJ);
    const int32_t oldEnd = index(previous.endI, previous.endJ);
    // A start that moved down uncovers cells before the old one, an end that moved up cells after
    // it; movement the other way refills nothing.
    for (int32_t n = oldStart - 1; n >= index(next.startI, next.startJ); --n)
        refill(n);
    for (int32_t n = oldEnd + 1; n <= index(next.endI, next.endJ); ++n)
        refill(n);
}

// The same walk with i and j exchanged, for camera movement along z.
void cA_VegetationField::RefreshRowOrder(const Floating2dCache::Segment& previous, const Floating2dCache::Segment& next)
{
    Floating2dCache& w = window;
    const auto index = [&](int32_t i, int32_t j) {
        i = std::clamp(i, w.originI, w.farI);
        j = std::clamp(j, w.originJ, w.farJ);
        return Floating2dCache::Mod(i, w.width) + w.width * (j - w.originJ);
    };
    const auto refill = [&](int32_t n) {
        const int32_t j = w.originJ + n / w.width;
        const int32_t residue = n % w.width;
        const int32_t i = w.originI + Floating2dCache::Mod(residue - w.originI, w.width);
        RefillCell(i, j);
    };
    const int32_t oldStart = index(previous.startI, previous.startJ);
    const int32_t oldEnd = index(previous.endI, previous.endJ);
    for (int32_t n = oldStart - 1; n >= index(next.startI, next.startJ); --n)
        refill(n);
    for (int32_t n = oldEnd + 1; n <= index(next.endI, next.endJ); ++n)
        refill(n);
}
