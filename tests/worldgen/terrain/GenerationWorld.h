#pragma once

#include "tests/engine/scene/SceneFixture.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <memory>

/// A generated world with both contexts started and no sleeping: its waits call the test's
/// sleep (counted) and the contexts' paused steps do nothing.
struct GenerationWorld {
    ScenePools pools;
    std::unique_ptr<GenWorldTerrain_Z> world = std::make_unique<GenWorldTerrain_Z>();
    int sleeps = 0;

    GenerationWorld()
    {
        for (GenWorldContext* context : {&world->ThreadContext(), &world->MainContext()}) {
            context->Start();
            context->pauseSleep = [] {};
        }
        world->SetWaitSleep([this] { ++sleeps; });
    }
};
