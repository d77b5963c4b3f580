/*
 * Turns SDL events into key, mouse, joystick and pad states that can be read at any time. Open
 * registers an event watch that passes each event to HandleEvent, which converts the values and
 * stores them. Pump makes SDL raise its waiting events, then closes and opens devices so the lists
 * follow what is plugged in. Devices are matched by SDL's instance id, and a newly opened one has
 * its current values read once, since events tell only of changes. Mouse motion and wheel add up
 * until TakeMouseMotion collects them.
 */
#include "platform/host/input/SdlInput.h"

#include "platform/host/input/SdlKeyCodes.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace host {
namespace {

// Open and Close must use the same mask, because SDL counts the starts and quits of each
// subsystem.
constexpr Uint32 kSdlInputSystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

int WatchSdlInputEvent(void* userData, SDL_Event* event)
{
    static_cast<SdlInput*>(userData)->HandleEvent(*event);
    // SDL ignores the result of an event watch, so this neither drops nor keeps the event.
    return 0;
}

int32_t ScaleJoystickAxis(int32_t value)
{
    // Division truncates toward zero, so raw values from -127 to 127 read as 0; 16384 gives 128
    // and 32767 gives 256.
    return std::clamp(value * 256 / 32767, -256, 256);
}

int32_t HatHundredthsOfDegree(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // Covers the centred hat and any combination that is not one of the eight directions.
    default: return -1;
    }
}

// SDL's y axes point down; the pad's point up.
int16_t UpPositive(int16_t value)
{
    // Negating -32768 gives 32768, which does not fit 16 bits; the work is done in 32 bits and the
    // result is held at 32767.
    return static_cast<int16_t>(std::clamp(-static_cast<int32_t>(value), -32768, 32767));
}

// The bits follow XInput's gamepad button word. A button without a bit there gives 0, which
// HandleControllerButton can apply without changing anything.
uint16_t PadButtonBit(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 0x0001;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 0x0002;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 0x0004;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 0x0008;
    case SDL_CONTROLLER_BUTTON_START: return 0x0010;
    case SDL_CONTROLLER_BUTTON_BACK: return 0x0020;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 0x0040;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 0x0080;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 0x0100;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 0x0200;
    case SDL_CONTROLLER_BUTTON_A: return 0x1000;
    case SDL_CONTROLLER_BUTTON_B: return 0x2000;
    case SDL_CONTROLLER_BUTTON_X: return 0x4000;
    case SDL_CONTROLLER_BUTTON_Y: return 0x8000;
    default: return 0;
    }
}

// DirectInput's order: left, right, middle, then the extra buttons.
int MouseSlotOfButton(int button)
{
    // The cases are spelled out because SDL numbers the middle button before the right one, so
    // subtracting 1 would swap those two slots.
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

} // namespace

SdlInput::~SdlInput()
{
    Close();
}

bool SdlInput::Open()
{
    if (open)
        return true;
    // Joysticks keep working while the window is in the background, as the game expects.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(kSdlInputSystems) != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL keeps this pointer until Close removes the watch, so the object must stay at its
    // address; the deleted copy operations help to hold that.
    SDL_AddEventWatch(&WatchSdlInputEvent, this);
    open = true;
    // Picks up what was plugged in before the start, without waiting for the first Pump.
    OpenNewDevices();
    return true;
}

void SdlInput::Close()
{
    if (!open)
        return;
    // The watch goes first so that no event reaches the states while devices are being closed, and
    // the devices are closed before their subsystems are shut down.
    SDL_DelEventWatch(&WatchSdlInputEvent, this);
    for (OpenJoystick& joystick : joysticks)
        SDL_JoystickClose(joystick.joystick);
    joysticks.clear();
    for (OpenPad& pad : pads) {
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
        // Resetting the whole slot also clears the connected flag and the instance id, so the slot
        // counts as free on the next Open.
        pad = OpenPad{};
    }
    SDL_QuitSubSystem(kSdlInputSystems);
    // With no subsystem left, SDL_Quit also frees SDL's own global state.
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
    open = false;
}

void SdlInput::Pump()
{
    if (!open)
        return;
    // The watch runs inside this call, so the states are current when it returns. The flush at the
    // end begins at SDL_KEYDOWN, which leaves quit and window events queued for whoever drains
    // them.
    SDL_PumpEvents();
    // Closing comes before opening so that a slot freed by an unplugged pad can take a new one in
    // the same call.
    CloseDetachedDevices();
    OpenNewDevices();
    // The states were taken as the events were raised; the queued copies would only pile up when no
    // window drains the queue.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_CONTROLLERSENSORUPDATE);
}

int32_t SdlInput::ShowCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    // Asks SDL for the resulting state instead of trusting the request, so the answer tells what
    // really holds.
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? 0 : -1;
}

