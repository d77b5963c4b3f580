// Feeds arbitrary bytes to the particle readers: the payload of a particle system (its emitters
// with their key tracks and its deflectors) and the payload of particle data; a read system is
// then linked, set up and played for a few frames.

#include "engine/geometry/ParticlesData_Z.h"
#include "engine/geometry/ParticlesManager_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/geometry/SuperSpray_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/FuzzClassManager.h"
#include "tests/support/FuzzMatrixPools.h"

#include <cstddef>
#include <cstdint>

namespace {

// The particle code reaches the matrix pools and the particles manager through gData, so they are
// in place before the first object is made.
ClassManager_Z& FuzzClasses()
{
    static ClassManager_Z& classes = []() -> ClassManager_Z& {
        static FuzzMatrixPools pools;
        gData.particlesManager = new ParticlesManager_Z;
        return FuzzClassManager({{"Node_Z", &Construct<Node_Z>},
                                 {"Particles_Z", &Construct<Particles_Z>},
                                 {"ParticlesData_Z", &Construct<ParticlesData_Z>},
                                 {"SuperSpray_Z", &Construct<SuperSpray_Z>}});
    }();
    return classes;
}

template <class T>
T* Create(ClassManager_Z& classes, const char* className, NameKey_Z name)
{
    return static_cast<T*>(classes.Resolve(classes.NewNamedObject(NameKeyOf(className), name)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes = FuzzClasses();
    auto* node = Create<Node_Z>(classes, "Node_Z", 1);
    auto* particles = Create<Particles_Z>(classes, "Particles_Z", 2);
    auto* datas = Create<ParticlesData_Z>(classes, "ParticlesData_Z", 3);

    ByteReader systemReader(data, size);
    if (particles->Load(systemReader)) {
        particles->LinkHandles();
        particles->PostLink();
        // Keep the played system small: the pool is shared by every run.
        bool small = particles->emitters.size() <= 4;
        for (const ParticleEmitter& emitter : particles->emitters)
            small = small && emitter.elementCount <= 512;
        if (small) {
            datas->Setup(*particles, gData.particlesManager);
            node->object = particles;
            node->datas = datas;
            auto* spray = Create<SuperSpray_Z>(classes, "SuperSpray_Z", 4);
            spray->SetTarget(node->GetHandle());
            spray->Start();
            for (int frame = 0; frame < 4; ++frame)
                spray->Update(0.05f);
            spray->Reinit();
            spray->Update(0.05f);
            classes.Delete(spray->GetHandle(), false);
            node->object = nullptr;
            node->datas = nullptr;
        }
    }
    ByteReader dataReader(data, size);
    datas->Load(dataReader);

    classes.Delete(datas->GetHandle(), false);
    classes.Delete(particles->GetHandle(), false);
    classes.Delete(node->GetHandle(), false);
    return 0;
}
