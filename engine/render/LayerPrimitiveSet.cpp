/*
 * Keeps primitives in a pool and gives a shown one a node in its layer's list, which holds a copy
 * of its sphere; listNode ties the two together and is 0 while hidden. Adding moves the source's
 * block into a pool slot, and UploadPrimitive later copies that block into pooled device buffers
 * and frees it. Changes to the sphere go through RefreshNode so that the node's copy stays equal.
 * Removal moves the record to the first release list, and the second ReleasePending after that
 * hands its device ranges back.
 */
#include "engine/render/LayerPrimitiveSet.h"

#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/render/VertexFormat.h"

#include <cstdlib>
#include <cstring>

namespace {


// Packs three texture keys into one number so that the first key weighs most: keys 1, 2, 3 give
// 65536 + 512 + 3 = 66051. The order is strictly by key only while the second and third stay below
// 256.
uint32_t TextureOrder(const WorldPrimitive& p)
{
    return static_cast<uint32_t>(p.textureKeys[0]) * 65536u + static_cast<uint32_t>(p.textureKeys[1]) * 256u
           + p.textureKeys[2];
}

} // namespace

LayerPrimitiveSet::LayerPrimitiveSet() = default;

LayerPrimitiveSet::~LayerPrimitiveSet()
{
    // Next is read after Destroy, so Destroy must leave the pool links intact.
    for (uint16_t i = primitives.GetHead(); i != 0; i = primitives.Next(i))
        primitives[i].Destroy();
    ClearPrimitiveList(*releaseFirst, true);
    ClearPrimitiveList(*releaseSecond, true);
}

bool LayerPrimitiveSet::Valid(uint16_t index) const
{
    // A stale index (a primitive already removed) names nothing: removing it twice must not free
    // its slot twice.
    return primitives.IsLinked(index);
}

uint16_t LayerPrimitiveSet::AddPrimitive(WorldPrimitive& source)
{
    byteTotal += VertexFormatSize(source.vertexFormat) * source.vertexCount + 6u * source.triangleCount;
    if (primitives.GetUsedCount() >= kMaxPrimitives)
        return 0;
    const uint16_t index = primitives.Take();
    if (index == 0)
        return 0;
    WorldPrimitive& p = primitives[index];
    p.Reset();
    // The byte copy below overwrites the whole slot, pool links included. They are saved here and
    // put back afterwards, or the pool's list would follow the source's stale links.
    const uint16_t next = p.poolNext;
    const uint16_t prev = p.poolPrev;
    std::memcpy(static_cast<void*>(&p), &source, sizeof(WorldPrimitive));
    p.poolNext = next;
    p.poolPrev = prev;
    // The pooled primitive now owns the source's block and arrays; the source keeps no block.
    source.block = nullptr;
    p.listNode = 0;
    InsertSorted(index);
    return index;
}

uint16_t LayerPrimitiveSet::AddPrimitiveUnsorted(PrimitiveBuild& build, uint16_t layer, uint16_t materialKey,
                                                 uint16_t format, Renderer_Z* renderer)
{
    FinishPrimitiveBuild(build, build.mesh, format, layer, materialKey, renderer);
    if (primitives.GetUsedCount() >= kMaxPrimitives)
        return 0;
    const uint16_t index = primitives.Take();
    if (index == 0)
        return 0;
    WorldPrimitive& p = primitives[index];
    const uint16_t next = p.poolNext;
    const uint16_t prev = p.poolPrev;
    std::memcpy(static_cast<void*>(&p), &build.primitive, sizeof(WorldPrimitive));
    p.poolNext = next;
    p.poolPrev = prev;
    build.primitive.Reset();   // ownership moved: the build starts over empty
    // The copy brought the build's listNode along; a nonzero value would make ShowPrimitive take
    // the primitive for already shown and return.
    p.listNode = 0;
    ShowPrimitive(index);
    return index;
}

