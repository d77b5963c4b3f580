/*
 * Carries a piece of world geometry from build mesh to finished primitive. A PrimitiveBuild
 * collects vertices and triangles; the finish functions store the keys, have the mesh packed into
 * one block, empty the build's pools and set the bounding sphere. The record owns heap memory
 * through plain pointers, so the order of calls matters: Destroy frees, while Reset only forgets.
 */
#include "engine/render/WorldPrimitive.h"

#include "engine/render/PrimitiveBlock.h"
#include "engine/render/WorldLayer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kStackPoints = 2000;

// Plain assignment would leave two records owning one sub-entry array, so the destination's own
// pointer and count are put back before the resize. They have to be valid on entry.
void CopyRecord(PrimitiveRecord& destination, const PrimitiveRecord& source)
{
    PrimitiveSubEntry* ownEntries = destination.subEntries;
    const uint32_t ownCount = destination.subEntryCount;
    destination = source;
    destination.subEntries = ownEntries;
    destination.subEntryCount = ownCount;
    SetPrimitiveSubEntries(destination, source.subEntryCount);
    for (uint32_t i = 0; i < source.subEntryCount; ++i)
        destination.subEntries[i] = source.subEntries[i];
}

template <class Vertex>
void PoolSphere(const BuildMeshOf<Vertex>& mesh, float* out)
{
    const uint32_t count = mesh.vertices.GetUsedCount();
    float stackPoints[kStackPoints * 4];
    std::vector<float> heapPoints;
    float* points = stackPoints;
    if (count > kStackPoints) {
        heapPoints.resize(static_cast<size_t>(count) * 4);
        points = heapPoints.data();
    }
    uint32_t n = 0;
    // Slot 0 ends the list. Four floats are copied per position to keep the stride of 4, though
    // only x, y and z count.
    for (uint16_t v = mesh.vertices.GetHead(); v != 0; v = mesh.vertices.Next(v), ++n)
        std::memcpy(points + 4 * n, mesh.vertices[v].position, sizeof(float) * 4);
    ComputeBoundingSphere(points, n, out);
}

void StartFinish(PrimitiveBuild& build, uint16_t format, uint16_t layer, uint16_t materialKey)
{
    WorldPrimitive& p = build.primitive;
    p.layer = layer;
    p.materialKey = materialKey;
    p.vertexFormat = format;
    for (uint16_t& key : p.textureKeys)
        key = WorldPrimitive::kNoTexture;
}

void EndFinish(PrimitiveBuild& build, const PrimitiveBlockResult& result)
{
    // The old block is freed first, so finishing a build again does not leak it. The new one has
    // to suit std::free, which releases it later.
    std::free(build.primitive.block);
    build.primitive.block = result.block;
    build.primitive.vertexCount = result.vertexCount;
    build.primitive.triangleCount = result.triangleCount;
}

} // namespace

void WorldPrimitive::Copy(WorldPrimitive& destination, const WorldPrimitive& source)
{
    std::memcpy(destination.ownerWords, source.ownerWords, sizeof(ownerWords));
    std::memcpy(destination.sphere, source.sphere, sizeof(sphere));
    destination.transform = source.transform;
    CopyRecord(destination.record, source.record);
    // Both records now point at one block, so only one of them may later free it.
    destination.block = source.block;
    std::free(destination.attachedObjects);
    // Emptied before the allocation, so a failed malloc leaves a null pointer with count 0.
    destination.attachedObjects = nullptr;
    destination.attachedCount = 0;
    if (source.attachedCount != 0) {
        const size_t bytes = sizeof(uint32_t) * source.attachedCount;
        destination.attachedObjects = static_cast<uint32_t*>(std::malloc(bytes));
        if (destination.attachedObjects) {
            std::memcpy(destination.attachedObjects, source.attachedObjects, bytes);
            destination.attachedCount = source.attachedCount;
        }
    }
    destination.layer = source.layer;
    destination.triangleCount = source.triangleCount;
    destination.vertexCount = source.vertexCount;
    destination.listNode = source.listNode;
    destination.vertexFormat = source.vertexFormat;
    destination.param = source.param;
    destination.materialKey = source.materialKey;
    std::memcpy(destination.textureKeys, source.textureKeys, sizeof(textureKeys));
}

