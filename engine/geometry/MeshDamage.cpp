/*
 * Deforms a damaged mesh instance by writing stored offsets into its extra vertex stream. Apply
 * walks the box tree with an explicit stack and drops the boxes that the sphere misses. It then
 * tests the vertices of each leaf it reaches. The first vertex found inside makes the stream if
 * needed and locks it, and the lock is held until the walk ends. WriteVertex then spreads each
 * vertex's offset over its stream entries.
 */
#include "engine/geometry/MeshDamage.h"

#include "engine/geometry/MeshDamageData.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"

#include <cstring>
#include <vector>

uint32_t MeshDamage::currentDamageSetKey = 0;

namespace {

constexpr float kOffsetUnit = 1.0f / 4096.0f;
// Three floats per entry. Apply bounds vertexCount by UINT32_MAX / 12 = 357913941 before any
// stream size is computed, so the products below cannot wrap.
constexpr uint32_t kEntryBytes = 12;

/// Squared distance from a point to a box (0 inside).
float DistanceSqToBox(const Vec3f& p, const float (&low)[3], const float (&high)[3])
{
    const float c[3] = {p.x, p.y, p.z};
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float below = low[i] - c[i];
        const float above = c[i] - high[i];
        // At most one of the two differences is positive. With low 0, high 2 and a coordinate of
        // 5, above is 3 and the axis adds 9; a coordinate of 1 adds 0.
        const float d = below > 0.0f ? below : (above > 0.0f ? above : 0.0f);
        sum += d * d;
    }
    return sum;
}

/// The stream of an instance, made and set to the rest offset on first use.
bool EnsureStream(Renderer_Z& renderer, VertexBuffer_Z*& stream, const MeshDamageRecord& record)
{
    if (stream)
        return true;
    const uint32_t bytes = record.vertexCount * kEntryBytes;
    stream = renderer.CreateVertexBuffer(bytes, record.vertexFormat);
    if (!stream)
        return false;
    if (void* entries = stream->Lock(0, bytes, 0)) {
        std::memset(entries, 0, bytes);
        stream->Unlock();
    }
    return true;
}

/// Writes one vertex's offset into each of its stream entries that lies inside the stream.
void WriteVertex(float* entries, const MeshDamageData& data, const MeshDamageRecord& record, uint32_t vertex)
{
    if (vertex >= data.vertexSlots.GetCount() || vertex >= record.offsets.GetCount())
        return;
    // A stored component of 2048 becomes an offset of 0.5.
    const Vec3f offset = record.offsets[vertex].Scaled(kOffsetUnit);
    const DamageVertexSlots& run = data.vertexSlots[vertex];
    // The sum is made in 32 bits, so a run that ends past 65535 does not wrap to a small number.
    for (uint32_t i = run.first; i < uint32_t{run.first} + run.count && i < data.slots.GetCount(); ++i) {
        const uint32_t entry = data.slots[i];
        if (entry >= record.vertexCount)
            continue;
        // Entry 5 fills floats 15 to 17. The offset replaces what was there, so applying the same
        // damage twice does not add up.
        entries[3 * entry] = offset.x;
        entries[3 * entry + 1] = offset.y;
        entries[3 * entry + 2] = offset.z;
    }
}

} // namespace

int32_t MeshDamage::Apply(Renderer_Z& renderer, VertexBuffer_Z*& stream, const MeshDamageData& data, const Sphere& sphere)
{
    if (data.records.empty())
        return -1;
    const MeshDamageRecord& record = data.records.front();
    // A current key of 0 lets a first level of any key through.
    if (currentDamageSetKey != 0 && currentDamageSetKey != record.key)
        return 0;
    const uint32_t nodeCount = data.tree.GetCount();
    if (nodeCount == 0)
        return 0;
    // A vertex count whose stream would not fit 32 bits cannot be a real stream.
    if (record.vertexCount > UINT32_MAX / kEntryBytes)
        return 0;

    const float radiusSq = sphere.radius * sphere.radius;
    std::vector<uint32_t> stack{0};
    float* entries = nullptr;
    int32_t moved = 0;
    // Every node of a tree is visited at most once; the cap keeps a looping tree finite.
    uint32_t visits = 0;
    while (!stack.empty() && visits++ < nodeCount) {
        const DamageBoxNode& node = data.tree[stack.back()];
        stack.pop_back();
        // A box that just touches the sphere is still visited; the vertex test below is the strict
        // one, so a vertex exactly on the surface stays put.
        if (DistanceSqToBox(sphere.centre, node.min, node.max) > radiusSq)
            continue;
        if (node.childLink != 0) {
            // Children are numbered from 1, so 0 means no child. A link of 0x00020003 pushes tree
            // indices 1 and 2, and index 2 is popped first.
            for (uint32_t child : {node.childLink >> 16, node.childLink & 0xFFFF})
                if (child >= 1 && child <= nodeCount)
                    stack.push_back(child - 1);
            continue;
        }
        for (uint32_t v = node.firstVertex; v < uint32_t{node.firstVertex} + node.vertexCount; ++v) {
            if (v >= data.positions.GetCount())
                break;
            if ((data.positions[v].Scaled(kPackedPointUnit) - sphere.centre).LengthSq() >= radiusSq)
                continue;
            // Making and locking wait for the first hit, so a sphere that reaches no vertex
            // creates no stream.
            if (!entries) {
                if (!EnsureStream(renderer, stream, record))
                    return moved > 0 ? 1 : 0;
                entries = static_cast<float*>(stream->Lock(0, record.vertexCount * kEntryBytes, 0));
                if (!entries)
                    return 0;
            }
            WriteVertex(entries, data, record, v);
            ++moved;
        }
    }
    if (entries)
        stream->Unlock();
    return moved > 0 ? 1 : 0;
}
