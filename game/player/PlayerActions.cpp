/*
 * Turns the actions of one input context into a control record: the movement stick, the same stick
 * as a direction relative to the camera, the camera stick and the button entries.
 * PlayerActionReader makes the lookups, and a constant table decides what each entry copies.
 * Fields that the table does not choose, and the motion input of a centred stick, keep what the
 * record held, so the caller must hand over a record in its reset state.
 */
#include "game/player/PlayerActions.h"

#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/maths/Quat.h"
#include "game/agents/ControlRecord.h"

#include <cmath>

namespace {

/// What an entry copies of its action.
enum Copy : uint8_t { kValue = 1, kFirst = 2, kSecond = 4, kFlags = kFirst | kSecond };

// A row's position in the table is the slot it fills, so the order of the rows is part of the
// record's layout.
struct EntrySource {
    PlayerAction action;
    uint8_t copy;
};

/// Entry 6 has no action and stays as reset.
constexpr EntrySource kRecordEntries[ControlRecord::kSlotCount] = {
    {PlayerAction::Accel, kValue | kFirst},
    {PlayerAction::Brake, kValue | kFirst},
    {PlayerAction::Handbrake, kFirst},
    {PlayerAction::Boost, kFlags},
    {PlayerAction::Context, kFlags},
    {PlayerAction::Respawn, kValue | kFlags},
    {PlayerAction::None, 0},
    {PlayerAction::PadDown, kFlags},
    {PlayerAction::PadLeft, kFlags},
    {PlayerAction::PadUp, kFlags},
    {PlayerAction::PadRight, kFlags},
    {PlayerAction::LFront, kFlags},
    {PlayerAction::RFront, kFlags},
    {PlayerAction::LBack, kFlags},
    {PlayerAction::RBack, kFlags},
    {PlayerAction::CameraLeft, kValue},
    {PlayerAction::CameraRight, kValue},
    {PlayerAction::CameraUp, kValue},
    {PlayerAction::CameraDown, kValue},
    {PlayerAction::CameraReset, kSecond},
};

// Opposite actions cancel out: right at 1 and left at 0.25 give x = 0.75. Up is positive z.
Vec3f StickOf(const PlayerActionReader& a, PlayerAction left, PlayerAction right, PlayerAction up, PlayerAction down)
{
    return Vec3f(a.Value(right) - a.Value(left), 0.0f, a.Value(up) - a.Value(down));
}

} // namespace

float PlayerActionReader::Value(PlayerAction action) const
{
    const InputAction* found = input.GetAction(context, static_cast<int32_t>(action));
    return found != nullptr ? found->value : 0.0f;
}

uint8_t PlayerActionReader::FirstFlag(PlayerAction action) const
{
    const InputAction* found = input.GetAction(context, static_cast<int32_t>(action));
    return found != nullptr ? found->down : 0;
}

uint8_t PlayerActionReader::SecondFlag(PlayerAction action) const
{
    const InputAction* found = input.GetAction(context, static_cast<int32_t>(action));
    return found != nullptr ? found->pressed : 0;
}

void FillFromActions(const PlayerActionReader& actions, const Vec3f& cameraForward, ControlRecord& record)
{
    Vec3f stick = StickOf(actions, PlayerAction::LeftAction, PlayerAction::RightAction, PlayerAction::UpAction,
                          PlayerAction::DownAction);
    float m = stick.Length();
    // A centred stick has no angle to turn, and the test also keeps the division below away from
    // zero.
    if (m > 0.0f) {
        // Two full directions at once, (1, 0, 1), have length 1.414 and become (0.707, 0, 0.707);
        // a shorter stick keeps its length as strength.
        if (m > 1.0f) {
            stick = stick / m;
            m = 1.0f;
        }
        Vec3f forward = cameraForward;
        // Drops the camera's pitch, so looking up or down does not tilt the movement.
        forward.y = 0.0f;
        const float a = std::atan2(stick.z, stick.x);
        // The quarter turn is taken off because a stick pushed straight up has the angle pi/2 and
        // must leave the forward axis unturned.
        Vec3f direction = Quat::RotateVector(Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), a - 1.5707964f), forward);
        // Flattening shortened the forward axis, so the direction is brought back to length 1
        // before the stick's strength is applied: a half-pushed stick gives a length of 0.5.
        direction.Normalize();
        record.motionInput = direction * m;
    }
    record.directionA = stick;
    Vec3f camera = StickOf(actions, PlayerAction::CameraLeft, PlayerAction::CameraRight, PlayerAction::CameraUp,
                           PlayerAction::CameraDown);
    if (const float length = camera.Length(); length > 1.0f)
        camera = camera / length;
    record.directionB = camera;
    for (int32_t i = 0; i < ControlRecord::kSlotCount; ++i) {
        const EntrySource& source = kRecordEntries[i];
        ControlSlot& slot = record.slots[i];
        if (source.copy & kValue)
            slot.value = actions.Value(source.action);
        if (source.copy & kFirst)
            slot.down = actions.FirstFlag(source.action);
        if (source.copy & kSecond)
            slot.pressed = actions.SecondFlag(source.action);
        // Cleared for every entry, including the one without an action, whose zero copy bits keep
        // the reader from being asked for index -1.
        slot.released = 0;
    }
}
