#pragma once

#include <cstdint>

/// One analog channel of a player device: the frame's value in [-1, 1] (raw pad application may
/// pass 1) and the byte by which the game asks the channel's actions to smooth it.
struct InputChannel {
    float value;
    uint8_t smooth;
};

/// One player device: what the game reads of one player's controls in a frame. Filled by the
/// platform's input manager every frame; zeroed storage is a valid device.
struct InputDevice {
    static constexpr int kChannelCount = 128;
    static constexpr int kMenuKeyCount = 21;
    /// Kinds of the platform's device list.
    static constexpr int32_t kKindJoystick = 1;
    static constexpr int32_t kKindKeyboard = 2;
    static constexpr int32_t kKindMouse = 3;
    /// Pad kind while a pad answers at this device's index.
    static constexpr int32_t kPadKindPad = 6;

    uint32_t flags;
    uint8_t enabled;
    InputChannel channels[kChannelCount];
    int32_t kind;
    int32_t padKind;
    uint8_t menuKeys[kMenuKeyCount];
    /// -1 (all bits) when the device produced any input this frame.
    int32_t activity;
    int16_t shortValues[6];
    uint32_t words[4];
    /// Start-button code of the device ("SwapStartButton" switches it between its two codes).
    uint8_t startButton;

    /// The state at the start of a frame: enabled, every channel, key and value cleared.
    void Reset();
};