void SdlInput::WarpCursor(SDL_Window* window, int32_t x, int32_t y)
{
    if (!window)
        return;
    // A driver without a system cursor raises the warp as a motion event at once (the event watch
    // takes it); the game moved the cursor itself, so that motion is not the player's.
    const int32_t keptX = motionX;
    const int32_t keptY = motionY;
    SDL_WarpMouseInWindow(window, x, y);
    // If 5 units were waiting and the warp raised 300 more, the total goes back to 5: motion
    // gathered earlier survives and only the jump is lost.
    motionX = keptX;
    motionY = keptY;
    // Set here because a driver that raises no event at once would leave the old position in
    // place.
    cursorX = x;
    cursorY = y;
}

bool SdlInput::PushKey(int32_t keyCode, bool down)
{
    const int32_t scancode = ScancodeOfKeyCode(keyCode);
    // 0 is SDL's unknown scancode, so nothing is queued for it.
    if (scancode == 0)
        return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    // SDL_PushEvent gives 1 when queued, 0 when filtered out and a negative value on error. Event
    // watches run within it, so an open SdlInput has the new key state by the time this returns.
    return SDL_PushEvent(&event) == 1;
}

void SdlInput::TakeMouseMotion(int32_t& dx, int32_t& dy, int32_t& wheelOut)
{
    dx = motionX;
    dy = motionY;
    wheelOut = wheel;
    // Zeroed after reading, so each movement is handed out once; a second call with no event in
    // between gives zeros.
    motionX = 0;
    motionY = 0;
    wheel = 0;
}

bool SdlInput::SetRumble(int pad, uint16_t low, uint16_t high)
{
    // The range is tested first because the number is then used as an index.
    if (pad < 0 || pad >= kPadCount || pads[pad].controller == nullptr)
        return false;
    return SDL_GameControllerRumble(pads[pad].controller, low, high, 0xFFFFFFFFu) == 0;
}

bool SdlInput::IsKnownInstance(int32_t instance) const
{
    // Looks in both lists, since a device lives in just one of them. Empty pad slots hold -1, so
    // that id counts as known while a slot is free.
    const bool joystick = std::any_of(joysticks.begin(), joysticks.end(),
                                      [instance](const OpenJoystick& j) { return j.instance == instance; });
    return joystick || std::any_of(std::begin(pads), std::end(pads),
                                   [instance](const OpenPad& p) { return p.instance == instance; });
}

void SdlInput::OpenNewDevices()
{
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // The index is only a place in SDL's current list and shifts as devices come and go; the
        // instance id stays with a device while it is attached. A pad left out for lack of a slot
        // remains unknown, so it is tried again on each Pump.
        if (!IsKnownInstance(SDL_JoystickGetDeviceInstanceID(index)))
            OpenDevice(index);
    }
}

void SdlInput::OpenDevice(int deviceIndex)
{
    if (SDL_IsGameController(deviceIndex)) {
        OpenPad* slot = std::find_if(std::begin(pads), std::end(pads), [](const OpenPad& p) { return !p.controller; });
        if (slot == std::end(pads))
            return; // a fifth pad is left out, never read as a joystick
        slot->controller = SDL_GameControllerOpen(deviceIndex);
        if (!slot->controller)
            return;
        slot->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot->controller));
        slot->state = PadInput{};
        slot->state.connected = true;
        // Controls already held raise no event, so their values are read here, through the same
        // handlers as events to get the same scaling and bits.
        for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
            HandleControllerAxis(*slot, axis, SDL_GameControllerGetAxis(slot->controller, static_cast<SDL_GameControllerAxis>(axis)));
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
            HandleControllerButton(*slot, button, SDL_GameControllerGetButton(slot->controller, static_cast<SDL_GameControllerButton>(button)) != 0);
        return;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick)
        return;
    OpenJoystick record;
    record.joystick = joystick;
    record.instance = SDL_JoystickInstanceID(joystick);
    // Capped to the size of the state's array: a device with 40 buttons shows its first 32, and
    // HandleEvent drops events for the rest. Axes and hats are limited to 8 and 4 in the same way.
    record.state.buttonCount = std::min(SDL_JoystickNumButtons(joystick), 32);
    for (int axis = 0; axis < std::min(SDL_JoystickNumAxes(joystick), 8); ++axis)
        record.state.axes[axis] = ScaleJoystickAxis(SDL_JoystickGetAxis(joystick, axis));
    for (int hat = 0; hat < std::min(SDL_JoystickNumHats(joystick), 4); ++hat)
        record.state.hats[hat] = HatHundredthsOfDegree(SDL_JoystickGetHat(joystick, hat));
    for (int button = 0; button < record.state.buttonCount; ++button)
        record.state.buttons[button] = SDL_JoystickGetButton(joystick, button) ? 0x80 : 0;
    joysticks.push_back(record);
}

