/*
 * Keeps the draw primitives, kinds, grass and sub-cells of a decor object in step as it is hidden,
 * shown, released or destroyed. Primitives are not touched directly: their ids are posted as
 * commands to the context's draw queue. Most operations act on the object's own ids and then
 * recurse into its kinds, while grass is handled by separate calls and sub-cells are reached
 * through the owner's pool.
 */
#include "worldgen/decor/cA_BaseDecorObject.h"

#include "worldgen/terrain/GenWorldContext.h"

cA_BaseDecorObject::~cA_BaseDecorObject()
{
    // The ids and kinds must still be there for this, so it comes first. Grass goes before the
    // kinds because DeleteGrass also walks them.
    ReleaseInstances();
    DeleteGrass();
    for (uint32_t i = 0; i < kindCount; ++i)
        kinds[i]->Delete();
    kindCount = 0;
    for (uint16_t& cell : subCells) {
        if (cell != 0 && owner != nullptr)
            owner->FreeObject(cell);
        cell = 0;
    }
    moreIds.Free();
}

void cA_BaseDecorObject::PostEachId(DrawCommandQueue::Kind kind)
{
    if (context == nullptr)
        return;
    // One lock a command: the main thread may drain between two of them.
    const uint32_t count = PrimitiveIdCount();
    for (uint32_t i = 0; i < count; ++i)
        context->DrawQueue().Post(kind, PrimitiveId(i));
}

void cA_BaseDecorObject::ReleaseInstances()
{
    // During a bulk clear the ids are dropped without posting a release for each.
    if (context != nullptr && !context->bulkClear)
        PostEachId(DrawCommandQueue::Kind::Release);
    inPlaceCount = 0;
    moreIds.Clear();
    for (uint32_t i = 0; i < kindCount; ++i)
        kinds[i]->ReleaseInstances();
    generated = 0;
    replaced = 0;
}

void cA_BaseDecorObject::HideInstances()
{
    PostEachId(DrawCommandQueue::Kind::Hide);
    for (uint32_t i = 0; i < kindCount; ++i)
        kinds[i]->HideInstances();
}

void cA_BaseDecorObject::ShowInstances()
{
    PostEachId(DrawCommandQueue::Kind::Show);
    for (uint32_t i = 0; i < kindCount; ++i)
        kinds[i]->ShowInstances();
}

void cA_BaseDecorObject::ReleaseInSphere(const Vec3f& point, float radius)
{
    // Children are visited whether or not this object's own sphere is met, as each makes its own
    // test.
    for (uint16_t cell : subCells)
        if (cell != 0 && owner != nullptr)
            if (cA_BaseDecorObject* sub = owner->GetObject(cell))
                sub->ReleaseInSphere(point, radius);
    for (uint32_t i = 0; i < kindCount; ++i)
        kinds[i]->ReleaseInSphere(point, radius);
    if (cA_BaseDecorObject* g = Grass())
        g->ReleaseInSphere(point, radius);
    const float dx = point.x - sphere[0];
    const float dy = point.y - sphere[1];
    const float dz = point.z - sphere[2];
    // Squares are compared to avoid a root. For radii 10 and 5, a distance of 14 releases (196 <
    // 225), while spheres that just touch at 15 do not.
    const float reach = radius + sphere[3];
    if (dx * dx + dy * dy + dz * dz < reach * reach)
        ReleaseInstances();
}

void cA_BaseDecorObject::ReleaseAll()
{
    // Sub-cells are not visited here, unlike in ReleaseInSphere.
    for (uint32_t i = 0; i < kindCount; ++i)
        kinds[i]->ReleaseAll();
    if (cA_BaseDecorObject* g = Grass())
        g->ReleaseAll();
    ReleaseInstances();
}

void cA_BaseDecorObject::AddPrimitiveId(uint16_t id)
{
    // The array is used only once the 8 places are full, which PrimitiveId relies on: id 9 is
    // moreIds[1].
    if (inPlaceCount < kInPlaceIds)
        inPlaceIds[inPlaceCount++] = id;
    else
        moreIds.Add(id);
}

void cA_BaseDecorObject::AddKind(cA_BaseDecorObject* kind)
{
    if (kind == nullptr)
        return;
    // With 4 kinds held, the count falls to 3, the kind in slot 3 is deleted and the new one takes
    // that slot.
    if (kindCount == kMaxKinds)
        kinds[--kindCount]->Delete();
    kinds[kindCount++] = kind;
}

void cA_BaseDecorObject::SetGrass(cA_BaseDecorObject* value)
{
    // This clears the grass of the kinds too, not just this object's slot.
    DeleteGrass();
    grass = value;
    grassCount = value != nullptr ? 1 : 0;
}

void cA_BaseDecorObject::HideGrass()
{
    if (cA_BaseDecorObject* g = Grass())
        g->HideInstances();
    for (uint32_t i = 0; i < kindCount; ++i)
        kinds[i]->HideGrass();
}

void cA_BaseDecorObject::ShowGrass()
{
    if (cA_BaseDecorObject* g = Grass())
        g->ShowInstances();
    for (uint32_t i = 0; i < kindCount; ++i)
        kinds[i]->ShowGrass();
}

void cA_BaseDecorObject::DeleteGrass()
{
    if (cA_BaseDecorObject* g = Grass())
        g->Delete();
    grass = nullptr;
    grassCount = 0;
    for (uint32_t i = 0; i < kindCount; ++i)
        kinds[i]->DeleteGrass();
}

void cA_BaseDecorObject::ForgetIds()
{
    // generated and replaced keep their values here, whereas ReleaseInstances clears them.
    inPlaceCount = 0;
    moreIds.Clear();
    for (uint32_t i = 0; i < kindCount; ++i)
        kinds[i]->ForgetIds();
    if (cA_BaseDecorObject* g = Grass())
        g->ForgetIds();
}
