#pragma once

#include "engine/kernel/InputPlatForm_Z.h"
#include "platform/host/input/SdlInput.h"

#include <cstdint>
#include <string>

class Options;

/// The platform's input manager: the keyboard, the mouse, the joysticks and up to four pads read
/// through the SDL layer (host::SdlInput) into the player devices' channels and menu keys; binding
/// and typed-key captures, key and control names, pad vibration and the control settings. The
/// object in gData.inputManager from the platform modules' start-up to shutdown. Main thread.
class WinInput_Z : public InputPlatForm_Z {
public:
    static constexpr int kMaxPlayerDevices = 2;
    static constexpr int kCaptureDelayFrames = 25;
    static constexpr int kDefaultBindingCount = 24;
    /// Typed key flags of the control keys.
    static constexpr int32_t kTypedCtrl = 1;
    static constexpr int32_t kTypedShift = 2;
    static constexpr int32_t kTypedReturn = 4;
    static constexpr int32_t kTypedAlt = 8;
    static constexpr int32_t kTypedBackspace = 16;
    static constexpr int32_t kTypedDelete = 32;

    WinInput_Z();
    ~WinInput_Z() override;

    bool Init() override;
    void Shutdown() override;
    void AddDevice() override;
    void UpdateInput(float dt) override;
    void SetVibration(int32_t device, uint8_t rightMotor, uint8_t leftMotor) override;
    int32_t GetPadStatus(int32_t device, int32_t flag) override;
    void LoadActionNames() override;
    int32_t StartBindingCapture(ControlId (&out)[2], uint8_t target) override;
    void StartTextCapture() override;
    void EndCapture() override;
    std::string& GetBindingText(std::string& out, int32_t row, int32_t column) override;
    std::string& GetControlText(std::string& out, ControlId control) override;
    void SaveKeyMap() override;
    int32_t ReadKeyMap(const uint8_t* bytes, size_t size, DynArray_Z<BindingEntry>& out, int32_t row) override;
    int32_t WriteKeyMapRow(std::vector<uint8_t>& out, int32_t row) override;
    void SetCursorPosition(float x, float y) override;
    float GetPadControlValue(int32_t device, int32_t control, const PadState& state, uint8_t digital) override;

    /// Reads the mouse and pad settings and the binding rows ("Controls%02d") from the options
    /// file and the settings store; nothing when "NbPlayer" is in neither.
    void LoadSettings(const Options& options);
    /// The name of a key code, empty for a key that cannot be bound.
    static std::string KeyName(int32_t keyCode);
    /// True for the key codes that can be bound and named.
    static bool IsBindableKey(int32_t keyCode);

    host::SdlInput& Host() { return host; }
    int32_t InvertYAxis() const { return invertYAxis; }
    int32_t MouseSensitivity() const { return mouseSensitivity; }
    int32_t PadsSensitivity() const { return padsSensitivity; }
    /// The system cursor's display counter as the last show or hide answered (-1 before any).
    int32_t CursorDisplayCounter() const { return cursorDisplayCounter; }

private:
    /// The device states of one frame: keyboard and mouse read as idle while the window is in the
    /// background; joysticks always.
    struct FrameStates {
        uint8_t keys[host::SdlInput::kKeyCount] = {};
        uint8_t mouseButtons[host::SdlInput::kMouseButtonCount] = {};
        int32_t mouseX = 0;
        int32_t mouseY = 0;
        int32_t wheel = 0;
    };

    void SetDefaultBindings();
    void UpdateCursorForOverlay();
    void ReadFrameStates(FrameStates& states);
    void ApplyPads();
    void ApplyBindings(const FrameStates& states);
    float SourceValue(const FrameStates& states, ControlId control, uint8_t digital) const;
    int32_t JoystickValue(size_t joystick, int32_t code, uint8_t digital) const;
    void MergeKeyboardMenuKeys(InputDevice& device, const FrameStates& states) const;
    void ApplyMouse(const FrameStates& states);
    void CheckDebugChord(const FrameStates& states);
    void CaptureTypedKey(const FrameStates& states);
    void CaptureBinding(const FrameStates& states);
    bool CaptureJoystick(size_t joystick, int16_t& code) const;
    void StoreCaptured(ControlId control);
    static int32_t FirstKeyDown(const FrameStates& states);
    void LoadBindingRow(const Options& options, int32_t row);

    host::SdlInput host;
    bool hostOpen = false;
    int32_t invertYAxis = 0;
    int32_t mouseSensitivity = 50;
    int32_t padsSensitivity = 50;
    float captureDelay = 0.0f;
    uint8_t debugChordDown = 0;
    int32_t cursorDisplayCounter = -1;
};
