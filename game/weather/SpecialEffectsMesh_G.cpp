/*
 * Keeps a base and a working copy of an instance list and hands two buffers back to the renderer.
 * Init stores the renderer that ReleaseBuffers compares with the global one, so without Init a
 * release does nothing. Update, Draw and Spare are empty here.
 */
#include "game/weather/SpecialEffectsMesh_G.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"

// Frees only the lists; the buffers go back through ReleaseBuffers, which is not called here.
SpecialEffectsMesh_G::~SpecialEffectsMesh_G()
{
    basePositions.Free();
    baseColours.Free();
    workingPositions.Free();
    workingColours.Free();
}

void SpecialEffectsMesh_G::Clear()
{
    basePositions.Clear();
    baseColours.Clear();
}

void SpecialEffectsMesh_G::Init(Renderer_Z& newRenderer)
{
    renderer = &newRenderer;
}

void SpecialEffectsMesh_G::Update(float) {}

void SpecialEffectsMesh_G::Draw(DrawContext&, int32_t) {}

void SpecialEffectsMesh_G::Spare(int32_t) {}

void SpecialEffectsMesh_G::ReleaseBuffers()
{
    if (renderer == nullptr)
        return;
    // At the engine's close the effects manager (and its meshes) can go after the renderer,
    // which then has freed the buffers itself.
    if (renderer != gData.renderer) {
        vertexBuffer = nullptr;
        indexBuffer = nullptr;
        return;
    }
    if (vertexBuffer != nullptr)
        renderer->ReleaseVertexBuffer(vertexBuffer);
    if (indexBuffer != nullptr)
        renderer->ReleaseIndexBuffer(indexBuffer);
    // Nulled so that a second call finds nothing to release.
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
}

void SpecialEffectsMesh_G::CopyBaseToWorking()
{
    workingPositions.Clear();
    workingColours.Clear();
    for (const Vec3f& p : basePositions)
        workingPositions.Add(p);
    for (const Float4& c : baseColours)
        workingColours.Add(c);
}
