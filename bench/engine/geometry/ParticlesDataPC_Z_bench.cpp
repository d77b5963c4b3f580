/*
 * Times how fast ParticlesDataPC_Z draws one full particle system on the null renderer, so the
 * cost is processor work alone. The RingScene constructor publishes its pools, class manager and
 * renderer in gData, creates the node, system, data and material through the class manager, and
 * takes the particles from the pool by hand instead of running an emitter. Frame then draws that
 * fixed content again and again, since nothing moves or ages between iterations. The destructor
 * releases the objects before it empties the gData slots.
 */
#include "engine/geometry/ParticlesDataPC_Z.h"
#include "engine/geometry/ParticlesManager_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr uint16_t kRingParticles = 25000;

template <class T>
BaseObject_Z* MakeForRing()
{
    return new T();
}

/// One node 10 units ahead of the camera with 25,000 live particles in eight groups of one
/// emitter, drawn twice a frame (two viewports): 50,000 particles through the particle ring.
class RingScene {
public:
    RingScene()
    {
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.classManager = classes.get();
        gData.particlesManager = &pool;
        gData.renderer = &renderer;
        classes->Init();
        // The root has no parent and no constructor function. It is registered first because the
        // four classes below name it as their parent.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &MakeForRing<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Particles_Z", &MakeForRing<Particles_Z>);
        // The name is the general ParticlesData_Z but the constructor makes a ParticlesDataPC_Z,
        // and the static_cast on data below depends on that pairing.
        classes->RegisterClass("ResourceObject_Z", "ParticlesData_Z", &MakeForRing<ParticlesDataPC_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &MakeForRing<Material_Z>);
        renderer.Init(640, 480);
        renderer.SetSplitType(2);

        node = static_cast<Node_Z*>(classes->Resolve(classes->NewObject(NameKeyOf("Node_Z"), 1)));
        auto& particles = *static_cast<Particles_Z*>(classes->Resolve(classes->NewObject(NameKeyOf("Particles_Z"), 2)));
        data = static_cast<ParticlesDataPC_Z*>(classes->Resolve(classes->NewObject(NameKeyOf("ParticlesData_Z"), 3)));
        auto& material = *static_cast<Material_Z*>(classes->Resolve(classes->NewObject(NameKeyOf("Material_Z"), 4)));
        particles.emitters.resize(1);
        particles.emitters[0].elementCount = kRingParticles;
        particles.emitters[0].material = material.GetHandle();
        particles.capacity = kRingParticles;
        data->Setup(particles, &pool);
        node->object = &particles;
        node->datas = data;
        node->SetPosition({0.0f, 0.0f, 10.0f});
        node->Update();

        ParticleReservation* record = pool.Get(data->instances[0].reservation);
        // With eight groups this is 3,125 and leaves no remainder, so the groups together take all
        // 25,000 particles. A particle count that does not divide evenly would leave some untaken.
        constexpr uint16_t kPerGroup = kRingParticles / EmitterInstance::kMaxGroups;
        for (int g = 0; g < EmitterInstance::kMaxGroups && record != nullptr; ++g) {
            // Holds -1 until the group's first element is taken, then keeps that index. The group
            // stores it as int16_t, so element indices must not pass 32,767.
            int32_t first = -1;
            for (uint16_t k = 0; k < kPerGroup; ++k) {
                const int32_t e = pool.TakeElement(*record);
                pool.Element(e).shownPosition = {0.01f * k, 0.0f, 10.0f};
                first = first < 0 ? e : first;
            }
            data->instances[0].groups[g] = {Sphere{{0.0f, 0.0f, 10.0f}, 2.0f}, static_cast<int16_t>(first), kPerGroup};
        }
        // Camera and node stay where they are, so the volume and context are filled once and serve
        // every Frame.
        BuildFrustum(volume, Mat4x4::Identity(), 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1000.0f, -1.0f);
        context.view = &volume;
        context.currentNode = node;
    }
    ~RingScene()
    {
        node->object = nullptr;
        node->datas = nullptr;
        // An explicit reset destroys the objects while the gData slots are still set. Left to the
        // member's own destruction, they would go after this body, when the slots are already
        // null.
        classes.reset();
        renderer.Close();
        gData.renderer = nullptr;
        gData.particlesManager = nullptr;
        gData.classManager = nullptr;
        gData.matrixBuffer1 = nullptr;
        gData.matrixBuffer2 = nullptr;
    }

    void Frame()
    {
        renderer.BeginRender();
        for (int32_t viewport = 0; viewport < 2; ++viewport) {
            renderer.SetCurrentViewport(viewport);
            data->HookA(context);
        }
        renderer.EndRender(1.0f / 30.0f);
    }

private:
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ParticlesManager_Z pool;
    NullRenderer_Z renderer;
    std::unique_ptr<ClassManager_Z> classes = std::make_unique<ClassManager_Z>();
    Node_Z* node = nullptr;
    ParticlesDataPC_Z* data = nullptr;
    ViewVolume volume;
    DrawContext context;
};

void BM_ParticleRing50000(benchmark::State& state)
{
    RingScene scene;
    for (auto _ : state)
        scene.Frame();
    // The 2 matches the viewport loop in Frame, giving 50,000 items per iteration.
    state.SetItemsProcessed(state.iterations() * 2 * kRingParticles);
}
BENCHMARK(BM_ParticleRing50000)->Unit(benchmark::kMicrosecond);

} // namespace
