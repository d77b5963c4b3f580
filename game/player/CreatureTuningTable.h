#pragma once

#include <cstdint>

/// The creatures' table of float tuning values, read by index. Entry 20 is the reading rate of a
/// cut-scene's dialogue text, in seconds per character, used when its line cannot be played.
/// Only the entries that something reads are set; the others read 0. Main thread.
struct CreatureTuningTable {
    static constexpr int32_t kEntries = 32;
    static constexpr int32_t kDialogueReadingRate = 20;
    float values[kEntries] = {};

    float Get(int32_t index) const { return index >= 0 && index < kEntries ? values[index] : 0.0f; }
};

/// The table of the process; the reading rate starts at 0.06 s per character.
CreatureTuningTable& GetCreatureTuningTable();
