/*
 * Places the camera for the scripted shots and eases it there. SetupScriptedMode works out the
 * wanted eye and target when a mode starts, and UpdateScriptedCamera then moves those points as
 * the subjects move, damps the smoothed pair towards them and hands over to ApplyOutput. The two
 * share member state: the remembered focus points and side sign of the two-shot, and the anchor,
 * centre and time of the orbit. Setup therefore has to run before the first update of a mode.
 */
#include "game/player/CameraMove_G.h"

#include "engine/maths/Quat.h"
#include "engine/maths/ScalarMath.h"
#include "engine/play/GameWorld.h"
#include "engine/world/World_Z.h"
#include "game/player/CameraGeometry.h"

#include <cmath>

namespace {

// Per size class 0, 1 and 2 (modes 1 and 3 read every other class as 1).
constexpr float kSearchRadius[3] = {2.0f, 4.0f, 6.0f};
constexpr float kOrbitDistance[3] = {3.0f, 5.0f, 7.0f};
constexpr float kTwoShotBack[3] = {-0.2f, 1.5f, 3.0f};
constexpr float kTwoShotSide[3] = {0.3f, 1.0f, 2.0f};
constexpr float kTwoShotUp[3] = {0.15f, 0.0f, 0.0f};
constexpr float kOrbitSearchRadius = 7.0f;
constexpr float kOrbitScale = 0.14285715f;
constexpr float kOrbitSwing = 0.5f;
constexpr float kOrbitSpeed = 0.2f;
constexpr float kOrbitRate = 1.5f;
constexpr float kEyeRate = 1.02f;
constexpr float kTargetRate = 1.03f;
constexpr float kReplaceDistance = 0.5f;
constexpr float kTwoShotFallbackRadius = 5.0f;
constexpr float kNoZoneViewDistance = 100.0f;
constexpr float kMinViewAngle = 0.01f;
constexpr float kShortGap = 1e-6f;
const Vec3f kUp{0.0f, 1.0f, 0.0f};

// Sizes such as -1 or 3 give row 1, so the result is a valid index into the three-entry tables
// whatever a caller put in sizeClass.
int32_t RowOf(int32_t size) { return size == 0 || size == 2 ? size : 1; }

bool Resolves(Handle_Z handle) { return handle.Get() != nullptr; }

CameraQuery QueryOf(const World_Z* world)
{
    CameraQuery query;
    query.world = world != nullptr ? GameWorld::AsNodeWorld(world->GetHandle()) : nullptr;
    return query;
}

void Approach(Vec3f& smoothed, const Vec3f& desired, float rate, float dt)
{
    // Rate 0 means a cut. The update multiplies the damping factors into the rates, so a factor of
    // 0 ends up here and the smoothed point jumps.
    if (rate == 0.0f)
        smoothed = desired;
    else
        smoothed.DampTowards(desired, rate, dt);
}

} // namespace

// Outputs are written only as far as the focus objects resolve, so callers must preset both.
// Without A nothing changes; with A alone the preset distance stays; with both, subjects 4 apart
// give their midpoint and a distance of 7.
void CameraMove_G::GetOrbitCentre(Vec3f& centre, float& distance) const
{
    if (!Resolves(setup.focusA))
        return;
    const Vec3f a = CameraFocusPoint(setup.focusA);
    if (!Resolves(setup.focusB)) {
        centre = a;
        return;
    }
    const Vec3f b = CameraFocusPoint(setup.focusB);
    centre = (a + b) * 0.5f;
    distance = (a - b).Length() + 3.0f;
}

void CameraMove_G::PlaceTwoShot(const Vec3f& a, const Vec3f& b, float sign, int32_t size)
{
    Vec3f d = a - b;
    // The large shot counts only three quarters of the height difference, which flattens both the
    // direction and the length used below.
    if (size == 2)
        d.y *= 0.75f;
    const float length = d.Length();
    // Classes without a row of their own take class 1's, as in the other modes (the shot would
    // otherwise stand on B looking at B).
    const int32_t row = RowOf(size);
    viewAngle = kRightAngle;
    const float back = kTwoShotBack[row];
    const float side = kTwoShotSide[row];
    const float up = kTwoShotUp[row];
    // Coinciding points give no direction to divide by, so the shot is settled here without a
    // sight test.
    if (length <= kShortGap) {
        desiredEye = b;
        desiredTarget = a;
        return;
    }
    const Vec3f u = d / length;
    // A quarter turn of u in the horizontal plane. It is not renormalised, so the sideways offset
    // shrinks as the line between A and B gets steeper.
    const Vec3f s = Vec3f(u.z, 0.0f, -u.x) * sign;
    desiredEye = b - u * back + s * side + Vec3f(0.0f, up, 0.0f);
    // With back 1.5 and length 4.5 the target lies 1.5 / 6, a quarter of the way from B to A. The
    // negative back of class 0 would aim behind B, or divide by zero at length 0.2, so that class
    // aims at A.
    desiredTarget = back < 0.0f ? a : b + (a - b) * (back / (length + back));
    const CameraQuery query = QueryOf(ViewportWorld());
    const Vec3f focus = CameraFocusPoint(setup.focusA);
    Segment segment;
    MoveHit hit;
    Segment_Init(segment, desiredEye, focus);
    if (!IsSegmentBlocked(query, segment, hit))
        return;
    // A blocked view is first mirrored to the other side of the line; if that is blocked too, a
    // free point is searched around the focus. The target keeps its value in both cases.
    desiredEye = b - u * back - s * side;
    Segment_Init(segment, desiredEye, focus);
    if (IsSegmentBlocked(query, segment, hit))
        FindFreeViewpoint(query, focus, desiredEye, kTwoShotFallbackRadius);
}

