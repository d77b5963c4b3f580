/*
 * Ranks the listed vehicles by distance after each update and flags those the camera can see.
 * RankVehicles finds the eye and the camera, then runs up to three passes over the shared list: a
 * camera ranking that favours vehicles in view, a ranking by distance from the player, and the
 * visibility pass. Results are written into the vehicles themselves, and the player's vehicle gets
 * the same fixed distance in both rankings.
 */
#include "game/vehicles/MVehicle_Manager_G.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/Sphere.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/MVehicle_G.h"

#include <algorithm>

namespace {

constexpr float kVehicleRadius = 5.0f;
constexpr float kOutsideFactor = 5.0f;

} // namespace

void RankVehicleList(MVehicle_G* const* vehicles, uint32_t count, const Vec3f& eye,
                     const std::function<bool(const Vec3f&)>& visible)
{
    // Vehicles past kMaxRanked are left out of the ranking and keep the distance and rank they
    // had.
    const uint32_t n = std::min(count, MVehicle_Manager_G::kMaxRanked);
    MVehicle_G* order[MVehicle_Manager_G::kMaxRanked];
    for (uint32_t i = 0; i < n; ++i) {
        MVehicle_G& v = *vehicles[i];
        float d = (v.position - eye).Length();
        // An unseen vehicle ranks as if five times farther away: one at 20 counts as 100 and falls
        // behind a visible one at 90. The player's override comes after this, so visibility does
        // not affect it.
        if (!visible(v.position))
            d *= kOutsideFactor;
        if (v.isPlayerVehicle != 0)
            d = MVehicle_Manager_G::kPlayerDistance;
        v.managerDistance = d;
        order[i] = &v;
    }
    // A selection sort that swaps only on a strictly smaller distance keeps equal ones in order.
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t best = i;
        for (uint32_t j = i + 1; j < n; ++j)
            if (order[j]->managerDistance < order[best]->managerDistance)
                best = j;
        if (best != i)
            std::swap(order[i], order[best]);
        order[i]->managerRank = static_cast<int32_t>(i);
    }
}

// Fills its own distance and rank fields and ignores visibility, so being out of view does not
// push a vehicle back here.
void RankVehiclesForBodies(MVehicle_G* const* vehicles, uint32_t count, const Vec3f& player)
{
    const uint32_t n = std::min(count, MVehicle_Manager_G::kMaxRanked);
    MVehicle_G* order[MVehicle_Manager_G::kMaxRanked];
    for (uint32_t i = 0; i < n; ++i) {
        MVehicle_G& v = *vehicles[i];
        v.presenceDistance = v.isPlayerVehicle != 0 ? MVehicle_Manager_G::kPlayerDistance : (v.position - player).Length();
        order[i] = &v;
    }
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t best = i;
        for (uint32_t j = i + 1; j < n; ++j)
            if (order[j]->presenceDistance < order[best]->presenceDistance)
                best = j;
        if (best != i)
            std::swap(order[i], order[best]);
        order[i]->presenceRank = static_cast<int32_t>(i);
    }
}

void CullVehicleList(MVehicle_G* const* vehicles, uint32_t count, const std::function<bool(const Vec3f&)>& visible)
{
    for (uint32_t i = 0; i < count; ++i)
        vehicles[i]->visibleToCamera = visible(vehicles[i]->position) ? 1 : 0;
}

void MVehicle_Manager_G::Update(float dt)
{
    ObjectGame_Z::Update(dt);
    RankVehicles();
}

bool MVehicle_Manager_G::RankVehicles()
{
    Vec3f eye;
    // Without a camera position nothing is written, and the vehicles keep their last ranks and
    // flags.
    if (!GetLocalPlayerCameraPosition(eye))
        return false;
    const Renderer_Z* renderer = gData.renderer;
    const int32_t view = std::max(GetFirstView(), 0);
    const Node_Z* node = renderer != nullptr && view < Renderer_Z::kSplitViewports
                             ? dynamic_cast<const Node_Z*>(renderer->GetViewport(view).camera.Get())
                             : nullptr;
    const Camera_Z* camera = node != nullptr ? dynamic_cast<const Camera_Z*>(node->object) : nullptr;
    // With no camera every vehicle counts as visible, which leaves the camera ranking to plain
    // distance. Testing a sphere of radius 5 keeps a vehicle in view while its centre is just
    // outside the frustum.
    const auto visible = [camera](const Vec3f& at) {
        if (camera == nullptr)
            return true;
        Sphere inView;
        TransformSphere(camera->GetInverseMatrix(0), Sphere{at, kVehicleRadius}, inView);
        uint32_t clip = 0;
        return IsSphereInFrustum(camera->GetFrustum(), inView, clip);
    };
    const DynArray_Z<MVehicle_G*, 8>& list = MVehicle_G::List();
    RankVehicleList(list.GetArray(), list.GetCount(), eye, visible);
    Vec3f player;
    // The second source is asked only when the first fails; if both fail, the presence ranks stay
    // as they were.
    if (GetLocalPlayerOrigin(player) || GetLocalPlayerPosition(player))
        RankVehiclesForBodies(list.GetArray(), list.GetCount(), player);
    CullVehicleList(list.GetArray(), list.GetCount(), visible);
    return true;
}
