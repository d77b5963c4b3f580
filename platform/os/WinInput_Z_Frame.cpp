/*
 * Turns raw keyboard, mouse, joystick and pad state into device channels, menu keys, mouse
 * movement and captured controls, once a frame. UpdateInput drives the steps: ApplyPads writes the
 * pads' values, then a single FrameStates snapshot is taken and shared by the steps after it.
 * ApplyBindings lays the snapshot and the joysticks over what the pads wrote, so it has to follow
 * ApplyPads. A text or binding capture reads the same snapshot and finishes through EndCapture.
 * CaptureJoystick builds the codes that JoystickValue takes apart, so those two must change
 * together.
 */
#include "platform/os/WinInput_Z.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NetPlayManager_Z.h"
#include "engine/render/Renderer_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kDisplayFlagFullScreen = 0x1u;
constexpr uint32_t kDisplayFlagDebugChord = 0x2000u;
// When set, ApplyMouse stops after zeroing its results, so buttons, wheel and cursor read as idle
// too, not just the movement.
constexpr uint32_t kDisplayFlagNoMouseMove = 0x80000u;

// The key codes that can be bound and named, in the order "the first key down" looks at them.
constexpr uint8_t kFrameBindableKeys[] = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,
    22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  42,  43,
    44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  59,  60,  61,  62,  63,  64,  65,
    66,  67,  68,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  86,  87,  88,  100, 101,
    102, 141, 156, 157, 179, 181, 184, 199, 200, 201, 203, 205, 207, 208, 209, 210, 211, 219, 220};

// The keyboard's menu keys: byte and key code (0 for a byte the keyboard leaves alone).
constexpr uint8_t kFrameKeyboardMenuKeys[InputDevice::kMenuKeyCount] = {
    28, 57, 1, 14, 0, 1, 200, 208, 203, 205, 201, 209, 74, 78, 0, 0, 59, 72, 80, 75, 77};

// A key that ends a text capture by setting typedKeyFlags instead of adding its name to the text.
struct TypedControlKey {
    uint8_t key;
    int32_t flags;
};

// Keys with flags 0 still have to be listed: without their entry CaptureTypedKey would append
// their KeyName to the text, as it does for other bindable keys.
constexpr TypedControlKey kFrameTypedControlKeys[] = {
    {14, WinInput_Z::kTypedBackspace}, {28, WinInput_Z::kTypedReturn}, {29, WinInput_Z::kTypedCtrl},
    {157, WinInput_Z::kTypedCtrl}, {42, WinInput_Z::kTypedShift}, {54, WinInput_Z::kTypedShift},
    {56, WinInput_Z::kTypedAlt}, {184, WinInput_Z::kTypedAlt}, {211, WinInput_Z::kTypedDelete},
    {15, 0}, {57, 0}, {199, 0}, {200, 0}, {201, 0}, {203, 0}, {205, 0}, {207, 0}, {208, 0}, {209, 0}, {210, 0},
    {219, 0}, {220, 0}};

bool IsTypedControlKey(int32_t key, int32_t& flags)
{
    for (const TypedControlKey& control : kFrameTypedControlKeys) {
        if (control.key == key) {
            flags = control.flags;
            return true;
        }
    }
    return false;
}

// A hat's direction (0 up, 1 right, 2 down, 3 left) or -1: 31500 itself and the centre are none.
int32_t InputHatDirection(int32_t hat)
{
    if (hat < 0)
        return -1;
    // The sector for 0 wraps round zero and is tested from both ends: 35000 and 1000 both give 0,
    // while 4500 already gives 1.
    if (hat < 4500 || hat > 31500)
        return 0;
    if (hat < 13500)
        return 1;
    if (hat < 22500)
        return 2;
    if (hat < 31500)
        return 3;
    return -1;
}

PadState PadStateOf(const host::PadInput& pad)
{
    PadState state;
    state.buttons = pad.buttons;
    state.leftTrigger = pad.leftTrigger;
    state.rightTrigger = pad.rightTrigger;
    state.thumbLX = pad.thumbLX;
    state.thumbLY = pad.thumbLY;
    state.thumbRX = pad.thumbRX;
    state.thumbRY = pad.thumbRY;
    return state;
}

