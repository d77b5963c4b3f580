/*
 * Chooses the text language and fills the text table. A switch sets the table's bank marker and
 * then posts the language's script, whose TransText commands reach AddText through the console.
 * The table's pool grows until it is cleared, so unusedBytes counts the overwritten texts and
 * Compact rebuilds the table when a new text would pass the limit. That count is right only while
 * texts are stored and cleared through this class.
 */
#include "engine/text/TextLanguage.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/PlatformLanguage.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/text/TextSymbols.h"
#include "engine/text/TextTable.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The position in this list is the language number, so index 1 has to stay the kEnglish entry. The
// longest name, 27 characters, fits the 32-byte name field with its terminator.
constexpr const char* kLanguageNames[TextLanguage::kLanguageCount] = {
    "PATCH_STR_LANG_JAPANESE_Z",   "PATCH_STR_LANG_ENGLISH_Z",    "PATCH_STR_LANG_FRENCH_Z",
    "PATCH_STR_LANG_SPANISH_Z",    "PATCH_STR_LANG_GERMAN_Z",     "PATCH_STR_LANG_ITALIAN_Z",
    "PATCH_STR_LANG_DUTCH_Z",      "PATCH_STR_LANG_NORWEGIAN_Z",  "PATCH_STR_LANG_POLISH_Z",
    "PATCH_STR_LANG_KOREAN_Z",     "PATCH_STR_LANG_ENGLISH_UK_Z", "PATCH_STR_LANG_CZECH_Z",
    "PATCH_STR_LANG_DANISH_Z",     "PATCH_STR_LANG_SWEDISH_Z",    "PATCH_STR_LANG_BRAZIL_Z",
    "PATCH_STR_LANG_GREEK_Z",      "PATCH_STR_LANG_FINLANDAIS_Z", "PATCH_STR_LANG_RUSSIAN_Z",
    "PATCH_STR_LANG_PORTUGESE_Z",  "PATCH_STR_LANG_FRENCH_US_Z",  "PATCH_STR_LANG_SPANISH_US_Z",
    "PATCH_STR_LANG_TCHINESE_Z",   "PATCH_STR_LANG_SCHINESE_Z",
};

// The language scripts carry the platform's suffix.
constexpr char kPlatformSuffix[] = "PC";

