// Feeds arbitrary bytes as a curved surface and the shapes of its collision queries: the first 64
// bytes are sixteen floats (a segment, a radius, a sphere and the masks' words), the rest the
// surface payload (with its cell grid when it has one). A surface that loads answers every query on
// a node at the identity: casts, sweeps, contacts into an empty or a full list, triangles through
// the cache, the nearest curve point and the curve measures, with the wire tree's walk and the
// grid's walks.

#include "engine/collision/ContactList.h"
#include "engine/geometry/Surface_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/physics/ColSurfaceCache_Z.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/FuzzMatrixPools.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kSurfaceShapeBytes = 64;

void RunSurfaceQueries(Surface_Z& surface, Node_Z& node, const float (&f)[16])
{
    uint32_t values[4];
    std::memcpy(values, &f[12], sizeof(values));
    Segment segment;
    Segment_Init(segment, Vec3f(f[0], f[1], f[2]), Vec3f(f[3], f[4], f[5]));
    segment.radius = f[6];
    const Sphere sphere{Vec3f(f[7], f[8], f[9]), f[10]};
    MoveHit hit;
    hit.Reset(segment.length);
    ContactList contacts;
    contacts.count = (values[3] & 2) != 0 ? ContactList::kCapacity : 0;
    SeadHitReport report;
    report.nearest = &hit;
    report.contacts = &contacts;
    const ObjectTestArgs cast{&node, nullptr, &segment, &report, {values[0], values[1], values[2], values[3]}};
    surface.Collide(cast);
    surface.CollideQueryA(cast);
    surface.CollideQueryB(cast);
    const ObjectTestArgs touch{&node, nullptr, &sphere, &report, {values[0], values[1], values[2], values[3]}};
    surface.CollideBox(touch);
    std::vector<EnvironmentTriangle> triangles;
    const uint64_t include = values[0] | uint64_t{values[1]} << 32;
    const uint64_t exclude = values[2] | uint64_t{values[3]} << 32;
    surface.CollectTriangles(node.GetWorldMatrix(), sphere, include, exclude, 0, static_cast<int32_t>(values[1] & 0xFF),
                             triangles);
    CurvePointResult curve;
    surface.FindNearestCurvePoint(node, nullptr, segment, curve);
    Vec3f point;
    surface.CurveLengthAt(node.GetWorldMatrix(), values[0] & 7, f[11], point);
    surface.CurveParamAtLength(node.GetWorldMatrix(), values[0] & 7, f[11], point);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    static FuzzMatrixPools pools;
    static ColTriangleCache_Z triangleCache;
    static ColSurfaceCache_Z surfaceCache;
    if (!triangleCache.Allocated())
        triangleCache.Reset();
    if (size < kSurfaceShapeBytes)
        return 0;
    float shapes[16];
    std::memcpy(shapes, data, sizeof(shapes));
    ColTriangleCache_Z* previousTriangles = gData.colTriangleCache;
    ColSurfaceCache_Z* previousSurfaces = gData.colSurfaceCache;
    gData.colTriangleCache = &triangleCache;
    gData.colSurfaceCache = &surfaceCache;
    {
        Surface_Z surface;   // gives its cache slots and triangles back when it goes
        ByteReader reader(data + kSurfaceShapeBytes, size - kSurfaceShapeBytes);
        if (surface.Load(reader)) {
            // Bounds that every shape of the input may reach, so that the queries go inside.
            surface.bounds[3] = 1e6f;
            Node_Z node;
            node.SetWorldMatrix(Mat4x4::Identity());
            node.object = &surface;
            RunSurfaceQueries(surface, node, shapes);
            node.object = nullptr;
        }
    }
    gData.colTriangleCache = previousTriangles;
    gData.colSurfaceCache = previousSurfaces;
    return 0;
}