// Buttons become 0 or 0xFF, while the triggers keep their own values. Each d-pad direction fills
// two entries, the same pairs the keyboard table serves with two keys: 200 raises entry 6 and 72
// raises entry 17. Entries 14 and 15 are not touched here.
void SetPadMenuKeys(InputDevice& device, const host::PadInput& pad)
{
    const auto down = [&pad](uint16_t bit) { return static_cast<uint8_t>((pad.buttons & bit) != 0 ? 0xFF : 0); };
    uint8_t* keys = device.menuKeys;
    keys[0] = keys[1] = keys[2] = keys[3] = 0;
    keys[4] = down(PadState::kBack);
    keys[5] = down(PadState::kStart);
    keys[6] = keys[17] = down(PadState::kDpadUp);
    keys[7] = keys[18] = down(PadState::kDpadDown);
    keys[8] = keys[19] = down(PadState::kDpadLeft);
    keys[9] = keys[20] = down(PadState::kDpadRight);
    keys[10] = keys[11] = keys[16] = 0;
    keys[12] = pad.leftTrigger;
    keys[13] = pad.rightTrigger;
}

} // namespace

bool WinInput_Z::IsBindableKey(int32_t keyCode)
{
    return std::find(std::begin(kFrameBindableKeys), std::end(kFrameBindableKeys), keyCode) != std::end(kFrameBindableKeys);
}

// The table is in ascending order, so of several held keys the lowest code wins: 30 and 42
// together give 30. Keys outside the table go unseen.
int32_t WinInput_Z::FirstKeyDown(const FrameStates& states)
{
    for (uint8_t key : kFrameBindableKeys) {
        if (states.keys[key] != 0)
            return key;
    }
    return -1;
}

void WinInput_Z::UpdateInput(float dt)
{
    UpdateCursorForOverlay();
    ResetDevices();
    host.Pump();
    ApplyPads();
    // ReadFrameStates leaves this untouched in the background, so the idle reading there relies on
    // the struct starting out zeroed.
    FrameStates states;
    ReadFrameStates(states);
    ApplyBindings(states);
    // Any key counts as activity on the first device, bound or not; ApplyBindings marks a device
    // just for controls that feed its channels.
    if (devices.GetCount() > 0 && std::any_of(std::begin(states.keys), std::end(states.keys), [](uint8_t k) { return k != 0; }))
        devices[0].activity = -1;
    ApplyMouse(states);
    CheckDebugChord(states);
    if (captureState == kCaptureText)
        CaptureTypedKey(states);
    if (captureState == kCaptureBinding)
        CaptureBinding(states);
    UpdateContexts(dt);
}

// The online overlay is worked with the mouse, so the system cursor shows while it is open.
void WinInput_Z::UpdateCursorForOverlay()
{
    if (!gData.netPlayManager)
        return;
    const bool open = gData.netPlayManager->IsOverlayOpen();
    // A negative counter stands for a hidden cursor. The host is called only when that disagrees
    // with the overlay, so the counter is not driven further up or down each frame.
    if (open && cursorDisplayCounter < 0)
        cursorDisplayCounter = host::SdlInput::ShowCursor(true);
    else if (!open && cursorDisplayCounter >= 0)
        cursorDisplayCounter = host::SdlInput::ShowCursor(false);
}

void WinInput_Z::ApplyPads()
{
    for (uint32_t i = 0; i < devices.GetCount(); ++i) {
        InputDevice& device = devices[i];
        // Cleared before the test, so a device whose pad is gone stops counting as a pad.
        device.padKind = 0;
        if (i >= static_cast<uint32_t>(host::SdlInput::kPadCount) || !host.Pad(static_cast<int>(i)).connected)
            continue;
        const host::PadInput& pad = host.Pad(static_cast<int>(i));
        device.padKind = InputDevice::kPadKindPad;
        ApplyPadState(static_cast<int32_t>(i), PadStateOf(pad), false);
        SetPadMenuKeys(device, pad);
        // A trigger must pass 16 to count as activity; the sticks are not looked at here.
        if (pad.buttons != 0 || pad.leftTrigger > 16 || pad.rightTrigger > 16)
            device.activity = -1;
    }
}

