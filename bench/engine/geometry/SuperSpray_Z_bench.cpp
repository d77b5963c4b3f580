/*
 * Times SuperSpray_Z::Update when the particle pool is full. The FullPool constructor sets up one
 * emitter on one node, binds the system to its data, and then starts the spray and advances it one
 * step, so the burst has already happened when timing begins. The benchmark checks the live count
 * once and then steps the same particles over and over. The gData slots must stay set for as long
 * as the class manager's objects exist.
 */
#include "engine/geometry/ParticlesData_Z.h"
#include "engine/geometry/ParticlesManager_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/geometry/SuperSpray_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/WellRandom.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The pool's own limit, used for the emitter's size, the burst, the fill check and the item count,
// so these stay equal. It has to fit in 16 bits.
constexpr uint16_t kParticles = ParticlesManager_Z::kMaxElements;

template <class T>
BaseObject_Z* Make()
{
    return new T();
}

// Builds a key with the same number in every channel: Key<3>(1.0f, 0.2f) is time 1 with the values
// 0.2, 0.2, 0.2.
template <int N>
ParticleKey<N> Key(float time, float v)
{
    ParticleKey<N> key{time, {}};
    for (float& value : key.values)
        value = v;
    return key;
}

/// One node whose system bursts 32,000 long-lived particles that fall, wobble, fade through
/// their age tracks and bounce on a ground plane: every frame moves the whole pool.
class FullPool {
public:
    FullPool()
    {
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.classManager = classes.get();
        gData.particlesManager = &pool;
        classes->Init();
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Make<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Particles_Z", &Make<Particles_Z>);
        classes->RegisterClass("ResourceObject_Z", "ParticlesData_Z", &Make<ParticlesData_Z>);
        classes->RegisterClass("ResourceObject_Z", "SuperSpray_Z", &Make<SuperSpray_Z>);

        auto& node = *static_cast<Node_Z*>(classes->Resolve(classes->NewObject(NameKeyOf("Node_Z"), 1)));
        auto& particles = *static_cast<Particles_Z*>(classes->Resolve(classes->NewObject(NameKeyOf("Particles_Z"), 2)));
        auto& data = *static_cast<ParticlesData_Z*>(classes->Resolve(classes->NewObject(NameKeyOf("ParticlesData_Z"), 3)));
        particles.emitters.resize(1);
        ParticleEmitter& e = particles.emitters[0];
        e.elementCount = kParticles;
        e.emissionAmount = kParticles;
        e.flags = ParticleEmitter::kBurst | ParticleEmitter::kCollide;
        e.speed = 2.0f;
        e.firstSpread = 0.5f;
        e.secondSpread = 3.0f;
        // Shorter than the 1/30 step, so the single Update in the constructor spans the whole
        // emission time.
        e.duration = 0.01f;
        // At 1/30 per step this takes 30 million updates to use up, so particles do not die of age
        // during the run and the load stays constant.
        e.life = 1e6f;
        e.gravity = 1.0f;
        e.restitution = 0.5f;
        e.friction = 0.9f;
        e.wobbleAmplitude = 0.2f;
        e.wobblePeriod = 1.0f;
        e.lifeTrack.keys.Add(Key<2>(0.0f, 1.0f));
        e.rateTrack.keys.Add(Key<4>(0.0f, 1.0f));
        e.ageTrackA.keys.Add(Key<4>(0.0f, 1.0f));
        // This track and the tint track get a second, different key, so their value changes with
        // age. The other tracks hold one key each and stay constant.
        e.ageTrackA.keys.Add(Key<4>(1.0f, 0.5f));
        e.ageTrackB.keys.Add(KeyFloat{0.0f, 1.0f});
        e.ageTrackC.keys.Add(KeyFloat{0.0f, 1.0f});
        e.startColourTrack.keys.Add(Key<3>(0.0f, 1.0f));
        e.tintTrack.keys.Add(Key<3>(0.0f, 1.0f));
        e.tintTrack.keys.Add(Key<3>(1.0f, 0.2f));
        Mat4x4 ground = Mat4x4::Identity();
        ground.SetTranslation(Vec3f(0.0f, -5.0f, 0.0f));
        particles.deflectors.Add(ground);
        // The emitter and the deflector are complete before Setup receives the system, and the
        // node has its object and datas before bind links them.
        data.Setup(particles, &pool);
        node.object = &particles;
        node.datas = &data;
        node.Update();
        particles.bind(node, &data);

        spray = static_cast<SuperSpray_Z*>(classes->Resolve(classes->NewObject(NameKeyOf("SuperSpray_Z"), 4)));
        spray->SetRandom(random);
        spray->SetTarget(node.GetHandle());
        spray->Start();
        spray->Update(1.0f / 30.0f);
    }
    ~FullPool()
    {
        classes.reset();    // the objects go while the pools they use are still in their slots
        gData.particlesManager = nullptr;
        gData.classManager = nullptr;
        gData.matrixBuffer1 = nullptr;
        gData.matrixBuffer2 = nullptr;
    }

    SuperSpray_Z& Spray() { return *spray; }
    // Looks at reservation 0, as the scene has a single system with a single emitter. Without a
    // reservation the answer is 0, which fails the benchmark's fill check.
    uint32_t Live() { return pool.Get(0) ? pool.Get(0)->liveCount : 0; }

private:
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ParticlesManager_Z pool;
    std::unique_ptr<ClassManager_Z> classes = std::make_unique<ClassManager_Z>();
    // Declared after classes, so it would normally be destroyed first. The reset in the destructor
    // makes sure the spray that was given this generator is gone before it.
    WellRandom random;
    SuperSpray_Z* spray = nullptr;
};

void BM_SprayUpdate32000(benchmark::State& state)
{
    FullPool scene;
    // After an error is reported here, the loop below runs no iterations, so a partly filled pool
    // gives no misleading figure.
    if (scene.Live() != kParticles)
        state.SkipWithError("the pool did not fill");
    for (auto _ : state)
        scene.Spray().Update(1.0f / 30.0f);
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_SprayUpdate32000);

} // namespace
