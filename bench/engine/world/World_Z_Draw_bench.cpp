#include "engine/world/World_Z.h"

#include "bench/engine/world/WorldBenchScene.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/VisibleList.h"

#include <benchmark/benchmark.h>


namespace {

// An object that is drawn through its own draw slot, which does nothing: the pass is measured.
class PlainDrawn : public NodeObject_Z {
public:
    PlainDrawn()
    {
        flags |= 0x20;
        bounds[3] = 1.0f;
    }
};

// One visibility and draw pass of a world over a full frame list of 4,096 entries: a camera at
// the centre of a 64 x 64 field of objects, so that about a third are in view and the rest are
// told their level out of view.
void BM_VisibilityPass(benchmark::State& state)
{
    WorldBenchScene scene;
    scene.Register<PlainDrawn>("PlainDrawn");
    auto* world = scene.Make<World_Z>("World_Z");
    world->viewCount = 1;
    DrawContext context = scene.LookFrom({0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 100.0f}, 1000.0f);
    VisibleList& list = VisibleList::Frame();
    list.Clear();
    for (int i = 0; i < VisibleList::kCapacity; ++i) {
        auto* node = scene.Make<Node_Z>("Node_Z");
        auto* object = scene.Make<PlainDrawn>("PlainDrawn");
        node->SetPosition({static_cast<float>(i % 64 - 32) * 4.0f, 0.0f, static_cast<float>(i / 64 - 32) * 4.0f});
        node->SetObject(object);
        node->Update();
        list.Push(*node, node->flags);
    }
    for (auto _ : state)
        world->DrawScene(context);
    state.SetItemsProcessed(state.iterations() * VisibleList::kCapacity);
    list.Clear();
}
BENCHMARK(BM_VisibilityPass);

} // namespace