void WinInput_Z::ReadFrameStates(FrameStates& states)
{
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t wheel = 0;
    // Called ahead of the foreground test, so it runs every frame; what it returns in the
    // background is dropped.
    host.TakeMouseMotion(dx, dy, wheel);
    // In the background the keyboard and the mouse read as idle; joysticks are read directly.
    if (!host.IsForeground())
        return;
    std::copy(host.Keys(), host.Keys() + host::SdlInput::kKeyCount, states.keys);
    std::copy(host.MouseButtons(), host.MouseButtons() + host::SdlInput::kMouseButtonCount, states.mouseButtons);
    states.mouseX = dx;
    states.mouseY = dy;
    states.wheel = wheel;
}

// The high byte of a code is its kind. Kind 0 is a button number below 32; kind 1 has a hat in
// bits 4 to 7 and a direction below them; kinds 2 to 4 are axes, where a low part of 0 or 1 picks
// the negative or positive half. Code 0x411 is axis 1, positive half: a reading of 200 gives 200,
// or 255 when digital. A code that fits none of this gives 0.
int32_t WinInput_Z::JoystickValue(size_t joystick, int32_t code, uint8_t digital) const
{
    if (joystick >= host.JoystickCount() || code < 0 || code >= 0x500)
        return 0;
    const host::JoystickInput& state = host.Joystick(joystick);
    const int32_t kind = code >> 8;
    const int32_t index = code >> 4 & 0xF;
    const int32_t low = code & 0xF;
    if (kind == 0)
        return (code & 0xFF) < 32 && state.buttons[code & 0xFF] != 0 ? 255 : 0;
    if (kind == 1)
        return index < 4 && InputHatDirection(state.hats[index]) == low ? 255 : 0;
    int32_t axis = -1;
    if (kind == 2 && index < 2)
        axis = 6 + index;
    else if (kind == 3 && index < 3)
        axis = 3 + index;
    else if (kind == 4 && index < 3)
        axis = index;
    if (axis < 0 || low > 1)
        return 0;
    const int32_t v = state.axes[axis];
    if (digital != 0)
        return (low == 0 ? v < -128 : v > 128) ? 255 : 0;
    // The opposite half of the axis reads 0, so two channels can share one axis without cancelling
    // each other.
    return low == 0 ? std::max(-v, 0) : std::max(v, 0);
}

float WinInput_Z::SourceValue(const FrameStates& states, ControlId control, uint8_t digital) const
{
    if (control.device == ControlId::kKeyboard) {
        // While text is being captured the keyboard drives no channel, so a typed key does not
        // also act as a bound control.
        if (captureState == kCaptureText)
            return 0.0f;
        return control.code >= 0 && control.code < host::SdlInput::kKeyCount && (states.keys[control.code] & 0x80) != 0
                   ? 255.0f
                   : 0.0f;
    }
    if (control.device == ControlId::kMouse) {
        if (control.code >= 0 && control.code < 8)
            return states.mouseButtons[control.code] != 0 ? 255.0f : 0.0f;
        // Codes 8 and 9 are the two directions of the wheel, which count as pressed in a frame
        // whose snapshot holds wheel movement.
        if (control.code == 8)
            return states.wheel > 0 ? 255.0f : 0.0f;
        if (control.code == 9)
            return states.wheel < 0 ? 255.0f : 0.0f;
        return 0.0f;
    }
    if (control.device >= 0)
        return static_cast<float>(JoystickValue(static_cast<size_t>(control.device), control.code, digital));
    return 0.0f;
}