void CameraMove_G::SetupScriptedMode()
{
    const CameraQuery query = QueryOf(ViewportWorld());
    const int32_t row = RowOf(setup.sizeClass);
    switch (currentMode) {
    case kModeStatic:
        viewAngle = kRightAngle;
        desiredTarget = CameraFocusPoint(setup.focusA);
        FindFreeViewpoint(query, desiredTarget, desiredEye, kSearchRadius[row]);
        return;
    case kModeTwoShot: {
        const Vec3f a = CameraFocusPoint(setup.focusA);
        const Vec3f b = CameraFocusPoint(setup.focusB);
        Vec3f d = a - b;
        d.y = 0.0f;
        if (d.SetLength(1.0f)) {
            const float dot = Vec3f::Dot(d, sharedSideAxis);
            // The axis is replaced only when the new line lies more than 60 degrees off it. When a
            // later shot swaps A and B, d and sideSign both change sign, so the eye stays on the
            // same side of the pair.
            if (AbsF(dot) < 0.5f)
                sharedSideAxis = dot > 0.0f ? d : -d;
            sideSign = Vec3f::Dot(d, sharedSideAxis) > 0.0f ? 1.0f : -1.0f;
        } else {
            sideSign = -1.0f;
        }
        rememberedB = b;
        rememberedA = a;
        PlaceTwoShot(rememberedA, rememberedB, sideSign, setup.sizeClass);
        return;
    }
    case kModeOrbit: {
        viewAngle = kRightAngle;
        float distance = kOrbitDistance[row];
        GetOrbitCentre(desiredTarget, distance);
        FindFreeViewpoint(query, desiredTarget, orbitAnchor, kOrbitSearchRadius);
        // Rescales the found anchor by distance / 7: one found 7 away with distance 5 ends up 5
        // away.
        orbitAnchor = desiredTarget - (desiredTarget - orbitAnchor) * distance * kOrbitScale;
        orbitOffset = desiredTarget - orbitAnchor;
        // Equals the update's swing at scriptedTime 0, where the cosine is 1.
        orbitAngle = -kOrbitSwing;
        orbitOrientation = Quat::FromAxisAngle(kUp, orbitAngle);
        orbitOffset = Quat::RotateVector(orbitOrientation, orbitOffset);
        desiredEye = desiredTarget - orbitOffset;
        orbitCentre = desiredTarget;
        return;
    }
    case kModeFixed:
        viewAngle = setup.viewAngle > kMinViewAngle ? setup.viewAngle : kRightAngle;
        desiredEye = Resolves(setup.focusB) ? CameraFocusPoint(setup.focusB) : setup.point;
        desiredTarget = CameraFocusPoint(setup.focusA);
        return;
    case kModeEyeAt:
        viewAngle = setup.viewAngle > kMinViewAngle ? setup.viewAngle : kRightAngle;
        return;
    default:
        return;
    }
}

void CameraMove_G::UpdateScriptedCamera(float dt)
{
    scriptedTime += dt;
    float eyeRate = eyeDamping * kEyeRate;
    float targetRate = targetDamping * kTargetRate;
    switch (currentMode) {
    case kModeTwoShot: {
        const Vec3f b = CameraFocusPoint(setup.focusB);
        // Small movements leave the shot still; beyond 0.5 it is placed anew. B is handled first,
        // so when both moved the second placement uses both new points.
        if ((b - rememberedB).Length() > kReplaceDistance) {
            rememberedB = b;
            PlaceTwoShot(rememberedA, rememberedB, sideSign, setup.sizeClass);
        }
        const Vec3f a = CameraFocusPoint(setup.focusA);
        if ((a - rememberedA).Length() > kReplaceDistance) {
            rememberedA = a;
            PlaceTwoShot(rememberedA, rememberedB, sideSign, setup.sizeClass);
        }
        break;
    }
    case kModeOrbit: {
        // Starting from the old centre makes the shift zero when focusA no longer resolves. The
        // distance is just a required output here.
        Vec3f centre = orbitCentre;
        float distance = 0.0f;
        GetOrbitCentre(centre, distance);
        // Height is left out, so a jumping subject does not lift the orbit.
        const Vec3f shift(centre.x - orbitCentre.x, 0.0f, centre.z - orbitCentre.z);
        orbitAnchor += shift;
        desiredTarget += shift;
        orbitCentre = desiredTarget;
        // The offset is rebuilt from the unrotated anchor, so the swing angle is absolute and does
        // not add up over frames.
        orbitOffset = desiredTarget - orbitAnchor;
        orbitAngle = -kOrbitSwing * std::cos(kOrbitSpeed * scriptedTime);
        orbitOrientation = Quat::FromAxisAngle(kUp, orbitAngle);
        orbitOffset = Quat::RotateVector(orbitOrientation, orbitOffset);
        desiredEye = desiredTarget - orbitOffset;
        // Replaces the damped rates, so the setup's damping factors have no effect on an orbit.
        eyeRate = kOrbitRate;
        targetRate = kOrbitRate;
        break;
    }
    case kModeFixed:
        if (setup.viewAngle > kMinViewAngle)
            viewAngle = setup.viewAngle;
        desiredEye = Resolves(setup.focusB) ? CameraFocusPoint(setup.focusB) : setup.point;
        desiredTarget = CameraFocusPoint(setup.focusA);
        break;
    default:
        break;
    }
    Approach(smoothedEye, desiredEye, eyeRate, dt);
    Approach(smoothedTarget, desiredTarget, targetRate, dt);
    // The camera zones carry no distance entry of their own here: the view reaches 100.
    ApplyOutput(targetHandle, viewAngle, kNoZoneViewDistance, kScriptedNearPlane, 0.0f);
}
