/*
 * Turns the map page's GPS route into a smooth path for the vehicle's guide ribbons and moves the
 * ribbons along it. Each frame the raw route is eased against smoothedRoute, guidePath is built
 * from the vehicle onto the result, and arrowPath takes a copy only if that build succeeds, so the
 * ribbons keep the last good path otherwise. A ribbon's distance along arrowPath is kept in its
 * origin.x between frames. Update stores the frame time and refreshes the path before moving the
 * ribbons, which depend on both.
 */
#include "game/weather/Navigator3dHUD.h"

#include "engine/maths/Quat.h"
#include "engine/maths/ScalarMath.h"
#include "engine/scene/GeometryHelpers.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/MapHUD.h"
#include "game/weather/NavigatorServices.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <algorithm>
#include <cmath>

namespace {

// The emitter: spawns only when told, with no distance test; ribbons of half width 2.25 that keep
// their own normal, stay where they are put and go at once when it stops.
constexpr uint32_t kArrowSpawnMode = 0x10;
constexpr float kArrowHalfWidth = 2.25f;
constexpr uint32_t kArrowDrawFlags = 0x20;
constexpr uint8_t kArrowMotion = 2;
constexpr uint8_t kArrowParticleFlags = 4;

// Easing the route toward the last frame's.
constexpr float kEaseReach = 20.0f;
constexpr float kEaseStartAlong = 10.0f;
constexpr int32_t kEaseLeastPoints = 4;

// The guide path: the junction 35 units along the route from the vehicle, points 10 apart after it,
// the bend 25 units ahead and dipping with the turn (1.5923567 per radian at its far end).
constexpr float kJoinAhead = 35.0f;
constexpr float kRouteStep = 10.0f;
constexpr float kBendAhead = 25.0f;
constexpr float kStraightAngle = 0.1f;
constexpr float kDipPerRadian = 1.5923567f;
constexpr float kAboveGround = 5.0f;
constexpr float kOffsetWeight = 0.8f;
constexpr float kOffsetWeightStep = 0.2f;

// The ribbons: fading in from 10 to 40 units and out over the last 50 of their range.
constexpr float kFadeStart = 10.0f;
constexpr float kFadeEnd = 40.0f;
constexpr float kFadeInRate = 0.0333f;
constexpr float kFadeOutLength = 50.0f;
constexpr float kFadeOutRate = 0.02f;
constexpr float kRibbonSegment = 2.0f;
constexpr float kRibbonTextureScale = 0.25f;
constexpr float kLookAhead = 10.0f;
constexpr float kEdgeOnDeadZone = 0.1f;
constexpr float kEdgeOnGain = 4.0f;
constexpr float kEdgeOnNearRate = 0.02f;
constexpr float kEdgeOnFloor = 0.5f;

// Opacity from 0 to 1 at distance x. With a range of 300, x = 25 gives 15 x 0.0333, about 0.5, and
// x = 275 gives 25 x 0.02 = 0.5. Negative distances give 0, which hides staggered ribbons that
// have not yet reached the start.
float Fade(float x, float range)
{
    if (x < kFadeStart)
        return 0.0f;
    if (x < kFadeEnd)
        return (x - kFadeStart) * kFadeInRate;
    if (x > range)
        return 0.0f;
    if (x > range - kFadeOutLength)
        return (range - x) * kFadeOutRate;
    return 1.0f;
}

Vec3f Flat(const Vec3f& v)
{
    Vec3f f(v.x, 0.0f, v.z);
    f.NormalizeXZ();
    return f;
}

} // namespace

Navigator3dHUD::~Navigator3dHUD()
{
    StopExtraEmitters();
    ReleaseArrows();
}

void Navigator3dHUD::Update(float dt)
{
    frameTime = dt;
    totalTime += dt;
    const MapHUD* map = GetPlayerMapHUD();
    const bool hasRoute = map != nullptr && map->GetGpsRouteCount() > 0;
    if (hasRoute || hadRoute != 0)
        UpdateGuidePath(dt);
    hadRoute = hasRoute ? 1 : 0;
    UpdateArrows();
}

