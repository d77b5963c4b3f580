#pragma once

#include "engine/render/ViewVolume.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/decor/cA_ContainerDecorStructure.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <memory>

/// A started generation context with the decor library's tree (flat ground), and one decor pass
/// at a camera 2 above (x, z) looking along +z.
struct DecorBenchWorld {
    DecorMaker* previous = DecorMaker::current;
    std::unique_ptr<GenWorldContext> context;

    DecorBenchWorld()
    {
        InstallDecorMaker();
        context = std::make_unique<GenWorldContext>();
        context->SetSeed(1234);
        context->Start();
        context->DrawQueue().SizeDrawItems(5888);
    }
    ~DecorBenchWorld()
    {
        context.reset();
        DecorMaker::current = previous;
    }
    void Pass(float x, float z, int32_t budget)
    {
        Mat4x4 m = Mat4x4::Identity();
        m.SetTranslation({x, 2.0f, z});
        BuildFrustum(context->view, m, 1.0f, 1.0f, 1.1f, 1.1f, 1.0f, 50000.0f, -1.0f);
        context->decorPass.budget = budget;
        context->RunDecorPass();
        context->DrawQueue().ConsumeDrawCommands();
    }
};