// Material key first (before the first primitive of the same key, else at the front); without a
// material, by texture keys (before the first listed one not below, else at the tail).
void LayerPrimitiveSet::InsertSorted(uint16_t index)
{
    WorldPrimitive& p = primitives[index];
    SlotPool<LayerNode>& list = layers[p.layer % kWorldLayerCount];
    // The node stays out of the list until its place is known. If none is left, the primitive
    // keeps its slot with listNode 0, so it exists but is hidden.
    const uint16_t node = list.TakeUnlinked();
    if (node == 0)
        return;
    uint16_t before = 0;
    bool append = false;
    if (p.materialKey != 0) {
        for (uint16_t n = list.GetHead(); n != 0 && before == 0; n = list.Next(n))
            if (primitives[list[n].primitive].materialKey == p.materialKey)
                before = n;
    } else if (p.textureKeys[0] != 0) {
        // With listed orders 100 and 300, a new 200 goes before the 300 and a new 400 finds no
        // place and is appended. Equal orders put the newcomer ahead of the older one.
        const uint32_t order = TextureOrder(p);
        for (uint16_t n = list.GetHead(); n != 0 && before == 0; n = list.Next(n))
            if (TextureOrder(primitives[list[n].primitive]) >= order)
                before = n;
        append = before == 0;
    }
    if (before != 0)
        list.LinkBefore(node, before);
    else if (append)
        list.LinkBack(node);
    else
        list.LinkFront(node);
    p.listNode = node;
    FillNode(index);
}

// Needs a nonzero listNode, which callers set or test first. The list is found from p.layer here
// and in Unlist, so the layer must not change while the primitive is shown.
void LayerPrimitiveSet::FillNode(uint16_t index)
{
    const WorldPrimitive& p = primitives[index];
    LayerNode& node = layers[p.layer % kWorldLayerCount][p.listNode];
    std::memcpy(node.sphere, p.sphere, sizeof(node.sphere));
    node.primitive = index;
}

void LayerPrimitiveSet::Unlist(uint16_t index)
{
    WorldPrimitive& p = primitives[index];
    if (p.listNode == 0)
        return;
    layers[p.layer % kWorldLayerCount].Free(p.listNode);
    p.listNode = 0;
}

// Leaves the array null and the count 0, so removing a primitive that was hidden earlier does not
// release its objects a second time.
void LayerPrimitiveSet::ReleaseAttachedObjects(WorldPrimitive& p)
{
    if (attachedRelease)
        for (uint32_t i = 0; i < p.attachedCount; ++i)
            attachedRelease(p.attachedObjects[i]);
    std::free(p.attachedObjects);
    p.attachedObjects = nullptr;
    p.attachedCount = 0;
}

void LayerPrimitiveSet::RemovePrimitive(uint16_t index)
{
    if (!Valid(index))
        return;
    WorldPrimitive& p = primitives[index];
    // The order matters: attached objects go before the record is copied for release, the node is
    // freed while listNode still names it, and the slot is freed last because the steps before it
    // read the primitive.
    ReleaseAttachedObjects(p);
    Unlist(index);
    QueueRelease(primitives[index]);
    primitives[index].Destroy();
    primitives.Free(index);
}

void LayerPrimitiveSet::QueueRelease(WorldPrimitive& p)
{
    const uint16_t slot = releaseFirst->Take();
    if (slot == 0)
        return;   // the release list is at its cap: the block stays with p and Destroy frees it
    WorldPrimitive& copy = (*releaseFirst)[slot];
    copy.Reset();
    WorldPrimitive::Copy(copy, p);
    // The queued copy now owns the block; without this, the Destroy in RemovePrimitive would free
    // it under the copy.
    p.block = nullptr;
}

void LayerPrimitiveSet::HidePrimitive(uint16_t index)
{
    if (!Valid(index))
        return;
    ReleaseAttachedObjects(primitives[index]);
    Unlist(index);
}

// Takes a new node without looking at the keys, so a primitive that was hidden and shown again
// loses its sorted place. Attached objects released by HidePrimitive do not come back.
void LayerPrimitiveSet::ShowPrimitive(uint16_t index)
{
    if (!Valid(index) || primitives[index].listNode != 0)
        return;
    SlotPool<LayerNode>& list = layers[primitives[index].layer % kWorldLayerCount];
    const uint16_t node = list.Take();
    if (node == 0)
        return;
    primitives[index].listNode = node;
    FillNode(index);
}

void LayerPrimitiveSet::SetPrimitiveCentre(uint16_t index, float x, float y, float z)
{
    if (!Valid(index))
        return;
    float* s = primitives[index].sphere;
    s[0] = x;
    s[1] = y;
    s[2] = z;
    RefreshNode(index);
}

void LayerPrimitiveSet::SetPrimitiveSphere(uint16_t index, float x, float y, float z, float radius)
{
    if (!Valid(index))
        return;
    // The radius is stored first because SetPrimitiveCentre refreshes the node, which copies all
    // four sphere values at once.
    primitives[index].sphere[3] = radius;
    SetPrimitiveCentre(index, x, y, z);
}

void LayerPrimitiveSet::SetPrimitiveParam(uint16_t index, uint16_t value)
{
    if (Valid(index))
        primitives[index].param = value;
}