void Navigator3dHUD::CreateArrows()
{
    // UpdateGuidePath calls this each frame that has a route, so an existing emitter must be left
    // as it is.
    if (arrowEmitter)
        return;
    SpecialEffectsManager_G* manager = NavigatorServices::Current().GetEffectsManager();
    if (manager == nullptr)
        return;
    auto* emitter = new ArrowEmitter();
    manager->AddEmitter(true, emitter);
    emitter->SetSpawnMode(kArrowSpawnMode);
    emitter->SetParticlesPerSpawn(kArrowCount);
    emitter->SetSizeRange(kArrowHalfWidth, kArrowHalfWidth);
    emitter->SetIntervalRange(0.01f, 0.01f);
    emitter->SetLifeRange(0.1f, 0.3f);
    emitter->SetAccelerationRange(Vec3f(), Vec3f());
    emitter->SetVelocityRange(Vec3f(), Vec3f());
    emitter->SetOffsetRange(Vec3f(), Vec3f());
    emitter->SetColourRange(Float4{1.0f, 1.0f, 1.0f, 1.0f}, Float4{1.0f, 1.0f, 1.0f, 1.0f});
    emitter->SetDrawFlags(kArrowDrawFlags);
    emitter->SetMotionMode(kArrowMotion);
    emitter->SetParticleFlags(kArrowParticleFlags);
    emitter->SetOpacityCurve(&ParticleCurveOne);
    emitter->SetSizeCurve(&ParticleCurveOne);
    emitter->SetMaterial(kArrowMaterial);
    emitter->SetPosition(Vec3f());
    // Registration placed it by the default layer; its own layer comes after.
    emitter->SetDrawLayer(kArrowLayer);
    emitter->SetRibbonLengthRange(1.0f, 1.0f);
    arrowEmitter.Attach(emitter);
    emitter->Start();
    // The emitter spawns only when told, so this one call makes the ribbons; StaggerArrows must
    // come after it because it spreads out ribbons that already exist.
    emitter->Spawn();
    arrowSlots.SetCount(kArrowCount, false, 0);
    StaggerArrows();
}

void Navigator3dHUD::ReleaseArrows()
{
    arrowEmitter.Stop();
    smoothedRoute.Clear();
}

void Navigator3dHUD::StaggerArrows()
{
    if (ArrowEmitter* emitter = arrowEmitter.Get()) {
        std::vector<SpecialEffectsRibbon_G>& ribbons = emitter->Particles();
        const float n = static_cast<float>(ribbons.size());
        // Spaces the ribbons evenly over one cycle, behind the start: with 16 of them the gap is
        // 18.75 units, and ribbon 4 begins at -75, reaching the start after 1.875 seconds at 40
        // units a second.
        for (size_t i = 0; i < ribbons.size(); ++i)
            ribbons[i].origin.x = -kCycle * static_cast<float>(i) / n;
    }
    // With no points left, the next EaseRoute fails its point count test and takes the raw route
    // unchanged.
    smoothedRoute.Clear();
}

void Navigator3dHUD::StopExtraEmitters()
{
    for (SpecialEffectsEmitterHold& hold : extraEmitters)
        hold.Stop();
    std::vector<SpecialEffectsEmitterHold>().swap(extraEmitters);
}

void Navigator3dHUD::AddExtraEmitter(SpecialEffectsBaseEmitter_G* emitter)
{
    extraEmitters.emplace_back(emitter);
}

// Needs at least one route point, as route[0] is read at once; UpdateGuidePath returns earlier for
// an empty route.
void Navigator3dHUD::EaseRoute(const MapHUD& map, float dt, std::vector<Vec3f>& eased) const
{
    const int32_t count = map.GetGpsRouteCount();
    const Vec3f* route = map.GetGpsRoutePoints();
    eased.assign(route, route + count);
    float along = 0.0f;
    Vec3f nearest;
    const float reach = smoothedRoute.Project(route[0], along, nearest);
    // Easing applies only if the new route begins close to the old one and near its start.
    // Otherwise, as after a new destination elsewhere, the raw route already in eased stands.
    if (!(reach < kEaseReach && along < kEaseStartAlong && smoothedRoute.GetCount() >= kEaseLeastPoints))
        return;
    eased[0] = nearest + (route[0] - nearest) * dt;
    float previousAlong = along;
    for (int32_t i = 1; i < count; ++i) {
        // Where the point projects too far from last frame's route, it is held to the point of
        // that route as far along as it lies from the point before.
        float pointAlong = 0.0f;
        Vec3f target;
        if (smoothedRoute.Project(route[i], pointAlong, target) >= kEaseReach) {
            pointAlong = previousAlong + (route[i] - route[i - 1]).Length();
            smoothedRoute.PointAtDistance(pointAlong, target);
        }
        // The gap to the new route closes by the fraction dt: at 0.02 seconds a point 10 units
        // away moves 0.2 units this frame.
        eased[static_cast<size_t>(i)] = target + (route[i] - target) * dt;
        previousAlong = pointAlong;
    }
}

