#pragma once

#include "engine/geometry/ParticlesData_Z.h"
#include "engine/geometry/ParticlesManager_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/geometry/SuperSpray_Z.h"
#include "engine/maths/WellRandom.h"
#include "tests/engine/scene/SceneFixture.h"

/// A key of every value v at time 0.
template <int N>
ParticleKey<N> FlatKey(float v)
{
    ParticleKey<N> key{0.0f, {}};
    for (float& value : key.values)
        value = v;
    return key;
}

/// An emitter whose tracks all hold factor 1 and white: emission amount, life and flags as
/// given, speed 0, gravity 0.
inline ParticleEmitter MakeEmitter(uint16_t amount, float life, uint32_t flags)
{
    ParticleEmitter e;
    e.elementCount = 64;
    e.emissionAmount = amount;
    e.speed = 0.0f;
    e.gravity = 0.0f;
    e.life = life;
    e.duration = 100.0f;
    e.flags = flags;
    e.lifeTrack.keys.Add(FlatKey<2>(1.0f));
    e.rateTrack.keys.Add(FlatKey<4>(1.0f));
    e.ageTrackA.keys.Add(FlatKey<4>(1.0f));
    e.ageTrackB.keys.Add(KeyFloat{0.0f, 1.0f});
    e.ageTrackC.keys.Add(KeyFloat{0.0f, 1.0f});
    e.startColourTrack.keys.Add(FlatKey<3>(1.0f));
    e.tintTrack.keys.Add(FlatKey<3>(1.0f));
    return e;
}

/// A list of emitters, moved in (their tracks cannot be copied).
template <class... E>
std::vector<ParticleEmitter> Emitters(E&&... emitters)
{
    std::vector<ParticleEmitter> out;
    (out.push_back(std::move(emitters)), ...);
    return out;
}

/// A scene with the particle classes, a pool in its slot and one node carrying a particle
/// system and its data; Play makes a spray on it.
class ParticleTest : public SceneTest {
protected:
    ParticleTest()
    {
        classes.RegisterClass("NodeObject_Z", "Particles_Z", &ConstructForTest<Particles_Z>);
        classes.RegisterClass("ResourceObject_Z", "ParticlesData_Z", &ConstructForTest<ParticlesData_Z>);
        classes.RegisterClass("ResourceObject_Z", "SuperSpray_Z", &ConstructForTest<SuperSpray_Z>);
    }

    /// The node's system with these emitters, its data set up, the node placed at position.
    Node_Z& MakeSystem(std::vector<ParticleEmitter> emitters, const Vec3f& position = Vec3f())
    {
        Node_Z& node = MakeNode("SYSTEM");
        particles = dynamic_cast<Particles_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Particles_Z"), NameKeyOf("FX"))));
        data = dynamic_cast<ParticlesData_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("ParticlesData_Z"), NameKeyOf("FXD"))));
        particles->emitters = std::move(emitters);
        data->Setup(*particles, &pool);
        node.object = particles;
        node.datas = data;
        node.SetPosition(position);
        node.Update();
        return node;
    }

    SuperSpray_Z& Play(Node_Z& node)
    {
        spray = dynamic_cast<SuperSpray_Z*>(classes.Resolve(classes.NewObject(NameKeyOf("SuperSpray_Z"), 0)));
        spray->SetRandom(random);
        spray->SetTarget(node.GetHandle());
        spray->Start();
        return *spray;
    }

    /// The live particles of emitter i, head to tail.
    std::vector<ParticleElement*> Live(int i)
    {
        std::vector<ParticleElement*> out;
        ParticleReservation* record = pool.Get(data->instances[static_cast<uint32_t>(i)].reservation);
        for (int32_t e = record ? record->liveFirst : -1; e >= 0; e = pool.Element(e).next)
            out.push_back(&pool.Element(e));
        return out;
    }

    ParticlesManager_Z pool;
    ScopedSlot<ParticlesManager_Z> poolSlot{gData.particlesManager, &pool};
    WellRandom random;
    Particles_Z* particles = nullptr;
    ParticlesData_Z* data = nullptr;
    SuperSpray_Z* spray = nullptr;
};