void WorldPrimitive::Reset()
{
    record.subEntries = nullptr;   // a fresh slot: whatever it held is not ours to free
    record.subEntryCount = 0;
    ResetPrimitiveRecord(record);
    block = nullptr;
    attachedCount = 0;
    attachedObjects = nullptr;
    vertexFormat = 0;
}

void WorldPrimitive::Destroy()
{
    std::free(block);
    block = nullptr;
    std::free(attachedObjects);
    attachedObjects = nullptr;
    attachedCount = 0;
    ResetPrimitiveRecord(record);
}

void WorldPrimitive::AttachObject(uint32_t handle)
{
    // A failed realloc returns null but leaves the old array valid, hence the separate pointer:
    // the list stays intact and only the new handle is dropped.
    void* grown = std::realloc(attachedObjects, sizeof(uint32_t) * (attachedCount + 1));
    if (!grown)
        return;
    attachedObjects = static_cast<uint32_t*>(grown);
    attachedObjects[attachedCount++] = handle;
}

PrimitiveBuild::PrimitiveBuild()
{
    // Init calls Destroy, which frees the pointers it finds, so they have to be null by then.
    std::memset(static_cast<void*>(&primitive), 0, sizeof(primitive));
    Init();
}

PrimitiveBuild::~PrimitiveBuild()
{
    primitive.Destroy();
    mesh.vertices.Clear(true);
    mesh.triangles.Clear(true);
}

void PrimitiveBuild::Init()
{
    // Destroy has to precede Reset, which drops the pointers without freeing them.
    primitive.Destroy();
    primitive.Reset();
    mesh.vertices.Clear(false);
    mesh.triangles.Clear(false);
}

void FinishPrimitiveBuild(PrimitiveBuild& build, const BuildMesh& mesh, uint16_t format, uint16_t layer,
                          uint16_t materialKey, Renderer_Z* renderer)
{
    StartFinish(build, format, layer, materialKey);
    EndFinish(build, BuildPrimitiveBlock(mesh, format, renderer));
    FullPoolBoundingSphere(mesh, build.primitive.sphere);   // before emptying: the mesh may be the build's own
    build.mesh.vertices.Clear(true);
    build.mesh.triangles.Clear(true);
    // Added last, because computing the sphere overwrites the radius: 5 becomes 25 for LEAVES.
    build.primitive.sphere[3] += WorldLayerRadiusMargin(layer);
}

void FinishLightPrimitiveBuild(PrimitiveBuild& build, const LightBuildMesh& mesh, uint16_t format, uint16_t layer,
                               uint16_t materialKey, Renderer_Z* renderer)
{
    StartFinish(build, format, layer, materialKey);
    EndFinish(build, BuildLightPrimitiveBlock(mesh, format, renderer));
    // The light mesh is of another type than build.mesh, so emptying the build's pools leaves its
    // vertices in place for the sphere.
    build.mesh.vertices.Clear(true);
    build.mesh.triangles.Clear(true);
    LightPoolBoundingSphere(mesh, build.primitive.sphere);
    build.primitive.sphere[3] += WorldLayerRadiusMargin(layer);
}

// The mean is not the tightest centre: x values 0, 0 and 6 give centre 2 and radius 4, where
// centre 3 would need only 3.
void ComputeBoundingSphere(const float* points, uint32_t count, float* out)
{
    if (count == 0)
        return;
    double centre[3] = {0.0, 0.0, 0.0};
    for (uint32_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k)
            centre[k] += points[4 * i + k];
    for (double& c : centre)
        c /= count;
    // Squared distances are compared, so one square root at the end is enough.
    double largest = 0.0;
    for (uint32_t i = 0; i < count; ++i) {
        double squared = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double d = points[4 * i + k] - centre[k];
            squared += d * d;
        }
        largest = squared > largest ? squared : largest;
    }
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<float>(centre[k]);
    out[3] = static_cast<float>(std::sqrt(largest));
}

void FullPoolBoundingSphere(const BuildMesh& mesh, float* out)
{
    PoolSphere(mesh, out);
}

void LightPoolBoundingSphere(const LightBuildMesh& mesh, float* out)
{
    PoolSphere(mesh, out);
}