// Appends to guidePath, which the caller must have cleared. On false only the start point has been
// added, and the caller leaves arrowPath alone.
bool Navigator3dHUD::BuildGuidePath(const Vec3f& vehicle, const Vec3f& heading)
{
    const Vec3f up(0.0f, kHeight, 0.0f);
    const Vec3f start = vehicle + up;
    guidePath.AddPoint(start);
    float s = 0.0f;
    Vec3f nearest;
    smoothedRoute.Project(start, s, nearest);
    // From here s is the distance along the route of the next point to take. If the vehicle
    // projects to 12, the junction lies at 47 and the first route point after the bend at 57.
    s += kJoinAhead;
    Vec3f join;
    smoothedRoute.PointAtDistance(s, join);
    join += up;
    s += kRouteStep;

    Vec3f toJoin(join.x - vehicle.x, 0.0f, join.z - vehicle.z);
    const float h = toJoin.LengthXZ();
    if (h > kJoinLimit)
        return false;
    toJoin.NormalizeXZ();

    const Quat turn = Quat::FromTwoVectors(heading, toJoin);
    const float angle = Quat::GetAngle(turn);
    if (angle > kStraightAngle) {
        // Each step turns the heading a further quarter of the way to the junction while the
        // radius grows. For a junction 65 units off, the radii are 25, 35, 45 and 55. The junction
        // itself, which would be k = 1, is not added.
        for (const float k : {0.0f, 0.25f, 0.5f, 0.75f}) {
            const Vec3f direction = Quat::RotateVector(Quat::Pow(turn, k), heading);
            const float r = k * (h - kBendAhead) + kBendAhead;
            Vec3f point = vehicle + direction * r;
            // The dip grows with both k and the turn: a quarter turn (1.5708 radians) at k = 0.75
            // lowers the point by about 1.88 units.
            float y = vehicle.y + direction.y * r + (join.y - vehicle.y) - k * angle * kDipPerRadian;
            // The ground is looked up from no lower than the vehicle, so a point that dips below
            // it does not start the lookup down there.
            const float ground =
                NavigatorServices::Current().GetGroundHeightUnder(Vec3f(point.x, std::max(vehicle.y, y), point.z));
            point.y = std::max(y, ground + kAboveGround);
            guidePath.AddPoint(point);
        }
    } else {
        guidePath.AddPoint(Vec3f(vehicle.x + kBendAhead * heading.x, join.y, vehicle.z + kBendAhead * heading.z));
    }

    // The route after the bend is pulled toward it, less at each of the next five points.
    const Vec3f offset = guidePath[guidePath.GetCount() - 1].position - join;
    float weight = kOffsetWeight;
    const float length = smoothedRoute.GetLength();
    while (s < length) {
        Vec3f q;
        smoothedRoute.PointAtDistance(s, q);
        q += up;
        s += kRouteStep;
        // The pull runs 0.8, 0.6, 0.4, 0.2 and about 0, then stops once the weight is negative,
        // which brings the path back onto the route without a kink.
        if (weight >= 0.0f) {
            q += offset * weight;
            weight -= kOffsetWeightStep;
        }
        guidePath.AddPoint(q);
    }
    return true;
}

void Navigator3dHUD::UpdateGuidePath(float dt)
{
    guidePath.Clear();
    const MapHUD* map = GetPlayerMapHUD();
    if (map == nullptr || map->GetGpsRouteCount() == 0) {
        ReleaseArrows();
        return;
    }
    CreateArrows();
    std::vector<Vec3f> eased;
    EaseRoute(*map, dt, eased);
    // Stored before the vehicle checks, so easing carries on in frames without a vehicle, and
    // before BuildGuidePath, which measures along it.
    smoothedRoute.SetPoints(static_cast<int32_t>(eased.size()), eased.data());

    Vec3f vehicle;
    Vec3f player;
    Vec3f heading;
    if (!GetLocalPlayerNodePosition(vehicle) || GetLocalPlayerVehicleObject() == nullptr ||
        !GetLocalPlayerPosition(player) || !GetLocalPlayerVehicleHeading(heading))
        return;
    // The junction direction is flat too, so the turn between the two holds no slope.
    heading.y = 0.0f;
    heading.NormalizeXZ();
    // A straight start gives two points, so it also needs at least one route point after them;
    // near the route's end that can fail and arrowPath stays as it was.
    if (BuildGuidePath(vehicle, heading) && guidePath.GetCount() >= 3)
        arrowPath.CopyFrom(guidePath);
}