// Numbers of command words are truncated toward zero; huge ones stop at the ends of the range.
int32_t WordAsInteger(const Console_Z& console, int index)
{
    const double value = std::trunc(static_cast<double>(console.Value(index)));
    // The range is checked before the cast because converting a double outside int32_t is
    // undefined. 2.9 gives 2, and -0.5 gives 0, so it does not count as negative.
    if (value <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// "TransText id text": stores the text under the id in the loaded language.
bool CmdTransText()
{
    const Console_Z& console = *gData.console;
    if (console.WordCount() < 3)
        return false;
    // AddText's answer is dropped: the command succeeds even when the text was ignored or refused.
    GetTextLanguage().AddText(console.Word(2), WordAsInteger(console, 1));
    return true;
}

// "SetLanguage language": switches the text language; a negative language takes the system's.
bool CmdSetLanguage()
{
    const Console_Z& console = *gData.console;
    if (console.WordCount() < 2)
        return false;
    GetTextLanguage().SwitchTextLanguage(WordAsInteger(console, 1), 0, -1, GetConsoleInterp(), gData.soundManager);
    return true;
}

// "FreeLanguage": empties the text bank.
bool CmdFreeLanguage()
{
    // The bank marker stays, so TransText still works afterwards, while SetLanguage with the same
    // number returns early and posts no script.
    GetTextLanguage().FreeLanguage();
    return true;
}

} // namespace

TextLanguage::TextLanguage(TextTable& textTable) : table(textTable)
{
    for (int32_t i = 0; i < kLanguageCount; ++i) {
        languages[i].id = i;
        languages[i].state = LanguageState::Unavailable;
        std::snprintf(languages[i].name, sizeof(languages[i].name), "%s", kLanguageNames[i]);
    }
    // The searches stop at this record's id instead of counting, so it has to stay last.
    languages[kLanguageCount] = LanguageRecord{kLanguageCount, LanguageState::Unavailable, {}};
}

int32_t TextLanguage::GetLanguage() const
{
    return table.GetBankMarker();
}

TextLanguage::AddResult TextLanguage::AddText(const char* text, int32_t id)
{
    if (table.GetBankMarker() == -1 || !text || id < 0 || id > TextTable::kMaxId)
        return AddResult::Ignored;

    // The copy, cut to 2047 bytes, lets the symbols be expanded in place and keeps the caller's
    // text out of StoreText, which may move the pool.
    char buffer[kTextBytes];
    std::snprintf(buffer, sizeof(buffer), "%s", text);
    if (std::strstr(buffer, "STR_"))
        ExpandTextSymbols(buffer, sizeof(buffer));
    const uint32_t length = static_cast<uint32_t>(std::strlen(buffer));
    if (length == 0)
        return AddResult::Ignored;

    const char* old = table.GetText(id);
    const uint32_t oldBytes = old[0] != '\0' ? static_cast<uint32_t>(std::strlen(old)) + 1 : 0;
    if (table.GetUsedBytes() + length + 1 > TextTable::kPoolLimit) {
        // Only the live texts count against the limit: the overwritten ones leave the pool first.
        const uint32_t liveBytes = table.GetUsedBytes() - unusedBytes - oldBytes;
        // With 262100 bytes used, 500 unused and an old text of 20, a new one of 100 would pass
        // 262143; but 261580 live bytes plus 100 fit, so the table is compacted.
        if (liveBytes + length + 1 > TextTable::kPoolLimit) {
            LogF(kLogChannel, 0, ">? TransText %d: %u bytes do not fit the text pool (%u of %u bytes used)", id,
                 length + 1, liveBytes, TextTable::kPoolLimit);
            return AddResult::PoolFull;
        }
        Compact(id);
    } else {
        // StoreText will leave the old text in the pool, so its bytes become unused now.
        unusedBytes += oldBytes;
    }
    table.StoreText(id, buffer);
    return AddResult::Stored;
}

void TextLanguage::Compact(int32_t skippedId)
{
    // The texts are copied out first because GetText points into the pool that Clear empties.
    std::vector<std::pair<int32_t, std::string>> live;
    for (int32_t id = 0; id <= TextTable::kMaxId; ++id) {
        const char* text = table.GetText(id);
        if (id != skippedId && text[0] != '\0')
            live.emplace_back(id, text);
    }
    table.Clear();
    for (const auto& [id, text] : live)
        table.StoreText(id, text);
    unusedBytes = 0;
}

void TextLanguage::FreeLanguage()
{
    table.Clear();
    unusedBytes = 0;
}

void TextLanguage::Reset()
{
    FreeLanguage();
    table.SetBankMarker(-1);
    dialogueLanguage = -1;
    switchArgument = -1;
    languageLoaded = 0;
    for (int32_t i = 0; i < kLanguageCount; ++i)
        languages[i].state = LanguageState::Unavailable;
}

void TextLanguage::SwitchTextLanguage(int32_t language, int32_t dialogue, int32_t argument, ConsoleInterp_Z& interp,
                                      SoundManager_Z* sound)
{
    // Once a language is loaded, GetSystemLanguage answers that one, so a negative number then
    // keeps the current text language.
    if (language < 0)
        language = GetSystemLanguage(GetPlatformLanguageId());
    // Both values are stored before the early return, so a call for the loaded language still
    // changes them.
    dialogueLanguage = dialogue < 1 ? language : dialogue;
    switchArgument = argument;
    if (language == table.GetBankMarker())
        return;
    // The marker comes before the script because AddText ignores texts while it is -1.
    table.SetBankMarker(language);
    languageLoaded = 1;

    // The script runs with the console silenced; the input names are refreshed afterwards.
    interp.ExecNextF("DisableConsole ON");
    interp.ExecNextF("BSource TRTEXT\\TT%02d.%s", language, kPlatformSuffix);
    interp.ExecNextF("DisableConsole OFF");
    interp.ExecNextF("UpdateINPUTS");

    if (sound) {
        char folder[64];
        std::snprintf(folder, sizeof(folder), "\\MUSIC\\DIALOG\\%02d", dialogueLanguage);
        sound->SetDialogPath(folder);
        sound->ReloadDialogList();
    }
}

int32_t TextLanguage::GetSystemLanguage(int32_t platformId) const
{
    if (table.GetBankMarker() >= 0)
        return table.GetBankMarker();
    int32_t index = 0;
    while (languages[index].id != kLanguageCount && languages[index].id != platformId)
        ++index;
    if (languages[index].id != kLanguageCount && languages[index].state != LanguageState::Unavailable)
        return platformId;
    // The search goes on from the platform's record: if platform 4 is unavailable, a preferred 10
    // is found but a preferred 2 is not. An unknown platform id has already reached the end record
    // and gives English.
    for (; languages[index].id != kLanguageCount; ++index) {
        if (languages[index].state == LanguageState::Preferred)
            return languages[index].id;
    }
    return kEnglish;
}

int32_t TextLanguage::SetLanguageState(int32_t language, bool preferred)
{
    int32_t index = 0;
    while (languages[index].id != kLanguageCount && languages[index].id != language)
        ++index;
    // Several languages can be preferred at once; a later call with preferred false turns the mark
    // back to available.
    if (languages[index].id != kLanguageCount)
        languages[index].state = preferred ? LanguageState::Preferred : LanguageState::Available;
    return index;
}

TextLanguage& GetTextLanguage()
{
    // Built on the first call; the constructor only binds the table reference, so the
    // initialisation order of gTextTable does not matter.
    static TextLanguage language(gTextTable);
    return language;
}

int32_t GetSystemLanguage()
{
    return GetTextLanguage().GetSystemLanguage(GetPlatformLanguageId());
}

void RegisterTextLanguageCommands(Console_Z& console)
{
    console.RegisterCommand("TransText", &console, &CmdTransText);
    console.RegisterCommand("SetLanguage", &console, &CmdSetLanguage);
    console.RegisterCommand("FreeLanguage", &console, &CmdFreeLanguage);
}
