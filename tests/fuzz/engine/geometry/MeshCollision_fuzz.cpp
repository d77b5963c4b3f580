// Feeds arbitrary bytes as a mesh and the shapes of its collision queries: the first 64 bytes are
// sixteen floats (a segment, a radius, a sphere and the masks' words), the next four the length
// of the leading part, then the leading part and the payload. A mesh that loads answers every
// query on a node at the identity (the collision tree's reader and walks, the contact
// generators, the triangle collection through the cache).

#include "engine/collision/ContactList.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/AnimNameTable.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/FuzzMatrixPools.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kShapeBytes = 64;

void RunMeshQueries(MeshPc_Z& mesh, Node_Z& node, const float (&f)[16])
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
    contacts.count = (values[3] & 1) != 0 ? ContactList::kCapacity : 0;
    SeadHitReport report;
    report.nearest = &hit;
    report.contacts = &contacts;
    const ObjectTestArgs cast{&node, nullptr, &segment, &report, {values[0], values[1], values[2], values[3]}};
    mesh.Collide(cast);
    mesh.CollideQueryA(cast);
    const ObjectTestArgs touch{&node, nullptr, &sphere, &report, {values[0], values[1], values[2], values[3]}};
    mesh.CollideBox(touch);
    std::vector<EnvironmentBox> boxes;
    std::vector<EnvironmentSphere> spheres;
    std::vector<EnvironmentTriangle> triangles;
    const Mat4x4& world = node.GetWorldMatrix();
    mesh.CollectBoxes(world, sphere, values[0], values[2], 0, boxes);
    mesh.CollectSpheres(world, sphere, values[0], values[2], 0, spheres);
    mesh.CollectTriangles(world, sphere, values[0], values[2], 0, static_cast<int32_t>(values[1] & 0xFF), triangles);
    CurvePointResult curve;
    mesh.FindNearestCurvePoint(node, nullptr, segment, curve);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    static FuzzMatrixPools pools;
    static ColTriangleCache_Z cache;
    if (!cache.Allocated())
        cache.Reset();
    if (size < kShapeBytes + 4)
        return 0;
    float shapes[16];
    std::memcpy(shapes, data, sizeof(shapes));
    uint32_t keyBytes;
    std::memcpy(&keyBytes, data + kShapeBytes, sizeof(keyBytes));
    const uint8_t* rest = data + kShapeBytes + 4;
    const size_t restSize = size - kShapeBytes - 4;
    if (keyBytes > restSize)
        return 0;
    ColTriangleCache_Z* previous = gData.colTriangleCache;
    gData.colTriangleCache = &cache;
    {
        Renderer_Z renderer;
        AnimNameTable names;
        MeshPc_Z mesh;   // gives its cached leaves back when it goes
        ByteReader keyReader(rest, keyBytes);
        ByteReader payloadReader(rest + keyBytes, restSize - keyBytes);
        if (mesh.ReadKey(keyReader) && mesh.LoadPayload(payloadReader, renderer, &names)) {
            Node_Z node;
            node.SetWorldMatrix(Mat4x4::Identity());
            node.object = &mesh;
            RunMeshQueries(mesh, node, shapes);
            node.object = nullptr;
        }
        mesh.geometry.Release(renderer);
    }
    gData.colTriangleCache = previous;
    return 0;
}
