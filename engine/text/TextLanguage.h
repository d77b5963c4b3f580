#pragma once

#include <cstdint>

class Console_Z;
class ConsoleInterp_Z;
class SoundManager_Z;
class TextTable;

/// The text bank's filling and language state: which of the 23 numbered languages is loaded (the
/// text table's bank marker), the dialogue language, the languages the installation provides, and
/// the texts that the language script stores with "TransText". Switching language posts the
/// language's script to the console. One process-wide instance over gTextTable
/// (GetTextLanguage). Main thread.
class TextLanguage {
public:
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

    /// What AddText did.
    enum class AddResult { Stored, Ignored, PoolFull };

    explicit TextLanguage(TextTable& table);
    TextLanguage(const TextLanguage&) = delete;
    TextLanguage& operator=(const TextLanguage&) = delete;

    /// Stores text under id in the table. Ignored while no language is loaded, for a null or
    /// empty text and an id outside 0 to 0x3FFF; refused, with a log line, when the live texts
    /// would pass the pool limit. An id already present gets the new text; the bytes of the old
    /// one are given back before the pool would overflow, so overwriting never fills the pool.
    AddResult AddText(const char* text, int32_t id);
    /// Empties the table; the loaded language stays.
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

    /// The loaded language, -1 while none is.
    int32_t GetLanguage() const;
    int32_t GetDialogueLanguage() const { return dialogueLanguage; }
    int32_t GetSwitchArgument() const { return switchArgument; }
    bool IsLanguageLoaded() const { return languageLoaded != 0; }
    const LanguageRecord& GetLanguageRecord(int32_t index) const { return languages[index]; }

private:
    /// Rebuilds the table from its live texts, leaving out the text of skippedId.
    void Compact(int32_t skippedId);

    TextTable& table;
    int32_t dialogueLanguage = -1;
    int32_t switchArgument = -1;
    uint8_t languageLoaded = 0;
    /// Bytes of overwritten texts still in the table's pool.
    uint32_t unusedBytes = 0;
    /// Ended by a record whose id is kLanguageCount.
    LanguageRecord languages[kLanguageCount + 1];
};

/// The process's text language, over gTextTable.
TextLanguage& GetTextLanguage();

/// The language the program speaks: the text bank's answer for the platform's language id. Also
/// chooses the language of the fatal start-up messages.
int32_t GetSystemLanguage();

/// Registers "TransText", "SetLanguage" and "FreeLanguage".
void RegisterTextLanguageCommands(Console_Z& console);
