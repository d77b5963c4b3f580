#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/InputBinding.h"
#include "engine/kernel/InputContext.h"
#include "engine/kernel/InputDevice.h"
#include "engine/kernel/PadState.h"

#include <cstdint>
#include <string>
#include <vector>

/// The input manager: turns the players' controls into 128 channels per player device and runs
/// the game's action contexts over them every frame; keeps the key bindings, the default key map,
/// binding and typed-key captures. This generic manager, which the kernel puts in
/// gData.inputManager when the platform gave none, has no physical devices: the platform's
/// subclass fills the channels. Lives from start-up to shutdown. Main thread; dt in seconds.
class InputPlatForm_Z {
public:
    static constexpr int kBindingRowCount = 8;
    static constexpr int kPadControlCount = 24;
    static constexpr int kTextBytes = 256;
    static constexpr int32_t kCaptureIdle = 0;
    static constexpr int32_t kCaptureBinding = 1;
    static constexpr int32_t kCaptureText = 2;
    static constexpr int32_t kCaptureDone = 3;

    /// Start-button codes of a device: "SwapStartButton" swaps one for the other.
    static constexpr uint8_t kStartButtonA = 2;
    static constexpr uint8_t kStartButtonB = 4;

    /// The names of the pad controls, in control-number order.
    static const char* const kPadControlNames[kPadControlCount];

    InputPlatForm_Z();
    virtual ~InputPlatForm_Z();
    InputPlatForm_Z(const InputPlatForm_Z&) = delete;
    InputPlatForm_Z& operator=(const InputPlatForm_Z&) = delete;

    /// False ends start-up with this manager's fatal message.
    virtual bool Init();
    /// Trims the tables to their used size.
    virtual void Compact();
    virtual void Shutdown();
    /// Adds a player device.
    virtual void AddDevice();
    virtual void ResetDevices();
    /// Once per frame: the context update.
    virtual void UpdateInput(float dt);
    /// device < 0: any device.
    virtual bool TestDeviceActivity(uint32_t mask, int8_t device) const;
    virtual void SetPadControls(int32_t channel, uint32_t nameKey1, uint32_t nameKey2);
    virtual void SetChannelDigital(int32_t channel, uint8_t digital);
    virtual void SetVibration(int32_t device, uint8_t rightMotor, uint8_t leftMotor);
    /// device -1: every device.
    virtual void SetDeviceEnabled(int32_t device, uint8_t enabled);
    virtual int32_t GetPadStatus(int32_t device, int32_t flag);
    virtual void LoadActionNames();
    virtual int32_t StartBindingCapture(ControlId (&out)[2], uint8_t target);
    virtual void StartTextCapture();
    virtual void SetBindingRow(const DynArray_Z<BindingEntry>& source, int32_t row);
    virtual void SetBinding(const BindingEntry& entry, int32_t row, int32_t column);
    virtual DynArray_Z<BindingEntry>& GetBindingRow(DynArray_Z<BindingEntry>& out, int32_t row) const;
    virtual void CancelCapture();
    virtual void EndCapture();
    virtual int32_t GetCaptureState() const;
    virtual std::string& GetBindingText(std::string& out, int32_t row, int32_t column);
    virtual std::string& GetControlText(std::string& out, ControlId control);
    /// Starts a text capture when idle, then answers the keys typed so far.
    virtual std::string& GetTypedText(std::string& out);
    virtual int32_t GetTypedKeyFlags() const;
    /// Reads the data root's key map into out from the given row; false (out untouched) when the
    /// file is missing or damaged.
    virtual bool LoadKeyMap(DynArray_Z<BindingEntry>& out, int32_t row);
    virtual void SaveKeyMap();
    /// Answers the bytes consumed, or -1 for a damaged payload.
    virtual int32_t ReadKeyMap(const uint8_t* bytes, size_t size, DynArray_Z<BindingEntry>& out, int32_t row);
    virtual int32_t WriteKeyMapRow(std::vector<uint8_t>& out, int32_t row);
    virtual int32_t BindingEntryBytes() const;
    virtual bool BindingsEqual(const BindingEntry& a, const BindingEntry& b) const;
    virtual void SetCursorPosition(float x, float y);
    /// Every channel from the device's pad controls; clamped to [-1, 1] unless raw.
    virtual void ApplyPadState(int32_t device, const PadState& state, bool raw);
    virtual float GetPadControlValue(int32_t device, int32_t control, const PadState& state, uint8_t digital);

    /// Copies template templateNumber into the lowest free active slot for pad (inactive).
    int32_t AddContext(int32_t templateNumber, int32_t pad);
    /// Assigns pad and activates the context of slot.
    int32_t SetContextPad(int32_t pad, int32_t slot);
    bool RemoveContext(int32_t slot);
    InputAction* GetAction(int32_t slot, int32_t action);
    int32_t FirstContextSlot() const { return activeContexts.NextUsed(0); }
    int32_t NextContextSlot(int32_t slot) const { return activeContexts.NextUsed(slot + 1); }
    const PadControlEntry& GetPadControlEntry(int32_t channel) const { return padControls[static_cast<uint32_t>(channel)]; }

    DynArray_Z<InputDevice> devices;
    float cursor[2] = {0.0f, 0.0f};
    float mouseMove[2] = {0.0f, 0.0f};
    uint8_t mouseButtons[8] = {};
    int32_t mouseWheel = 0;
    /// Set while the game is paused; then only contexts that run while paused update.
    uint8_t paused = 0;
    InputContextTable templates;
    InputContextTable activeContexts;
    DynArray_Z<PadControlEntry> padControls;
    DynArray_Z<BindingEntry> bindingRows[kBindingRowCount];

protected:
    /// The context update of every frame.
    void UpdateContexts(float dt);
    bool IsBindingRow(int32_t row) const { return row >= 0 && row < kBindingRowCount; }

    std::string bindingText;
    int32_t captureState = kCaptureIdle;
    std::string typedText;
    uint8_t captureTarget = 0;
    ControlId capturedPrimary;
    ControlId capturedSecondary;
    int32_t typedKeyFlags = 0;
};
