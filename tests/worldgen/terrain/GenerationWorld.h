#pragma once

#include "engine/kernel/PlatformThread.h"
#include "platform/os/PosixThread.h"
#include "tests/engine/scene/SceneFixture.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <memory>

/// A generated world with both contexts started and no sleeping: its waits call the test's
/// sleep (counted) and the contexts' paused steps do nothing.
struct GenerationWorld {
    /// Threads start as the game starts them.
    struct ThreadStarterSlot {
        PlatformThreadStarter previous = SetPlatformThreadStarter(&PosixThread::StartForEngine);
        ~ThreadStarterSlot() { SetPlatformThreadStarter(previous); }
    } starter;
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
