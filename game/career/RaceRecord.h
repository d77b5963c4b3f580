#pragma once

#include <cstddef>
#include <cstdint>

/// A race of the progression as the play queue reads it: the character of the first and of the
/// second player, the result time (seconds) and the flag bytes. In its least form it carries only
/// what the play queue uses; the race records of the progression come with the career.
struct RaceRecord {
    static constexpr size_t kNameChars = 16;
    static constexpr int kFlagCount = 5;

    uint8_t flags[kFlagCount] = {};
    char firstCharacter[kNameChars] = {};
    char secondCharacter[kNameChars] = {};
    float resultTime = 0.0f;
};