void WinInput_Z::ApplyBindings(const FrameStates& states)
{
    const uint32_t rows = std::min<uint32_t>(devices.GetCount(), kBindingRowCount);
    for (uint32_t i = 0; i < rows; ++i) {
        InputDevice& device = devices[i];
        const DynArray_Z<BindingEntry>& row = bindingRows[i];
        const uint32_t channels = std::min<uint32_t>(row.GetCount(), InputDevice::kChannelCount);
        for (uint32_t c = 0; c < channels; ++c) {
            const uint8_t digital = c < padControls.GetCount() ? padControls[c].digital : 0;
            float sum = SourceValue(states, row[c].primary, digital) + SourceValue(states, row[c].secondary, digital);
            // With 100 from one control and 200 from the other, the 300 is cut to 255 and the
            // channel gets 1.0.
            sum = std::min(sum, 255.0f);
            // The larger value wins, so a pad's reading survives an idle binding. A value left
            // from the last frame would win as well, so the channels must be reset before this
            // runs.
            device.channels[c].value = std::max(device.channels[c].value, sum / 255.0f);
            if (sum != 0.0f)
                device.activity = -1;
        }
        // The sign is flipped in place, so this must happen once after the values are written; a
        // second pass would undo it.
        device.shortValues[1] = static_cast<int16_t>(-device.shortValues[1]);
        device.shortValues[4] = static_cast<int16_t>(-device.shortValues[4]);
        MergeKeyboardMenuKeys(device, states);
    }
}

// Sets entries but never clears one, so what SetPadMenuKeys wrote for a pad stays. One key can
// raise several entries, as key 1 does for 2 and 5.
void WinInput_Z::MergeKeyboardMenuKeys(InputDevice& device, const FrameStates& states) const
{
    for (int b = 0; b < InputDevice::kMenuKeyCount; ++b) {
        const uint8_t key = kFrameKeyboardMenuKeys[b];
        if (key != 0 && (states.keys[key] & 0x80) != 0)
            device.menuKeys[b] = 0xFF;
    }
}

void WinInput_Z::ApplyMouse(const FrameStates& states)
{
    std::fill(std::begin(mouseButtons), std::end(mouseButtons), uint8_t{0});
    mouseMove[0] = mouseMove[1] = 0.0f;
    mouseWheel = 0;
    cursor[0] = cursor[1] = 0.0f;
    if ((gData.debugFlags[0] & kDisplayFlagNoMouseMove) != 0)
        return;
    // The factor is 0.5 at sensitivity 0, 1.25 at 50 and 2.0 at 100.
    const float scale = static_cast<float>(mouseSensitivity) * 0.01f * 1.5f + 0.5f;
    mouseMove[0] = static_cast<float>(states.mouseX) * scale;
    mouseMove[1] = static_cast<float>(invertYAxis != 0 ? states.mouseY : -states.mouseY) * scale;
    for (int b = 0; b < 8; ++b) {
        mouseButtons[b] = (states.mouseButtons[b] & 0x80) != 0 ? 0xFF : 0;
        if (mouseButtons[b] != 0 && devices.GetCount() > 0)
            devices[0].activity = -1;
    }
    // The cursor is a fraction of the render size: x 480 at a width of 1920 gives 0.25. The size
    // test guards the division; when the condition fails the cursor stays at 0, 0.
    if (host.IsForeground() && gData.renderer && gData.renderer->Width() > 0 && gData.renderer->Height() > 0) {
        int32_t x = host.CursorX();
        int32_t y = host.CursorY();
        // Clamped in full screen only, so in a window the fraction can fall below 0 or rise above
        // 1.
        if ((gData.debugFlags[0] & kDisplayFlagFullScreen) != 0) {
            x = std::clamp(x, 0, gData.renderer->Width());
            y = std::clamp(y, 0, gData.renderer->Height());
        }
        cursor[0] = static_cast<float>(x) / static_cast<float>(gData.renderer->Width());
        cursor[1] = static_cast<float>(y) / static_cast<float>(gData.renderer->Height());
    }
    mouseWheel = states.wheel;
}

void WinInput_Z::CheckDebugChord(const FrameStates& states)
{
    if ((gData.debugFlags[0] & kDisplayFlagDebugChord) == 0)
        return;
    // Bit 0x80 survives the AND only if all four keys have it set.
    const uint8_t down = (states.keys[54] & states.keys[42] & states.keys[157] & states.keys[29] & 0x80) != 0 ? 1 : 0;
    // Comparing with the previous check runs the line once, when the chord becomes complete, and
    // not again while it is held.
    if (down != 0 && debugChordDown == 0 && gData.console)
        gData.console->ExecLine("Source PS2User.tsc");
    debugChordDown = down;
}

