/*
 * Holds one reading of a pad as plain values; a default record is a pad at rest, with no button
 * down and the sticks centred.
 */
#pragma once

#include <cstdint>

/// The state of one pad as the platform reads it: button bits, triggers 0..255 and sticks
/// -32768..32767 (y up positive).
struct PadState {
    static constexpr uint16_t kDpadUp = 0x0001;
    static constexpr uint16_t kDpadDown = 0x0002;
    static constexpr uint16_t kDpadLeft = 0x0004;
    static constexpr uint16_t kDpadRight = 0x0008;
    static constexpr uint16_t kStart = 0x0010;
    static constexpr uint16_t kBack = 0x0020;
    static constexpr uint16_t kLeftThumb = 0x0040;
    static constexpr uint16_t kRightThumb = 0x0080;
    static constexpr uint16_t kLeftShoulder = 0x0100;
    static constexpr uint16_t kRightShoulder = 0x0200;
    static constexpr uint16_t kA = 0x1000;
    static constexpr uint16_t kB = 0x2000;
    static constexpr uint16_t kX = 0x4000;
    static constexpr uint16_t kY = 0x8000;

    // An OR of the masks above: 0x1010 is kA together with kStart.
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    // The range is lopsided: -32768 negated does not fit in an int16_t, so invert an axis in a
    // wider type.
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};
