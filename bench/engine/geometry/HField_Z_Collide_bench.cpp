/*
 * Measures single segment casts against a generated height field. The setup points the engine's
 * globals at local matrix buffers and a local class manager, makes the field through that manager
 * and fills its one patch with sampled heights. Each timed iteration then casts from another
 * place, with the hit record cleared first. The teardown removes the field and the patch cache
 * before clearing the globals, since these point at locals.
 */
#include "engine/geometry/HField_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Segment.h"
#include "engine/physics/HeightFieldCache_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/MoveHit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

BaseObject_Z* ConstructHFieldForBench() { return new HField_Z(); }

} // namespace

/// Segment casts per second against a height field of 64 x 64 cells (subdivision 3, rolling
/// hills), each a short slanted cast down at a point that walks the field; cells come and go
/// through the 100-entry patch-geometry cache.
static void BM_HFieldSegmentCasts64x64(benchmark::State& state)
{
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    gData.matrixBuffer1 = &nodeMatrices;
    gData.matrixBuffer2 = &frameMatrices;
    ClassManager_Z classes;
    classes.Init();
    gData.classManager = &classes;
    // Must come before NewNamedObject, which asks for the class by this name.
    classes.RegisterClass(nullptr, "HField_Z", &ConstructHFieldForBench);
    auto* field =
        dynamic_cast<HField_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("HField_Z"), NameKeyOf("FIELD"))));
    HFieldPatch& patch = field->patches.emplace_back();
    patch.cellSize = 4.0f;
    patch.Resize(64, 64);
    for (int z = 0; z < 64; ++z)
        for (int x = 0; x < 64; ++x) {
            std::vector<float> samples;
            // A cell has 9 × 9 samples for 8 × 8 steps, its edges included. Sample i = 8 of cell x
            // and i = 0 of cell x + 1 both evaluate at x * 8 + 8, so neighbours meet without a
            // gap. x varies fastest.
            for (int j = 0; j < 9; ++j)
                for (int i = 0; i < 9; ++i)
                    samples.push_back(2.0f * std::sin(0.1f * static_cast<float>(x * 8 + i)) *
                                      std::cos(0.1f * static_cast<float>(z * 8 + j)));
            patch.SetCellHeights(x, z, std::move(samples));
        }
    {
        // The inner block ends the node's life while the matrix buffers are still set in gData.
        Node_Z node;
        node.SetWorldMatrix(Mat4x4::Identity());
        MoveHit hit;
        SeadHitReport report;
        report.nearest = &hit;
        int step = 0;
        for (auto _ : state) {
            // 37 and 53 share no factor with 250, so x and z each take all 250 values before the
            // walk repeats. Step 7, for example, starts at (9, 121), since 259 and 371 are reduced
            // by 250.
            const float x = static_cast<float>(step * 37 % 250);
            const float z = static_cast<float>(step * 53 % 250);
            ++step;
            Segment cast;
            cast.origin = Vec3f(x, 10.0f, z);
            // Already of unit length (0.36 + 0.64 = 1). Over 20 units the cast moves 12 along x
            // and drops 16, from y = 10 to -6, through the whole ±2 range of the sampled heights.
            cast.direction = Vec3f(0.6f, -0.8f, 0.0f);
            cast.length = 20.0f;
            hit.Reset();
            benchmark::DoNotOptimize(field->Collide(ObjectTestArgs{&node, nullptr, &cast, &report, {0, 0, 0, 0}}));
        }
    }
    state.SetItemsProcessed(state.iterations());
    classes.Delete(field->GetHandle(), false);
    // This function never sets the cache pointer itself; delete accepts null, so the line also
    // holds if no cache was made.
    delete gData.heightFieldCache;
    gData.heightFieldCache = nullptr;
    gData.classManager = nullptr;
    gData.matrixBuffer1 = nullptr;
    gData.matrixBuffer2 = nullptr;
}
BENCHMARK(BM_HFieldSegmentCasts64x64);
