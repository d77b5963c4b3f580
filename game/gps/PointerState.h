#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>

class InputPlatForm_Z;

/// The mouse pointer as the map pages follow it: moved, pressed and auto-repeat events of two
/// buttons (a repeat every 0.1 s while held), from the input manager's pointer position and
/// button bytes. Owned by its page; main thread; seconds.
class PointerState {
public:
    static constexpr float kRepeatPeriod = 0.1f;

    void Init() { *this = PointerState(); }
    /// Reads gData's input manager (nothing pressed without one).
    void Update(float dt);
    void Update(const Vec2f& pointer, uint8_t button1, uint8_t button2, float dt);

    bool GetPosition(Vec2f& out) const;
    bool GetScaledPosition(Vec2f& out, float width, float height) const;
    bool Moved() const { return moved != 0; }
    bool IsUp(int32_t button) const { return Button(button).up != 0; }
    bool IsPressed(int32_t button) const { return Button(button).heldFrames == 1; }
    bool IsRepeat(int32_t button) const { return Button(button).heldFrames > 1 && Button(button).repeatTimer == 0.0f; }

    uint8_t enabled = 0;

private:
    struct ButtonState {
        uint8_t up = 1;
        uint32_t heldFrames = 0;
        float repeatTimer = 0.0f;
    };
    const ButtonState& Button(int32_t b) const { return b == 2 ? button2 : button1; }
    void UpdateButton(ButtonState& button, uint8_t down, float dt) const;

    Vec2f position;
    uint8_t moved = 0;
    ButtonState button1;
    ButtonState button2;
};
