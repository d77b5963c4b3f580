/*
 * Lays out a race's course as a flat list of gates on the cursor, in driving order: the start
 * once, then for each lap the checkpoints followed by the end gate. Places and rotations come from
 * the race, the widths from a query on the race world.
 */
#include "game/ai/PathCursorGates.h"

#include "engine/maths/Quat.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/ai/PathCursor.h"
#include "game/gps/RaceQueries.h"

namespace {

constexpr float kStartBack = 60.0f;
constexpr float kGateBack = 1.0f;

/// The ground-plane part of the forward axis turned by the stored rotation vector.
Vec2f Heading(const RaceOrientation& orientation)
{
    // Only x and z are kept and they are not rescaled, so a gate pitched up or down gets a heading
    // shorter than 1.
    const Vec3f forward = Quat::RotateVector(Quat::FromRotationVector(orientation.rotation), {0.0f, 0.0f, 1.0f});
    return {forward.x, forward.z};
}

void AddGate(PathCursor& cursor, const MissionInfo& race, const RaceWorld& world, const Vec3f& at,
             const RaceOrientation& orientation, float back)
{
    const float width = GetRaceGateWidth(world, race, at.x, at.z);
    cursor.gates.Add(PathGate::Make({at.x, at.z}, Heading(orientation), width, back));
}

/// The spline object of the first child of the race's world object that carries one.
Handle_Z FindSplineNetwork(const MissionInfo& race)
{
    // A world object that is null or no Node_Z casts to null; the loop then does not run and the
    // empty handle is returned.
    const auto* object = dynamic_cast<const Node_Z*>(race.levelObject.Get());
    for (const Node_Z* child = object != nullptr ? object->firstChild : nullptr; child != nullptr;
         child = child->nextSibling) {
        if (child->object != nullptr && child->object->type == static_cast<uint16_t>(ObjectType::SplineGraph))
            return child->object->GetHandle();
    }
    return Handle_Z();
}

} // namespace

void InitCursorGates(PathCursor& cursor, const MissionInfo& race, int32_t laps, const RaceWorld& world)
{
    cursor.ResetGates();
    cursor.splineNetwork = FindSplineNetwork(race);
    if (laps < 0)
        laps = race.lapCount;
    // Laps of 0 and 1 both give one pass. Three checkpoints over 2 laps make 1 + 2 x 4 = 9 gates.
    laps = laps <= 1 ? 1 : laps;
    AddGate(cursor, race, world, race.startPosition, race.startRotation, kStartBack);
    for (int32_t lap = 0; lap < laps; ++lap) {
        for (uint32_t i = 0; i < race.checkpoints.GetCount(); ++i) {
            // There may be fewer orientations than checkpoints; the remaining gates take the
            // default one.
            const RaceOrientation orientation =
                i < race.orientations.GetCount() ? race.orientations[i] : RaceOrientation();
            AddGate(cursor, race, world, race.checkpoints[i], orientation, kGateBack);
        }
        AddGate(cursor, race, world, race.endPosition, race.endRotation, kGateBack);
    }
}
