/*
 * Fills a surface's material pointers in two stages, builds a face's control points from its
 * shared edges and keeps the collision caches in step with the surface's lifetime. LinkHandles
 * turns each face's stored key into a handle, and PostLink follows that handle to a material, so
 * it has to run second. Minimize and the destructor both go through DetachFromCache, which clears
 * the slot number held in each face. GetTextureDirection works from the same corner points that
 * start the edges of the control net.
 */
#include "engine/geometry/Surface_Z.h"

#include "engine/geometry/SurfacePatch.h"
#include "engine/geometry/SurfacePatchGrid.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/physics/ColSurfaceCache_Z.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Material_Z.h"

Surface_Z::Surface_Z()
{
    flags |= kFlagSurface;
    type = static_cast<uint16_t>(ObjectType::Surface);
}

Surface_Z::~Surface_Z()
{
    // A cache slot left pointing at a deleted surface would be written through when the slot
    // is taken again.
    DetachFromCache();
}

void Surface_Z::LinkHandles()
{
    Points_Z::LinkHandles();
    const ClassManager_Z* classes = gData.classManager;
    for (SurfaceFace& face : faces) {
        uint32_t word = face.materialReference.Value();
        // The key is replaced by its handle in place. Without a class manager the word becomes 0,
        // so no raw key stays behind in a handle field.
        if (classes)
            classes->KeyToHandle(word);
        else
            word = 0;
        face.materialReference = Handle_Z(word);
    }
}

void Surface_Z::PostLink()
{
    for (SurfaceFace& face : faces) {
        BaseObject_Z* named = face.materialReference.Get();
        // A material animation stands in for the material it targets. If neither cast succeeds the
        // pointer becomes null, replacing whatever an earlier link left there.
        if (auto* animation = dynamic_cast<MaterialAnim_Z*>(named))
            named = animation->target.Get();
        face.material = dynamic_cast<Material_Z*>(named);
    }
}

void Surface_Z::Minimize()
{
    // This comes before FreeArrays because the slot numbers to give back are stored in the faces.
    DetachFromCache();
    Points_Z::Minimize();
    FreeArrays();
    flags &= ~kFlagBuilt;
}

bool Surface_Z::Mark()
{
    if (!Points_Z::Mark())
        return false;
    for (const SurfaceFace& face : faces)
        if (BaseObject_Z* reference = face.materialReference.Get())
            reference->Mark();
    return true;
}

uint32_t Surface_Z::GetElementCount() const
{
    return normals.GetCount();
}

uint16_t& Surface_Z::CacheBackReference(uint16_t subEntry)
{
    if (subEntry < faces.GetCount())
        return faces[subEntry].cacheSlot;
    // An unknown face still gets a writable reference. It is reset on each call so that a value
    // written through it earlier is not read back.
    unusedBackReference = kNotCached;
    return unusedBackReference;
}

const SurfaceCurve* Surface_Z::GetEdge(uint32_t i) const
{
    return i < pathCurves.GetCount() ? &pathCurves[i] : nullptr;
}

Vec3f Surface_Z::CornerPoint(const SurfaceFace& face, int k) const
{
    const SurfaceEdge& edge = corners[face.edges[k]];
    return points[face.Reversed(k) ? edge.endB : edge.endA];
}

void Surface_Z::GetPatchControlNet(const SurfaceFace& face, PatchControlNet& out) const
{
    // Each edge gives its start point and its two inner controls, in the order it is walked.
    auto walk = [&](int k, int start, int firstInner, int secondInner) {
        const SurfaceEdge& edge = corners[face.edges[k]];
        const uint16_t ends[4] = {edge.endA, edge.endB, edge.controlA, edge.controlB};
        // A reversed edge swaps both the ends and the controls: d = 1 picks end B, control B, then
        // control A.
        const int d = face.Reversed(k) ? 1 : 0;
        const Vec3f a = points[ends[d]];
        const Vec3f b = points[ends[2 + d]];
        const Vec3f c = points[ends[3 - d]];
        out.points[start] = {a.x, a.y, a.z, 1.0f};
        out.points[firstInner] = {b.x, b.y, b.z, 1.0f};
        out.points[secondInner] = {c.x, c.y, c.z, 1.0f};
    };
    // The walks go round the 4 x 4 net: corners 0 to 3 land on points 0, 3, 15 and 12, and each
    // edge leaves its last point to the next walk.
    walk(0, 0, 1, 2);
    walk(1, 3, 7, 11);
    walk(2, 15, 14, 13);
    walk(3, 12, 8, 4);
    ControlPoint* p = out.points;
    p[5] = p[1] + p[4] - p[0];
    p[6] = p[7] + p[2] - p[3];
    p[10] = p[14] + p[11] - p[15];
    p[9] = p[13] + p[8] - p[12];
    for (int i : {5, 6, 9, 10})
        p[i].w = 1.0f;
}

bool Surface_Z::GetTextureDirection(const SurfaceFace& face, const Surface_Z& surface, Vec3f& out)
{
    const Material_Z* material = face.material;
    if (!material || surface.texCoords.GetCount() == 0)
        return false;
    const Vec2f mapped(material->uvM00, material->uvM01);       // (1, 0) through the texture transform
    const Vec2f uv0 = surface.texCoords[face.texCoords[0]];
    const Vec2f e1 = surface.texCoords[face.texCoords[1]] - uv0;
    const Vec2f e2 = surface.texCoords[face.texCoords[2]] - uv0;
    // The mapped vector is solved as a * e1 + b * e2, and the same weights then apply to the
    // surface's corner vectors. With e1 = (2, 0), e2 = (0, 1) and mapped = (1, 0), a is 0.5 and b
    // is 0, giving half the vector from corner 0 to corner 1. The result is not normalised.
    const float det = Vec2f::Cross(e1, e2);
    if (AbsF(det) <= kNearZero * kNearZero)
        return false;
    const float a = Vec2f::Cross(mapped, e2) / det;
    const float b = Vec2f::Cross(e1, mapped) / det;
    const Vec3f p0 = surface.CornerPoint(face, 0);
    out = (surface.CornerPoint(face, 1) - p0) * a + (surface.CornerPoint(face, 2) - p0) * b;
    return true;
}

void Surface_Z::DetachFromCache()
{
    // The world triangles kept under this surface's address must not be found by another object
    // made there later.
    if (gData.colTriangleCache != nullptr)
        gData.colTriangleCache->DropOwner(this);
    ColSurfaceCache_Z* cache = gData.colSurfaceCache;
    for (uint32_t i = 0; i < faces.GetCount(); ++i) {
        SurfaceFace& face = faces[i];
        if (face.cacheSlot == kNotCached)
            continue;
        if (cache)
            cache->FreeSlot(face.cacheSlot, *this, static_cast<uint16_t>(i));
        // The number is cleared even when there is no cache, so a second detach finds nothing to
        // free.
        face.cacheSlot = kNotCached;
    }
}

void Surface_Z::FreeArrays()
{
    wireCurves.Free();
    pathCurves.Free();
    faces.Free();
    corners.Free();
    normals.Free();
    colours.Free();
    texCoords.Free();
    conditions.Free();
    curveTree.Free();
    cellGrid.reset();
}

bool Surface_Z::GetPatchPoint(int32_t face, float u, float v, Vec3f& out)
{
    ColSurfaceCache_Z* cache = gData.colSurfaceCache;
    if (cache == nullptr || face < 0 || static_cast<uint32_t>(face) >= faces.GetCount())
        return false;
    GetSurfacePatchPoint(*cache, *this, static_cast<uint16_t>(face), out, u, v);
    return true;
}