void SdlInput::CloseDetachedDevices()
{
    // Runs from the back so that an erase moves only entries already checked. Later joysticks move
    // down one index, so an index is not a lasting name for a device.
    for (size_t i = joysticks.size(); i-- > 0;) {
        if (!SDL_JoystickGetAttached(joysticks[i].joystick)) {
            SDL_JoystickClose(joysticks[i].joystick);
            joysticks.erase(joysticks.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (OpenPad& pad : pads) {
        if (pad.controller && !SDL_GameControllerGetAttached(pad.controller)) {
            SDL_GameControllerClose(pad.controller);
            // The slot is emptied in place, so the other pads keep their numbers: pulling pad 0
            // leaves pad 1 as pad 1.
            pad = OpenPad{};
        }
    }
}

// The pointer leads into a vector, so it must not be kept past an opening or closing of devices.
// Null is normal: SDL also raises joystick events for game controllers, which are not in this
// list.
SdlInput::OpenJoystick* SdlInput::FindJoystick(int32_t instance)
{
    for (OpenJoystick& joystick : joysticks) {
        if (joystick.instance == instance)
            return &joystick;
    }
    return nullptr;
}

SdlInput::OpenPad* SdlInput::FindPad(int32_t instance)
{
    for (OpenPad& pad : pads) {
        // An empty slot holds instance -1, so the controller is tested as well to keep such an id
        // from matching it.
        if (pad.controller && pad.instance == instance)
            return &pad;
    }
    return nullptr;
}

void SdlInput::HandleControllerAxis(OpenPad& pad, int axis, int16_t value)
{
    PadInput& s = pad.state;
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: s.thumbLX = value; break;
    case SDL_CONTROLLER_AXIS_LEFTY: s.thumbLY = UpPositive(value); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: s.thumbRX = value; break;
    case SDL_CONTROLLER_AXIS_RIGHTY: s.thumbRY = UpPositive(value); break;
    // Clamped before the cast to 8 bits, so a negative reading becomes 0 and does not wrap; 16384
    // gives 127 and 32767 gives 255.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: s.leftTrigger = static_cast<uint8_t>(std::clamp(value * 255 / 32767, 0, 255)); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: s.rightTrigger = static_cast<uint8_t>(std::clamp(value * 255 / 32767, 0, 255)); break;
    default: break;
    }
}

void SdlInput::HandleControllerButton(OpenPad& pad, int button, bool down)
{
    const uint16_t bit = PadButtonBit(button);
    // Releasing A while up is held turns 0x1001 into 0x0001, leaving the other buttons as they
    // were.
    pad.state.buttons = static_cast<uint16_t>(down ? pad.state.buttons | bit : pad.state.buttons & ~bit);
}

void SdlInput::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Code 0 means the key is unknown here, so entry 0 is never written.
        if (const int32_t code = KeyCodeOfScancode(event.key.keysym.scancode))
            keys[code] = event.type == SDL_KEYDOWN ? 0x80 : 0;
        break;
    case SDL_MOUSEMOTION:
        // Relative motion is added up, since several events may arrive between two reads; the
        // absolute position just takes the newest value.
        motionX += event.motion.xrel;
        motionY += event.motion.yrel;
        cursorX = event.motion.x;
        cursorY = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const int slot = MouseSlotOfButton(event.button.button); slot >= 0)
            mouseButtons[slot] = event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
        break;
    case SDL_MOUSEWHEEL:
        // A flipped wheel reports the opposite sign, so it is turned back: y of -1 when flipped
        // gives +120, and 2 normal notches give 240.
        wheel += (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y) * 120;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            foreground = true;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            foreground = false;
        break;
    case SDL_JOYAXISMOTION:
        // The device is looked up first and the axis number checked against the array; an event
        // failing either test is dropped.
        if (OpenJoystick* j = FindJoystick(event.jaxis.which); j && event.jaxis.axis < 8)
            j->state.axes[event.jaxis.axis] = ScaleJoystickAxis(event.jaxis.value);
        break;
    case SDL_JOYHATMOTION:
        if (OpenJoystick* j = FindJoystick(event.jhat.which); j && event.jhat.hat < 4)
            j->state.hats[event.jhat.hat] = HatHundredthsOfDegree(event.jhat.value);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (OpenJoystick* j = FindJoystick(event.jbutton.which); j && event.jbutton.button < 32)
            j->state.buttons[event.jbutton.button] = event.type == SDL_JOYBUTTONDOWN ? 0x80 : 0;
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (OpenPad* p = FindPad(event.caxis.which))
            HandleControllerAxis(*p, event.caxis.axis, event.caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (OpenPad* p = FindPad(event.cbutton.which))
            HandleControllerButton(*p, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    default:
        break;
    }
}

} // namespace host
