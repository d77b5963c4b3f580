// Feeds arbitrary bytes to the particle readers: the payload of a particle system (its emitters
// with their key tracks and its deflectors) and the payload of particle data; a read system is
// then linked, set up, played for a few frames and drawn on the null renderer.

#include "engine/geometry/ParticlesDataPC_Z.h"
#include "engine/geometry/ParticlesManager_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/geometry/SuperSpray_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/Material_Z.h"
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
        NullRenderer_Z::Install(320, 240);
        gData.renderer->SetSplitType(1);
        return FuzzClassManager({{"Node_Z", &Construct<Node_Z>},
                                 {"Particles_Z", &Construct<Particles_Z>},
                                 {"ParticlesData_Z", &Construct<ParticlesDataPC_Z>},
                                 {"SuperSpray_Z", &Construct<SuperSpray_Z>},
                                 {"Material_Z", &Construct<Material_Z>}});
    }();
    return classes;
}

template <class T>
T* Create(ClassManager_Z& classes, const char* className, NameKey_Z name)
{
    return static_cast<T*>(classes.Resolve(classes.NewNamedObject(NameKeyOf(className), name)));
}

// One frame of the null renderer with the node's particles drawn from a camera at the origin
// looking along +z; every emitter draws with the one material.
void DrawParticles(Node_Z& node, ParticlesData_Z& datas, Particles_Z& particles, Handle_Z material)
{
    for (ParticleEmitter& emitter : particles.emitters)
        emitter.material = material;
    static ViewVolume volume = [] {
        ViewVolume v;
        BuildFrustum(v, Mat4x4::Identity(), 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1000.0f, -1.0f);
        return v;
    }();
    DrawContext context;
    context.view = &volume;
    context.currentNode = &node;
    Renderer_Z& renderer = *gData.renderer;
    renderer.BeginRender();
    renderer.SetCurrentViewport(0);
    datas.HookA(context);
    renderer.EndRender(0.05f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes = FuzzClasses();
    auto* node = Create<Node_Z>(classes, "Node_Z", 1);
    auto* particles = Create<Particles_Z>(classes, "Particles_Z", 2);
    auto* datas = Create<ParticlesData_Z>(classes, "ParticlesData_Z", 3);
    auto* material = Create<Material_Z>(classes, "Material_Z", 5);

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
            node->SetPosition({0.0f, 0.0f, 5.0f});
            node->Update();
            DrawParticles(*node, *datas, *particles, material->GetHandle());
            spray->Reinit();
            spray->Update(0.05f);
            classes.Delete(spray->GetHandle(), false);
            node->object = nullptr;
            node->datas = nullptr;
        }
    }
    ByteReader dataReader(data, size);
    datas->Load(dataReader);

    classes.Delete(material->GetHandle(), false);
    classes.Delete(datas->GetHandle(), false);
    classes.Delete(particles->GetHandle(), false);
    classes.Delete(node->GetHandle(), false);
    return 0;
}
