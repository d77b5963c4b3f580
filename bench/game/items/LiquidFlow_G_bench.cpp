#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/items/LiquidFlow_G.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

/// Jets over a ground at y = 0 that every ray meets, whose splashes are left out.
class GroundFlow : public LiquidFlow_G {
protected:
    bool CastParticleRay(const LiquidJet&, const Vec3f& origin, const Vec3f& d, LiquidRayHit& out) override
    {
        if (origin.y < 0.0f || origin.y + d.y > 0.0f)
            return false;
        out.point = origin + d * (origin.y / -d.y);
        out.normal = Vec3f(0.0f, 1.0f, 0.0f);
        return true;
    }
    Handle_Z MakeSplashEffect(NameKey_Z) override { return Handle_Z(); }
    void StartSplash(Handle_Z, const Vec3f&, const Quat&) override {}
};

/// A renderer that copies each strip into a ring of its own, as the device's immediate ring does.
class RingRenderer : public Renderer_Z {
public:
    void DrawTriangleStrip(const ImmediateVertex* vertices, int32_t count) override
    {
        const size_t n = static_cast<size_t>(count) + 2;
        if (used + n > ring.size())
            used = 0;
        std::memcpy(ring.data() + used, vertices, n * sizeof(ImmediateVertex));
        used += n;
    }
    std::vector<ImmediateVertex> ring = std::vector<ImmediateVertex>(8192);
    size_t used = 0;
};

/// The pools and the class manager that nodes need, in gData for the scene's lifetime.
struct JetScene {
    JetScene()
    {
        gData.matrixBuffer1 = &nodeMatrices;
        gData.matrixBuffer2 = &frameMatrices;
        gData.classManager = &classes;
        classes.Init();
        classes.RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes.RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes.RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
    }
    ~JetScene()
    {
        gData.classManager = previousClasses;
        gData.matrixBuffer1 = previousNodes;
        gData.matrixBuffer2 = previousFrames;
    }
    JetScene(const JetScene&) = delete;
    JetScene& operator=(const JetScene&) = delete;

    Mat4x4Buffer_Z* previousNodes = gData.matrixBuffer1;
    Mat4x4Buffer_Z* previousFrames = gData.matrixBuffer2;
    ClassManager_Z* previousClasses = gData.classManager;
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    ClassManager_Z classes;
};

/// Eight jets of 200 particles of a second, 2 up, spraying outwards from a circle at 6 a second
/// onto the ground; each frame (1/30 s) every jet's step, then every ribbon queued for a camera 20
/// units away.
void UpdateAndQueueEightJets(benchmark::State& state)
{
    JetScene scene;
    GroundFlow flow;
    for (int i = 0; i < 8; ++i) {
        auto* node = dynamic_cast<Node_Z*>(scene.classes.NewObject(NameKeyOf("Node_Z"), NameKeyOf("LIQUID_FLOW")).Get());
        auto* text = dynamic_cast<UserDefine_Z*>(scene.classes.NewObjectAutoName("UserDefine_Z").Get());
        text->SetText("NBPARTICULES 200\nLIFETIME 1.0\nSPEED 6\nTIMEBETWEENSUB 0.04");
        node->linkedObject = text;
        const float angle = 0.785f * static_cast<float>(i);
        node->SetRotation(Vec3f(3.0f * std::sin(angle), 2.0f, 3.0f * std::cos(angle)),
                          Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), angle));
        node->Update();
        flow.Scan(node, false);
    }
    RingRenderer renderer;
    const Vec3f eye(0.0f, 5.0f, -20.0f);
    for (int warm = 0; warm < 60; ++warm)
        flow.Update(1.0f / 30.0f);
    for (auto _ : state) {
        flow.Update(1.0f / 30.0f);
        flow.DrawRibbons(renderer, eye);
        benchmark::DoNotOptimize(renderer.used);
    }
    state.SetItemsProcessed(state.iterations() * 8 * 200);
}

} // namespace

BENCHMARK(UpdateAndQueueEightJets);
