#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

class Console_Z;
class ConsoleInterp_Z;
class SoundManager_Z;

/// The text bank: every text that the game shows by number, keyed by a 14-bit text id, with the
/// language state that chooses which language's script fills it. One process-wide instance
/// (GetTextTable), filled by "TransText" lines of the language script that the language switch
/// posts to the console, emptied by "FreeLanguage". Main thread.
class TextTable {
public:
    static constexpr uint32_t kMaxId = 0x3FFF;
    static constexpr uint32_t kIdBits = 14;
    static constexpr uint32_t kPoolLimit = 0x3FFFF;     ///< bytes of all texts, terminators included
    static constexpr uint32_t kEntryGrowth = 64;
    static constexpr int32_t kLanguageCount = 23;
    static constexpr int32_t kEnglish = 1;
    /// A text is copied into a buffer of this size before its symbols are expanded.
    static constexpr uint32_t kTextBytes = 2048;

    /// States of a language record.
    enum class LanguageState : int32_t { Unavailable = 0, Available = 1, Preferred = 2 };

    struct LanguageRecord {
        int32_t id;
        LanguageState state;
        char name[32];
    };

    /// Result of a binary search: the entry's index when found, else where it would go.
    struct Position {
        bool found;
        uint32_t index;
    };

    /// What AddText did.
    enum class AddResult { Stored, Ignored, PoolFull };

    TextTable();
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    /// Binary search of the sorted entries for id.
    Position FindId(uint32_t id) const;
    /// The text of id; the empty text when no language is loaded, id is outside 0 to 0x3FFF or
    /// absent. Never null; valid until the next change of the bank.
    const char* GetText(int32_t id) const;

    /// Stores text under id. Ignored while no language is loaded, for a null or empty text and an
    /// id outside 0 to 0x3FFF; refused, with a log line, when the pool would pass kPoolLimit. An
    /// id already present is overwritten and the bytes of its old text are given back.
    AddResult AddText(const char* text, int32_t id);
    /// Frees the entries and the pool; the current language stays.
    void FreeLanguage();
    /// Returns the bank to its start state: empty, no language, every language unavailable
    /// (tests, tools).
    void Reset();

    /// Switches the text language to language (the system language when negative) and the
    /// dialogue language to dialogueLanguage (language when below 1). Nothing more when language
    /// is already loaded; otherwise posts the language script to interp and points sound (when
    /// given) at the dialogue folder.
    void SwitchTextLanguage(int32_t language, int32_t dialogueLanguage, int32_t argument, ConsoleInterp_Z& interp,
                            SoundManager_Z* sound);
    /// The loaded language, else the language that platformId names when it is available, else
    /// the first preferred language from there on, else English.
    int32_t GetSystemLanguage(int32_t platformId) const;
    /// Marks the language available (preferred: and preferred); answers the record's index, or
    /// the end index kLanguageCount when no record has that id.
    int32_t SetLanguageState(int32_t language, bool preferred);

    int32_t GetLanguage() const { return currentLanguage; }
    int32_t GetDialogueLanguage() const { return dialogueLanguage; }
    int32_t GetSwitchArgument() const { return switchArgument; }
    bool IsLanguageLoaded() const { return languageLoaded != 0; }
    uint32_t GetUsedBytes() const { return usedBytes; }
    uint32_t GetEntryCount() const { return entries.GetCount(); }
    const LanguageRecord& GetLanguageRecord(int32_t index) const { return languages[index]; }

private:
    static uint32_t IdOf(uint32_t entry) { return entry & kMaxId; }
    static uint32_t OffsetOf(uint32_t entry) { return entry >> kIdBits; }
    /// Removes the text at offset (length bytes without its terminator) from the pool and moves
    /// the later texts down.
    void RemoveFromPool(uint32_t offset, uint32_t length);

    int32_t currentLanguage = -1;
    int32_t dialogueLanguage = -1;
    int32_t switchArgument = -1;
    uint8_t languageLoaded = 0;
    /// Sorted by id: the id in bits 0 to 13, the text's pool offset in bits 14 to 31.
    DynArray_Z<uint32_t, 32> entries;
    DynArray_Z<char, 32> pool;
    uint32_t usedBytes = 0;
    /// Ended by a record whose id is kLanguageCount.
    LanguageRecord languages[kLanguageCount + 1];
};

/// The process's text bank.
TextTable& GetTextTable();

/// The language the program speaks: the text bank's answer for the platform's language id. Also
/// chooses the language of the fatal start-up messages.
int32_t GetSystemLanguage();

/// Registers "TransText", "SetLanguage" and "FreeLanguage".
void RegisterTextTableCommands(Console_Z& console);