void Navigator3dHUD::UpdateArrows()
{
    NavigatorServices& services = NavigatorServices::Current();
    int32_t state = 0;
    int32_t mode = 0;
    if (services.ReadCurrentMission(state, mode) && state != 0 && state != 1 && mode == kStillMissionMode)
        return;
    ArrowEmitter* emitter = arrowEmitter.Get();
    Vec3f vehicle;
    Vec3f player;
    float speed = 0.0f;
    if (emitter == nullptr || !GetLocalPlayerNodePosition(vehicle) || GetLocalPlayerVehicleObject() == nullptr ||
        !GetLocalPlayerPosition(player) || !GetLocalPlayerDisplaySpeed(speed) || !services.HasRoadStore())
        return;
    emitter->SetPosition(vehicle);
    Vec3f first;
    arrowPath.PointAtDistance(0.0f, first);
    const float length = arrowPath.GetLength();
    // On a path shorter than a cycle the fade follows the path's own end: at length 120 the
    // ribbons fade out between 70 and 120.
    const float range = std::min(kCycle, length);
    if (emitter->Particles().empty() || length == 0.0f)
        return;

    for (SpecialEffectsRibbon_G& ribbon : emitter->Particles()) {
        // Uses the position from before this frame's move. It is the straight distance to the
        // vehicle, while d is measured along the path.
        const float g = (ribbon.position - vehicle).Length();
        float d = ribbon.origin.x + frameTime * kSpeed;
        bool wrapped = false;
        // Subtracting whole cycles keeps the remainder, and with it the spacing between ribbons:
        // 301 becomes 1. The loop also covers a frame long enough for several cycles.
        while (d > kCycle) {
            d -= kCycle;
            wrapped = true;
        }
        float opacity = std::min(Fade(g, range), Fade(d, range));
        ribbon.segmentLength = kRibbonSegment;
        ribbon.segmentLengthSq = kRibbonSegment * kRibbonSegment;
        ribbon.textureOffset = 0.0f;
        ribbon.textureScale = kRibbonTextureScale;

        Vec3f head;
        arrowPath.PointAtDistance(d, head);
        ribbon.position = head;
        Vec3f ahead;
        arrowPath.PointAtDistance(d + kLookAhead, ahead);
        if (wrapped) {
            // A ribbon back at the start would otherwise stretch from the end of the path to it.
            Vec3f back = ahead - head;
            // Where the path has no direction here, the zero vector puts all the ribbon's points
            // at its head.
            if (!back.SetLength(1.0f))
                back = Vec3f();
            for (uint32_t k = 0; k < ribbon.points.GetCount(); ++k)
                ribbon.points[k] = head - back * (static_cast<float>(k) * kRibbonSegment);
        }

        // The ribbon rolls into the bend as seen from the vehicle: by the angle between its way and
        // the line of sight, signed by the side the path turns to.
        const Vec3f along = Flat(ahead - head);
        const Vec3f sight = Flat(head - vehicle);
        float roll = AngleBetween(along, sight);
        const Vec3f side(-sight.z, 0.0f, sight.x);
        // The side on which the path moves away sets the sign. Looking along +z, side is -x, so a
        // path heading toward +x gets a negative roll.
        if (Vec3f::Dot(ahead - first, side) < Vec3f::Dot(head - first, side))
            roll = -roll;
        // Within a quarter turn either way the rotated up vector cannot point below the
        // horizontal.
        roll = std::clamp(roll, -kPiF * 0.5f, kPiF * 0.5f);
        ribbon.ribbonNormal = Quat::RotateVector(Quat::FromAxisAngle(along, roll), Vec3f(0.0f, 1.0f, 0.0f));

        // Seen edge-on from the path's start a ribbon dims, less so far from the vehicle.
        Vec3f out = head - first;
        out.SetLength(1.0f);
        const float edge = std::clamp(std::fabs(Vec3f::Dot(ribbon.ribbonNormal, out)) - kEdgeOnDeadZone, 0.0f, 1.0f);
        const float distant = std::clamp(g * kEdgeOnNearRate, 0.0f, 1.0f);
        // An alignment of 0.3 gives edge 0.2. Next to the vehicle that makes 1 - 0.8 = 0.2, raised
        // to the floor of 0.5; at 25 units it makes 0.6, and from 50 units on there is no dimming.
        opacity *= std::max(1.0f - kEdgeOnGain * edge * (1.0f - distant), kEdgeOnFloor);
        ribbon.baseOpacity = opacity;
        ribbon.origin.x = d;
    }
}
