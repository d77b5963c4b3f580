/*
 * Times the recomputation of world matrices over bone trees linked by hand, without a skeleton
 * file. The matrix pool goes into gData before the blocks are allocated, and the timed loop then
 * walks each tree from its first bone.
 */
#include "engine/anim/BoneNode_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kBenchSkeletons = 100;
constexpr int kBenchBones = 60;

// A spine of 12 bones, each carrying a chain of 4: the shape of a creature with limbs.
void LinkBenchSkeleton(BoneBlock& block)
{
    BoneNode_Z* bones = block.Bones();
    for (int i = 1; i < kBenchBones; ++i) {
        BoneNode_Z& bone = bones[i];
        // Multiples of 5 hang from the bone five before, the others from the one just before: bone
        // 10 goes under 5, bone 7 under 6. A parent's index is thus lower than its child's.
        BoneNode_Z& parent = (i % 5 == 0 || i < 5) ? bones[i < 5 ? i - 1 : i - 5] : bones[i - 1];
        bone.parent = &parent;
        // The new child goes to the head of the list, so bone 0 ends with 5 first and 1 after it.
        bone.nextSibling = parent.firstChild;
        if (parent.firstChild)
            parent.firstChild->prevSibling = &bone;
        parent.firstChild = &bone;
        bone.localPosition = {0.0f, 0.1f * static_cast<float>(i % 7), 0.2f};
        bone.localRotation = Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.01f * static_cast<float>(i));
    }
}

} // namespace

// The per-frame bone update of a crowd: every bone of 100 skeletons of 60 bones recomputed.
static void BM_UpdateWorldTree(benchmark::State& state)
{
    Mat4x4Buffer_Z pool;
    gData.matrixBuffer1 = &pool;
    std::vector<std::unique_ptr<BoneBlock>> skeletons;
    for (int s = 0; s < kBenchSkeletons; ++s) {
        auto block = std::make_unique<BoneBlock>();
        if (!block->Allocate(kBenchBones)) {
            state.SkipWithError("matrix pool full");
            return;
        }
        LinkBenchSkeleton(*block);
        skeletons.push_back(std::move(block));
    }
    for (auto _ : state)
        for (auto& block : skeletons)
            BoneNode_Z::UpdateWorldTree(*block->Bones(), false);
    state.SetItemsProcessed(state.iterations() * kBenchSkeletons * kBenchBones);
    // The blocks go while the pool is still in its slot.
    skeletons.clear();
    gData.matrixBuffer1 = nullptr;
}
BENCHMARK(BM_UpdateWorldTree);
