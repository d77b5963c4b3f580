/*
 * Times how World_Z::Render gathers visible objects from its grids. It makes the nodes and objects
 * first, then writes a small world payload in memory and loads it through the normal load and link
 * steps, so that the world finds its root by name. The nodes are updated only after the world is
 * ready, and the loop then renders one fixed view.
 */
#include "engine/world/World_Z.h"

#include "bench/engine/world/WorldBenchScene.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/VisibleList.h"
#include "tools/payloads/WorldPayload.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

class GatheredObject : public NodeObject_Z {
public:
    // An extent above zero makes an object on a cell corner reach into the four cells around it,
    // hence 2,048 x 4 = 8,192 hits.
    GatheredObject() { bounds[3] = 1.0f; }
};

// The gathering of one view over 8,192 grid hits: 2,048 objects on the corners of 100-unit
// cells, each spanning four cells, around a camera at the centre of a 32 x 32-cell grid. The
// renderer's pipeline mode draws nothing, so only the gathering is measured.
void BM_GatherSceneObjects(benchmark::State& state)
{
    WorldBenchScene scene;
    scene.Register<GatheredObject>("GatheredObject");
    scene.Renderer().advancedPipeline = 1;
    scene.Renderer().pipelineMode = 0;
    char name[16];
    auto* root = scene.Make<Node_Z>("Node_Z", "ROOT");
    for (int i = 0; i < 2048; ++i) {
        std::snprintf(name, sizeof name, "N%d", i);
        auto* node = scene.Make<Node_Z>("Node_Z", name);
        std::snprintf(name, sizeof name, "O%d", i);
        auto* object = scene.Make<GatheredObject>("GatheredObject", name);
        Node_Z::AttachTo(node->GetHandle(), *root, false);
        // Positions run from 100 to 3100 on both axes, so no object lies on the grid's outer edge.
        // Object 32 goes to (200, 0, 200); after 961 objects the pattern repeats, which stacks two
        // or three on each corner.
        node->SetPosition({100.0f * static_cast<float>(1 + i % 31), 0.0f, 100.0f * static_cast<float>(1 + i / 31 % 31)});
        node->SetObject(object);
    }
    WorldContent content;
    content.root = NameKeyOf("ROOT");
    content.rootKey = NameKeyOf("ROOT");
    content.displayGrid = {0.0f, 0.0f, 32, 32, 100.0f};
    content.collisionGrid = {0.0f, 0.0f, 32, 32, 100.0f};
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    WriteWorldPayload(writer, content);
    auto* world = scene.Make<World_Z>("World_Z", "W");
    ByteReader reader(bytes.data(), bytes.size());
    world->Load(reader);
    world->LinkHandles();
    world->PostLink();
    world->Finalize();
    world->viewCount = 1;
    // The nodes were placed before the world existed, so they are marked as changed for the update
    // from the root to process them again.
    for (Node_Z* child = root->firstChild; child != nullptr; child = child->nextSibling)
        child->Invalidate();
    root->Update();

    DrawContext context = scene.LookFrom({1600.0f, 10.0f, 1600.0f}, {1600.0f, 10.0f, 1700.0f}, 2000.0f);
    for (auto _ : state)
        world->Render(context);
    state.counters["listed"] = static_cast<double>(VisibleList::Frame().Count());
    // Counts grid hits, not objects, so the reported rate is hits per second.
    state.SetItemsProcessed(state.iterations() * 8192);
    // The frame list is shared beyond this function, and the scene deletes the listed nodes when
    // it ends.
    VisibleList::Frame().Clear();
}
BENCHMARK(BM_GatherSceneObjects);

} // namespace
