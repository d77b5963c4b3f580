#pragma once

#include "engine/geometry/SurfacePatch.h"
#include "engine/geometry/Surface_Z.h"

#include <algorithm>
#include <cmath>

/// Builds curved surfaces in code for the surface tests and benchmarks: square patches over the
/// x-z plane, facing +y, whose edges may bulge up or down, with the spheres and boxes of their
/// control nets as the big-file tool writes them.
class SurfaceBuilder {
public:
    explicit SurfaceBuilder(Surface_Z& surface) : s(surface) {}

    /// A patch of side size from (x, y, z) along +x and +z; bulge lifts the inner controls of its
    /// four edges (0 for a flat patch). Answers its number.
    uint16_t AddPatch(float x, float y, float z, float size, float bulge = 0.0f, uint16_t flags = 0)
    {
        const Vec3f c[4] = {{x, y, z}, {x + size, y, z}, {x + size, y, z + size}, {x, y, z + size}};
        SurfaceFace face;
        face.flags = flags & ~0x1Eu;   // every edge walked from its end A
        for (int k = 0; k < 4; ++k)
            face.edges[k] = AddEdge(c[k], c[(k + 1) % 4], bulge);
        PatchControlNet net;
        s.faces.Add(face);
        SurfaceFace& added = s.faces[s.faces.GetCount() - 1];
        s.GetPatchControlNet(added, net);
        Vec3f low = net.points[0].Xyz();
        Vec3f high = low;
        for (const ControlPoint& p : net.points) {
            low = Vec3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vec3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        const Vec3f centre = (low + high) * 0.5f;
        const Vec3f half = (high - low) * 0.5f;
        added.sphere = Sphere{centre, half.Length()};
        const float box[16] = {1, 0, 0, centre.x, 0, 1, 0, centre.y, 0, 0, 1, centre.z, half.x, half.y, half.z, 0};
        std::copy(std::begin(box), std::end(box), added.box);
        Bound();
        return static_cast<uint16_t>(s.faces.GetCount() - 1);
    }
    /// A straight edge from a to b with its controls at the thirds, lifted by bulge; its number.
    uint16_t AddEdge(const Vec3f& a, const Vec3f& b, float bulge = 0.0f)
    {
        const uint16_t first = static_cast<uint16_t>(s.points.GetCount());
        s.points.Add(a);
        s.points.Add(b);
        s.points.Add(a + (b - a) / 3.0f + Vec3f(0.0f, bulge, 0.0f));
        s.points.Add(a + (b - a) * (2.0f / 3.0f) + Vec3f(0.0f, bulge, 0.0f));
        s.corners.Add(SurfaceEdge{first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                  static_cast<uint16_t>(first + 3)});
        Bound();
        return static_cast<uint16_t>(s.corners.GetCount() - 1);
    }
    /// A wire (or path curve) along a new straight edge from a to b, its sphere round the edge.
    uint32_t AddCurve(DynArray_Z<SurfaceCurve, 8>& list, const Vec3f& a, const Vec3f& b, uint32_t flags = 0,
                      uint32_t contactKind = 0)
    {
        const uint16_t edge = AddEdge(a, b);
        list.Add(SurfaceCurve{Sphere{(a + b) * 0.5f, (b - a).Length() * 0.5f + 0.01f}, flags, contactKind, 0, edge});
        return list.GetCount() - 1;
    }
    /// A one-node curve tree whose first link is wire 0 and whose second link is empty.
    void AddWireTree()
    {
        const SurfaceCurve& wire = s.wireCurves[0];
        s.curveTree.Add(CurveTreeNode{wire.sphere, 0x1 | 0x8, 0, -1, {0, 0}});
    }

private:
    /// The object's bounding sphere round every point.
    void Bound()
    {
        Vec3f low = s.points[0];
        Vec3f high = low;
        for (const Vec3f& p : s.points) {
            low = Vec3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vec3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        const Vec3f centre = (low + high) * 0.5f;
        s.bounds[0] = centre.x;
        s.bounds[1] = centre.y;
        s.bounds[2] = centre.z;
        s.bounds[3] = (high - low).Length() * 0.5f + 0.01f;
    }

    Surface_Z& s;
};
