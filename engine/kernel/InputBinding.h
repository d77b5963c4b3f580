#pragma once

#include <cstdint>

/// One physical control: device -1 the keyboard (code = key code), -2 the mouse (code = button 0..7,
/// 8 wheel forward, 9 wheel backward), 0 and up the joystick of that number; -3 or below is none.
struct ControlId {
    static constexpr int16_t kKeyboard = -1;
    static constexpr int16_t kMouse = -2;
    static constexpr int16_t kNone = -3;

    int16_t device = kNone;
    int16_t code = 0;

    bool IsNone() const { return device <= kNone; }
    bool operator==(const ControlId&) const = default;
};

/// The binding of one action (a channel) of one player: up to two controls and a word that is
/// carried but not read. Also the 12-byte record of the key-map file.
struct BindingEntry {
    ControlId primary;
    ControlId secondary;
    int32_t reserved = -1;
};

/// The pad controls that drive one channel: indexes into the 24 pad control names (-1 none) and
/// the byte that makes joystick axis halves switch instead of sliding.
struct PadControlEntry {
    int32_t first = -1;
    int32_t second = -1;
    uint8_t digital = 0;
};
