#include "game/weather/Navigator3dHUD.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/weather/MapHUD.h"
#include "game/weather/NavigatorServices.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

/// A map page, flat ground and a road store for the arrows.
class BenchNavigatorServices : public NavigatorServices {
public:
    MapHUD* GetPlayerMapHUD() override { return &map; }
    float GetGroundHeightUnder(const Vec3f&) override { return 0.0f; }
    bool HasRoadStore() override { return true; }
    SpecialEffectsManager_G* GetEffectsManager() override { return manager; }
    MapHUD map;
    SpecialEffectsManager_G* manager = nullptr;
};

/// A player whose vehicle node drives along +x.
class BenchDriver : public LocalPlayerSource {
public:
    bool HasPlayer() override { return true; }
    Node_Z* GetModelNode() override { return &node; }
    Node_Z* GetVehicleNode() override { return &node; }
    Handle_Z GetVehicleHandle() override { return vehicle; }
    bool ReadVehicle(LocalVehicleReading&) override { return true; }
    void Place(float x)
    {
        // Turns the node so that its z row points along +x. The y row stays up, and the x row
        // becomes (0, 0, -1) to keep the axes right-handed.
        Mat4x4 m = Mat4x4::Identity();
        m.SetRow(0, Vec3f(0.0f, 0.0f, -1.0f));
        m.SetRow(2, Vec3f(1.0f, 0.0f, 0.0f));
        m.SetTranslation(Vec3f(x, 0.0f, 3.0f));
        node.SetWorldMatrix(m);
    }
    Node_Z node;
    Handle_Z vehicle;
};

// One frame of the arrows on a winding 5 km route (501 points 10 units apart) with the vehicle
// driving along it: the guide path rebuilt (the route eased, smoothed, bent and copied), then the
// sixteen ribbons moved, turned and faded.
void BM_NavigatorFrameOn5kmRoute(benchmark::State& state)
{
    ClassManager_Z classes;
    classes.Init();
    // The old values of the three slots are kept and put back at the end, as the new ones are
    // locals.
    ClassManager_Z* previousClasses = gData.classManager;
    gData.classManager = &classes;
    classes.RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes.RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
    classes.RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
    Mat4x4Buffer_Z matrices;
    Mat4x4Buffer_Z* previousMatrices = gData.matrixBuffer1;
    gData.matrixBuffer1 = &matrices;
    Renderer_Z renderer;
    Renderer_Z* previousRenderer = gData.renderer;
    gData.renderer = &renderer;
    {
        BenchDriver driver;
        driver.vehicle = classes.NewObjectAutoName("Node_Z");
        LocalPlayerSource::Install(&driver);
        SpecialEffectsManager_G manager;
        manager.Init();
        BenchNavigatorServices services;
        services.manager = &manager;
        NavigatorServices::Install(&services);
        std::vector<Vec3f> route;
        // The route swings 40 units to either side, one full wave about every 126 points: point
        // 31, at x = 310, is close to the first crest at z = 40.
        for (int i = 0; i <= 500; ++i)
            route.emplace_back(10.0f * static_cast<float>(i), 0.0f, 40.0f * std::sin(static_cast<float>(i) * 0.05f));
        services.map.SetGpsRoute(static_cast<int32_t>(route.size()), route.data());
        {
            Navigator3dHUD navigator;
            // UpdateArrows takes no time argument, so the frame time is set by hand to the step
            // that UpdateGuidePath gets.
            navigator.frameTime = 1.0f / 30.0f;
            float x = 0.0f;
            for (auto _ : state) {
                // Half a unit per frame is 15 units a second at 30 frames. Past 4000 the vehicle
                // returns to the start, so nearly 1000 units of route remain ahead of it.
                x = x > 4000.0f ? 0.0f : x + 0.5f;
                driver.Place(x);
                // The path is updated before the arrows, so that they follow the one for the
                // current position.
                navigator.UpdateGuidePath(1.0f / 30.0f);
                navigator.UpdateArrows();
            }
            benchmark::DoNotOptimize(navigator.arrowPath.GetLength());
        }
        // Both are uninstalled before the objects they point at go out of scope.
        NavigatorServices::Install(nullptr);
        LocalPlayerSource::Install(nullptr);
        // The vehicle node was created through the class manager, so it is deleted there while the
        // manager is still in its slot.
        classes.Delete(driver.vehicle, false);
    }
    gData.renderer = previousRenderer;
    gData.matrixBuffer1 = previousMatrices;
    gData.classManager = previousClasses;
}
BENCHMARK(BM_NavigatorFrameOn5kmRoute)->Unit(benchmark::kMicrosecond);

} // namespace
