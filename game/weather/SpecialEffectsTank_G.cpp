/*
 * Keeps what the weather tanks share: a capacity, an active count, running time, wind drift and a
 * primitive record that lives as long as the tank. Start sets the counts and then resets each
 * active slot through the virtual ResetParticle, so a derived tank must have its storage ready
 * before it calls this Start. Particle storage and shader constants are left empty here for
 * derived tanks to supply.
 */
#include "game/weather/SpecialEffectsTank_G.h"

#include "engine/kernel/Globals.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/Renderer_Z.h"

#include <cmath>

SpecialEffectsTank_G::SpecialEffectsTank_G() : primitiveRecord(new PrimitiveRecord)
{
    ResetPrimitiveRecord(*primitiveRecord);
    primitiveRecord->primitiveType = PrimitiveRecord::kTriangleList;
    primitiveRecord->declaration = 15;
    primitiveRecord->stride = 40;
}

SpecialEffectsTank_G::~SpecialEffectsTank_G()
{
    if (vertexBuffer != nullptr && gData.renderer != nullptr)
        gData.renderer->ReleaseVertexBuffer(vertexBuffer);
    ResetPrimitiveRecord(*primitiveRecord);
    delete primitiveRecord;
}

void SpecialEffectsTank_G::ResetParticle(int32_t) {}

void SpecialEffectsTank_G::Stop()
{
    running = 0;
}

void SpecialEffectsTank_G::StopAndReleaseBuffer()
{
    running = 0;
    rebuild = 1;
    if (vertexBuffer != nullptr && gData.renderer != nullptr)
        gData.renderer->ReleaseVertexBuffer(vertexBuffer);
    // The destructor tests this pointer, so leaving it set would release the same buffer twice.
    vertexBuffer = nullptr;
    primitiveRecord->vertexBuffer = nullptr;
}

void SpecialEffectsTank_G::Start(int32_t count)
{
    capacity = active = count;
    running = 1;
    ResetAll();
}

void SpecialEffectsTank_G::ResetAll()
{
    for (int32_t i = 0; i < active; ++i)
        ResetParticle(i);
}

void SpecialEffectsTank_G::Update(float dt)
{
    time += dt;
    windDrift += wind * dt;
}

void* SpecialEffectsTank_G::GetParticles()
{
    return nullptr;
}

void SpecialEffectsTank_G::BuildVertexBuffer(Renderer_Z&)
{
    rebuild = 0;
}

void SpecialEffectsTank_G::SetIntensity(float k)
{
    // Capacity stays untouched: 10 slots at k = 0.37 give 3, and k = 1 brings back all 10.
    active = static_cast<int32_t>(std::trunc(static_cast<float>(capacity) * k));
}

void SpecialEffectsTank_G::SetPosition(const Vec3f& v)
{
    position = v;
}

void SpecialEffectsTank_G::FillShaderConstants(Float4*) {}
