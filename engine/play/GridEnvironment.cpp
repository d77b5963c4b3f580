/*
 * Collects the collision volumes around a group of bodies from the world's spatial grid. The grid
 * query gives candidate objects for a square on the ground plane; those that may be queried and
 * that no body moves then add their boxes, spheres and triangles to the environment. The query
 * leaves marks that have to be cleared once its results are read.
 */
#include "engine/play/GridEnvironment.h"

#include "engine/scene/Node_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/physics/PhysicObj_Z.h"
#include "engine/scene/WorldQueries.h"

#include <algorithm>
#include <cstdint>

namespace {

// What each collector offers of an object's volumes: include and exclude masks.
constexpr uint32_t kGatherBoxInclude = 0x3480;
constexpr uint32_t kGatherSphereInclude = 0x3900;
constexpr uint32_t kGatherExclude = 8;
// Collision triangles take part through their material's mask: the static volumes' bits and
// those of a material as it is made (7), so that plain triangle ground is gathered.
constexpr uint32_t kGatherTriangleInclude = kGatherBoxInclude | 7;

/// The nodes the bodies move, sorted.
std::vector<const Node_Z*> BodyNodesOf(const std::vector<PhysicObj_Z*>& bodies)
{
    std::vector<const Node_Z*> out;
    out.reserve(bodies.size());
    for (PhysicObj_Z* body : bodies)
        if (const Handle_Z* handle = body->GetNodeHandle())
            if (const auto* node = dynamic_cast<const Node_Z*>(handle->Get()))
                out.push_back(node);
    // Sorted by address for the binary search in the gathering loop; a node listed twice does no
    // harm there.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

bool GatherGridEnvironment(NodeWorld& world, const Vec3f& centre, float radius, const std::vector<PhysicObj_Z*>& bodies,
                           std::vector<SeadResult>& results, GroupEnvironment& environment)
{
    environment.Clear();
    // Sized before the query takes the data pointer; resizing while the query is in use would
    // leave it pointing at old storage.
    results.resize(kSeadQueryCapacity);
    SeadQuery query = MakeSeadQuery(world.GetWorldIndex(), results.data(), kSeadQueryCapacity);
    // These are opposite corners of a square in x and z: centre (10, 4) with radius 3 gives (7, 1)
    // and (13, 7). Height plays no part until the collectors get the sphere.
    Sead_QuerySegment(world, Vec2f(centre.x - radius, centre.z - radius), Vec2f(centre.x + radius, centre.z + radius),
                      query);
    const std::vector<const Node_Z*> bodyNodes = query.count > 0 ? BodyNodesOf(bodies) : std::vector<const Node_Z*>();
    const Sphere within{centre, radius};
    for (int32_t i = 0; i < query.count; ++i) {
        const SeadResult& r = results[static_cast<size_t>(i)];
        if (r.node == nullptr || (r.node->flags & Node_Z::kQueryable) == 0 ||
            std::binary_search(bodyNodes.begin(), bodyNodes.end(), r.node))
            continue;
        const auto* object = dynamic_cast<const NodeObject_Z*>(r.object);
        if (object == nullptr)
            continue;
        const Mat4x4& matrix = r.node->GetWorldMatrix();
        // The node's handle value goes along with its volumes, so an element can be traced to its
        // owner.
        const uint32_t owner = r.node->GetHandle().Value();
        object->CollectBoxes(matrix, within, kGatherBoxInclude, kGatherExclude, owner, environment.boxes);
        object->CollectSpheres(matrix, within, kGatherSphereInclude, kGatherExclude, owner, environment.spheres);
        // The triangle mask is 0x3480 | 7, that is 0x3487.
        object->CollectTriangles(matrix, within, kGatherTriangleInclude, kGatherExclude, owner, INT32_MAX,
                                 environment.triangles);
    }
    // The loop skips with continue and never returns, so this is reached for every query made.
    ClearSeadQueryMarks(query);
    return environment.Any();
}
