#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The records that the game's definition scripts append to the game module's lists: menu
// entries, multiplayer games and championships, languages and streamed scripts.

/// An entry of the level menu or the demo menu (108 bytes as stored): three texts, then either
/// four 9-byte texts (level menu) or a 9-byte and a 27-byte text (demo menu), then the unlock
/// condition.
struct MenuEntry {
    static constexpr size_t kTitleChars = 32;
    static constexpr size_t kLevelChars = 36;
    static constexpr size_t kShortChars = 9;
    static constexpr int kShortTexts = 4;
    static constexpr size_t kLongChars = 27;

    char title[kTitleChars] = {};
    char level[kLevelChars] = {};
    /// Level menu: four 9-byte texts; demo menu: the first is the 9-byte text and the other
    /// three bytes hold the 27-byte text.
    char texts[kShortTexts][kShortChars] = {};
    Handle_Z condition;
};
static_assert(sizeof(MenuEntry) == 108);

/// A name of the movie menu.
struct MovieMenuEntry {
    static constexpr size_t kNameChars = 16;
    char name[kNameChars] = {};
};

/// A multiplayer game or championship: its name key, two numbers, the values it lists (level
/// handles or name keys) and one more number.
struct MultiGameRecord {
    NameKey_Z key = 0;
    int32_t first = 0;
    int32_t second = 0;
    std::vector<uint32_t> values;
    int32_t last = 0;
};

/// A language the game offers: four numbers and the language id (-1: unknown word).
struct LanguageRecord {
    int32_t values[4] = {};
    int32_t id = -1;
};

/// A script queued by the game mode and run by level loading (130 bytes as stored).
/// Idle: both flags clear; pending: posted, not done yet; done: its end line has run.
struct StreamedScript {
    static constexpr size_t kNameChars = 128;
    char name[kNameChars] = {};
    uint8_t pending = 0;
    uint8_t done = 0;
};
static_assert(sizeof(StreamedScript) == 130);
