/*
 * Turns raw pointer and button samples into per-frame state that the header's queries read. Update
 * must run once per frame, since a press is the frame where heldFrames equals 1.
 */
#include "game/gps/PointerState.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"

#include <cmath>

namespace {

// The pointer counts as still when it moved less than this on both axes.
constexpr float kStillTolerance = 0.0001f;

} // namespace

void PointerState::Update(float dt)
{
    const InputPlatForm_Z* input = gData.inputManager;
    if (input == nullptr) {
        // Passing the stored position back in means no movement is seen, and both buttons are
        // released.
        Update(position, 0, 0, dt);
        return;
    }
    Update({input->cursor[0], input->cursor[1]}, input->mouseButtons[0], input->mouseButtons[1], dt);
}

void PointerState::Update(const Vec2f& pointer, uint8_t down1, uint8_t down2, float dt)
{
    moved = 0;
    // The comparison is with the last accepted position, so slow drift adds up until it passes the
    // tolerance.
    if (enabled != 0
        && (std::fabs(pointer.x - position.x) > kStillTolerance || std::fabs(pointer.y - position.y) > kStillTolerance)) {
        position = pointer;
        moved = 1;
    }
    UpdateButton(button1, down1, dt);
    UpdateButton(button2, down2, dt);
}

void PointerState::UpdateButton(ButtonState& button, uint8_t down, float dt) const
{
    if (enabled != 0 && down != 0) {
        ++button.heldFrames;
        button.up = 0;
        button.repeatTimer += dt;
        // IsRepeat looks for a timer of exactly 0. With 0.03 s frames it reaches 0.12 on the
        // fourth held frame and is reset there.
        if (button.repeatTimer > kRepeatPeriod)
            button.repeatTimer = 0.0f;
        return;
    }
    button.heldFrames = 0;
    button.repeatTimer = 0.0f;
    button.up = 1;
}

bool PointerState::GetPosition(Vec2f& out) const
{
    if (enabled == 0)
        return false;
    out = position;
    return true;
}

bool PointerState::GetScaledPosition(Vec2f& out, float width, float height) const
{
    if (enabled == 0)
        return false;
    out = {position.x * width, position.y * height};
    return true;
}
