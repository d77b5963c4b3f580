/*
 * Finds the omni lights around a sphere by querying the grid over the sphere's X–Z square and
 * narrowing the nodes found: first by object type and flag, then by a 3D sphere test, last by the
 * reach of the light itself. The query marks nodes through a bit in their own flags, so a
 * gathering has to end by clearing those marks.
 */
#include "engine/maths/Sphere.h"
#include "engine/render/DrawContext.h"
#include "engine/render/InitRenderRecord.h"
#include "engine/render/LightGathering.h"
#include "engine/render/LightReachesSphere.h"
#include "engine/render/LightSet.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/OmniLightLink.h"
#include "engine/scene/SeadHandle_Z.h"

#include <memory>
#include <vector>

namespace {

constexpr int32_t kLightCandidates = 1024;
constexpr uint32_t kLightQueryMark = 2;
constexpr uint32_t kGatheredLightFlag = 0x400000u;

bool IsGatheredOmni(const Object_Z* object)
{
    return object != nullptr && object->type == static_cast<uint16_t>(ObjectType::Omni) &&
           (object->flags & kGatheredLightFlag) != 0;
}

// Counts a gathering for as long as it runs.
class LightQueryDepth {
public:
    explicit LightQueryDepth(int32_t& depth) : counter(depth) { ++counter; }
    ~LightQueryDepth() { --counter; }
    LightQueryDepth(const LightQueryDepth&) = delete;
    LightQueryDepth& operator=(const LightQueryDepth&) = delete;

private:
    int32_t& counter;
};

} // namespace

int32_t SeadHandle_Z::GatherLights(const Sphere& sphere, LightSet& lights, uint32_t required, uint32_t excluded)
{
    // Built before the early return, so the destructor takes the depth back down on every way out.
    const LightQueryDepth depth(queryDepth);
    lights.ClearLights();
    if (!IsSetUp())
        return 0;
    // The candidates and the render record are too large for the stack of a sanitised build.
    std::vector<SeadResult> results(kLightCandidates);
    SeadQuery query(results.data(), kLightCandidates, required, excluded, kLightQueryMark);
    SetSeadQueryRect(query, sphere.centre.x - sphere.radius, sphere.centre.z - sphere.radius,
                     sphere.centre.x + sphere.radius, sphere.centre.z + sphere.radius);
    Gather(query, required, excluded);
    const auto record = std::make_unique<DrawContext>();
    const float query4[4] = {sphere.centre.x, sphere.centre.y, sphere.centre.z, sphere.radius};
    for (int32_t i = 0; i < query.count; ++i) {
        Node_Z& node = *query.results[i].node;
        Object_Z* object = node.object;
        const float bounds4[4] = {node.bounds.centre.x, node.bounds.centre.y, node.bounds.centre.z, node.bounds.radius};
        // The grid knows only X and Z, so a light far above the sphere is still a candidate here;
        // height first counts in this test.
        if (!IsGatheredOmni(object) || !SpheresIntersect(bounds4, query4))
            continue;
        InitRenderRecord(*record);
        LightPlacement placement;
        // A node with no world matrix is placed at the centre of its bounds; rotation and scale
        // come from the node either way.
        if (node.worldMatrix != nullptr)
            placement.world = node.GetWorldMatrix();
        else
            placement.world.SetTranslation(node.bounds.centre);
        placement.rotation = node.worldRotation;
        placement.scale = node.worldScale;
        LightRecord light = SetupOmniForMesh(0, node.bounds, *record, placement, GatheredLightSource(*object));
        // The scratch record goes with this call; the list keeps no pointer into it.
        light.context = nullptr;
        if (LightReachesSphere(light, sphere))
            lights.AppendLight(light);
    }
    // Rejected candidates carry the mark too. A return between Gather and this call would leave it
    // set, and later queries using the same bit would pass over those nodes.
    ClearSeadQueryMarks(query);
    return lights.LightCount();
}