void LayerPrimitiveSet::SetPrimitiveWords(uint16_t index, const uint32_t (&words)[4])
{
    if (Valid(index))
        std::memcpy(primitives[index].ownerWords, words, sizeof(words));
}

void LayerPrimitiveSet::SetPrimitiveTransform(uint16_t index, const Mat4x4& transform)
{
    if (!Valid(index))
        return;
    primitives[index].transform = transform;
    // With row vectors the translation is the fourth row; it becomes the sphere's centre, while
    // the radius stays as it was.
    const float* t = transform.m[3];
    SetPrimitiveCentre(index, t[0], t[1], t[2]);
}

bool LayerPrimitiveSet::GetPrimitiveCentre(uint16_t index, float& x, float& y, float& z) const
{
    if (!Valid(index))
        return false;
    const float* s = primitives[index].sphere;
    x = s[0];
    y = s[1];
    z = s[2];
    return true;
}

void LayerPrimitiveSet::RefreshNode(uint16_t index)
{
    if (Valid(index) && primitives[index].listNode != 0)
        FillNode(index);
}

void LayerPrimitiveSet::ReleasePending(Renderer_Z& renderer)
{
    // A primitive removed before cycle 1 sits in the first list, moves to the second by the swap
    // of cycle 1, and has its ranges returned here in cycle 2. Only the pointers are swapped, and
    // the list just released is emptied to collect new removals.
    for (uint16_t i = releaseSecond->GetHead(); i != 0; i = releaseSecond->Next(i))
        ReleasePrimitiveBuffers(renderer, (*releaseSecond)[i]);
    std::swap(releaseFirst, releaseSecond);
    ClearPrimitiveList(*releaseFirst, false);
}

void LayerPrimitiveSet::ReleasePrimitiveBuffers(Renderer_Z& renderer, WorldPrimitive& q)
{
    PrimitiveRecord& r = q.record;
    // The pool is given the byte offset, rebuilt from the start element: vertex 200 at stride 32
    // is byte 6400. This matches the range taken only if its offset was a multiple of the stride.
    if (r.vertexBuffer)
        renderer.ReturnPooledVertexBuffer(r.vertexBuffer, r.vertexStart * r.stride);
    if (r.indexBuffer)
        renderer.ReturnPooledIndexBuffer(r.indexBuffer, r.indexStart * 2);
    std::free(q.block);
    q.block = nullptr;
    ResetPrimitiveRecord(r);
}

void LayerPrimitiveSet::ClearPrimitiveList(SlotPool<WorldPrimitive>& list, bool freeStorage)
{
    for (uint16_t i = list.GetHead(); i != 0; i = list.Next(i))
        list[i].Destroy();
    list.Clear(freeStorage);
}

bool LayerPrimitiveSet::UploadPrimitive(Renderer_Z& renderer, uint16_t index)
{
    if (!Valid(index))
        return false;
    WorldPrimitive& p = primitives[index];
    PrimitiveRecord& r = p.record;
    // A primitive that has both buffers needs no more work, and its block is already gone by then.
    if (r.vertexBuffer && r.indexBuffer)
        return true;
    if (!p.block)
        return false;
    const uint32_t stride = VertexFormatSize(p.vertexFormat);
    r.stride = static_cast<uint16_t>(stride);
    r.vertexCount = p.vertexCount;
    r.primitiveCount = p.triangleCount;
    r.declaration = GetLayerConfig(p.layer).format;
    // The block holds the vertices first and the indices right behind them, three 16-bit indices
    // or 6 bytes per triangle. For 100 vertices at stride 32 the indices begin at byte 3200.
    const uint32_t vertexBytes = stride * p.vertexCount;
    uint32_t offset = 0;
    r.vertexBuffer = renderer.TakePooledVertexBuffer(static_cast<int32_t>(p.vertexFormat), vertexBytes, offset);
    if (r.vertexBuffer) {
        r.vertexBuffer->Fill(offset, vertexBytes, p.block, kFillLockFlags);
        // Stored before the index request below, which reuses offset for its own range.
        r.vertexStart = stride != 0 ? offset / stride : 0;
    }
    const uint32_t indexBytes = 6u * p.triangleCount;
    r.indexBuffer = renderer.TakePooledIndexBuffer(indexBytes, offset);
    if (r.indexBuffer) {
        r.indexBuffer->Fill(offset, indexBytes, p.block + vertexBytes, kFillLockFlags);
        r.indexStart = offset / 2;
    }
    std::free(p.block);
    p.block = nullptr;
    r.minIndex = 0;
    r.maxIndex = static_cast<uint16_t>(p.vertexCount - 1);
    return r.vertexBuffer && r.indexBuffer;
}