void WinInput_Z::CaptureTypedKey(const FrameStates& states)
{
    // Counts calls, not seconds. Input is ignored until the count exceeds kCaptureDelayFrames,
    // which leaves time to let go of a key held when the capture began.
    captureDelay += 1.0f;
    if (captureDelay <= static_cast<float>(kCaptureDelayFrames))
        return;
    const int32_t key = FirstKeyDown(states);
    if (key < 0)
        return;
    int32_t flags = 0;
    if (IsTypedControlKey(key, flags)) {
        typedKeyFlags = flags;
    } else {
        const std::string name = KeyName(key);
        // The sizes are unsigned, so a text already at its limit is tested for before subtracting;
        // room is then 0 and the name adds nothing.
        const size_t room = kTextBytes - 1 > typedText.size() ? kTextBytes - 1 - typedText.size() : 0;
        typedText += name.substr(0, room);
    }
    EndCapture();
}

void WinInput_Z::StoreCaptured(ControlId control)
{
    (captureTarget != 0 ? capturedPrimary : capturedSecondary) = control;
    EndCapture();
}

// Buttons are searched first, then hats, then axes 6 and 7, 0 to 2 and 3 to 5; the first one in
// use wins. Hat 1 pointing right becomes 0x111, and axis 4 at 300 becomes 0x311, from group 0x300
// with i at 1.
bool WinInput_Z::CaptureJoystick(size_t joystick, int16_t& code) const
{
    // A pad is never in the joystick list, so no joystick is a pad read twice.
    const host::JoystickInput& state = host.Joystick(joystick);
    for (int32_t b = 0; b < state.buttonCount; ++b) {
        if (state.buttons[b] != 0) {
            code = static_cast<int16_t>(b);
            return true;
        }
    }
    for (int32_t h = 0; h < 4; ++h) {
        if (const int32_t direction = InputHatDirection(state.hats[h]); direction >= 0) {
            code = static_cast<int16_t>(0x100 | h << 4 | direction);
            return true;
        }
    }
    const struct { int32_t kind, first, count; } groups[] = {{0x200, 6, 2}, {0x400, 0, 3}, {0x300, 3, 3}};
    for (const auto& group : groups) {
        for (int32_t i = 0; i < group.count; ++i) {
            const int32_t v = state.axes[group.first + i];
            // The same threshold as the digital reading in JoystickValue, so an axis captured here
            // also reads as pressed there.
            if (v < -128 || v > 128) {
                code = static_cast<int16_t>(group.kind | i << 4 | (v > 0 ? 1 : 0));
                return true;
            }
        }
    }
    return false;
}

void WinInput_Z::CaptureBinding(const FrameStates& states)
{
    captureDelay += 1.0f;
    if (captureDelay <= static_cast<float>(kCaptureDelayFrames))
        return;
    // The button's index is its code, which SourceValue uses to find the same byte again; the
    // wheel is considered only when no button is down.
    const uint8_t* button = std::find_if(std::begin(states.mouseButtons), std::end(states.mouseButtons),
                                         [](uint8_t b) { return b != 0; });
    if (button != std::end(states.mouseButtons))
        StoreCaptured(ControlId{ControlId::kMouse, static_cast<int16_t>(button - std::begin(states.mouseButtons))});
    else if (states.wheel > 0)
        StoreCaptured(ControlId{ControlId::kMouse, 8});
    else if (states.wheel < 0)
        StoreCaptured(ControlId{ControlId::kMouse, 9});
    if (const int32_t key = FirstKeyDown(states); key >= 0)
        StoreCaptured(ControlId{ControlId::kKeyboard, static_cast<int16_t>(key)});
    for (size_t n = 0; n < host.JoystickCount(); ++n) {
        int16_t code = 0;
        if (CaptureJoystick(n, code))
            StoreCaptured(ControlId{static_cast<int16_t>(n), code});
    }
}
