#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

union SDL_Event;
struct SDL_Window;
struct _SDL_Joystick;
struct _SDL_GameController;

namespace host {

/// One joystick as the game reads it: axes X, Y, Z, Rx, Ry, Rz, slider 0, slider 1 in -256..256,
/// hats in hundredths of a degree clockwise from up (-1 centred) and 32 buttons (0x80 down).
struct JoystickInput {
    int32_t axes[8] = {};
    int32_t hats[4] = {-1, -1, -1, -1};
    uint8_t buttons[32] = {};
    int32_t buttonCount = 0;
};

/// One pad as the game reads it: the classic pad's button bits, triggers 0..255 and sticks with y
/// up positive.
struct PadInput {
    bool connected = false;
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

/// The keyboard, the mouse, the joysticks and up to four game controllers over SDL2. The states are
/// kept from the events SDL raises (an event watch sees every event, pushed or pumped, before the
/// window's pump takes it), not from SDL's own arrays, so pushed events drive the game exactly as
/// real ones. A device SDL knows as a game controller is a pad and never also a joystick.
/// Main thread.
class SdlInput {
public:
    static constexpr int kPadCount = 4;
    static constexpr int kKeyCount = 256;
    static constexpr int kMouseButtonCount = 8;

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Starts SDL's joystick and game-controller support and watches the events; false with the
    /// error in Error().
    bool Open();
    void Close();
    /// Lets SDL raise the events of the frame, opens devices that appeared and closes those gone.
    void Pump();
    /// Mouse motion and wheel (120 a notch, forward positive) since the last call.
    void TakeMouseMotion(int32_t& dx, int32_t& dy, int32_t& wheel);

    /// 0x80 while the key of that game key code is down.
    const uint8_t* Keys() const { return keys; }
    const uint8_t* MouseButtons() const { return mouseButtons; }
    int32_t CursorX() const { return cursorX; }
    int32_t CursorY() const { return cursorY; }
    /// False while a window of the program has lost the keyboard focus.
    bool IsForeground() const { return foreground; }
    size_t JoystickCount() const { return joysticks.size(); }
    const JoystickInput& Joystick(size_t index) const { return joysticks[index].state; }
    const PadInput& Pad(int index) const { return pads[index].state; }
    /// Sets the pad's motors (0..65535) until changed; false when no pad answers there.
    bool SetRumble(int pad, uint16_t low, uint16_t high);
    const char* Error() const { return error; }

    /// Shows or hides the system cursor and answers its display counter as the game keeps it:
    /// 0 while shown, -1 while hidden.
    static int32_t ShowCursor(bool show);
    /// Moves the system cursor to that pixel of the window's client area and takes it as the
    /// cursor position; the jump is not mouse movement. Nothing without a window.
    void WarpCursor(SDL_Window* window, int32_t x, int32_t y);
    /// Queues a press or release of the key with that game key code, as the keyboard raises it;
    /// false for a key the game does not know or when SDL refuses the event. Test support: lets a
    /// run of the whole program drive the keyboard from its console.
    static bool PushKey(int32_t keyCode, bool down);

    /// Takes one event into the states (the event watch calls it).
    void HandleEvent(const SDL_Event& event);

private:
    struct OpenJoystick {
        _SDL_Joystick* joystick = nullptr;
        int32_t instance = -1;
        JoystickInput state;
    };
    struct OpenPad {
        _SDL_GameController* controller = nullptr;
        int32_t instance = -1;
        PadInput state;
    };

    void OpenNewDevices();
    void CloseDetachedDevices();
    void OpenDevice(int deviceIndex);
    bool IsKnownInstance(int32_t instance) const;
    OpenJoystick* FindJoystick(int32_t instance);
    OpenPad* FindPad(int32_t instance);
    void HandleControllerAxis(OpenPad& pad, int axis, int16_t value);
    void HandleControllerButton(OpenPad& pad, int button, bool down);

    bool open = false;
    const char* error = "";
    uint8_t keys[kKeyCount] = {};
    uint8_t mouseButtons[kMouseButtonCount] = {};
    int32_t motionX = 0;
    int32_t motionY = 0;
    int32_t wheel = 0;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    bool foreground = true;
    std::vector<OpenJoystick> joysticks;
    OpenPad pads[kPadCount];
};

} // namespace host
