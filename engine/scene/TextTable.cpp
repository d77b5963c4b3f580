/*
 * Keeps numbered texts back to back in one character pool and finds them through packed words
 * sorted by id. A language switch records the language first and then posts a script, whose
 * TransText lines come back through the console into AddText. Entries hold pool offsets, so
 * overwriting a text closes the gap in the pool and corrects the offsets of the texts behind it.
 */
#include "engine/scene/TextTable.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/PlatformLanguage.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/TextSymbols.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The position in this list is the language id, so the order must not change: kEnglish is 1 and
// picks the second name.
constexpr const char* kLanguageNames[TextTable::kLanguageCount] = {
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
    // Both ends are tested before the cast, because converting a double outside the int32_t range
    // is undefined. So -2.7 gives -2, and 3000000000 gives 2147483647.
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
    // The command word is word 0, so an id and a text make three words.
    if (console.WordCount() < 3)
        return false;
    GetTextTable().AddText(console.Word(2), WordAsInteger(console, 1));
    // The result of AddText is dropped: the command returns true even when the text was ignored or
    // refused.
    return true;
}

// "SetLanguage language": switches the text language; a negative language takes the system's.
bool CmdSetLanguage()
{
    const Console_Z& console = *gData.console;
    if (console.WordCount() < 2)
        return false;
    // A dialogue language of 0 makes the dialogue follow the text language.
    GetTextTable().SwitchTextLanguage(WordAsInteger(console, 1), 0, -1, GetConsoleInterp(), gData.soundManager);
    return true;
}

// "FreeLanguage": empties the text bank.
bool CmdFreeLanguage()
{
    GetTextTable().FreeLanguage();
    return true;
}

} // namespace

TextTable::TextTable()
{
    for (int32_t i = 0; i < kLanguageCount; ++i) {
        languages[i].id = i;
        languages[i].state = LanguageState::Unavailable;
        std::snprintf(languages[i].name, sizeof(languages[i].name), "%s", kLanguageNames[i]);
    }
    // This end record stops the searches that walk the list by id, so they need no separate bounds
    // test.
    languages[kLanguageCount] = LanguageRecord{kLanguageCount, LanguageState::Unavailable, {}};
}

// Narrows low and high around the id. With ids 3, 7, 9 and a search for 8, the first probe is
// index 1 (7, too small), the next is index 2 (9, too large) with low equal to high, so the answer
// is "not found, goes at 2". A search for 10 ends at index 3, behind the last entry.
TextTable::Position TextTable::FindId(uint32_t id) const
{
    const uint32_t count = entries.GetCount();
    // An empty list must leave here, since count - 1 would wrap around.
    if (count == 0)
        return {false, 0};
    uint32_t low = 0;
    uint32_t high = count - 1;
    uint32_t probe = high / 2;
    for (;;) {
        const uint32_t probed = IdOf(entries[probe]);
        if (probed == id)
            return {true, probe};
        if (probed > id) {
            high = probe;
            if (high == low)
                return {false, probe};
        } else if (low + 1 == high) {
            // The midpoint rounds down to low when two entries remain, so low has to step up by
            // hand or the same entry would be probed for ever.
            low = high;
        } else {
            low = probe;
            if (high == low)
                return {false, probe + 1};
        }
        probe = (low + high) / 2;
    }
}

const char* TextTable::GetText(int32_t id) const
{
    if (currentLanguage == -1 || id < 0 || static_cast<uint32_t>(id) > kMaxId)
        return "";
    const Position at = FindId(static_cast<uint32_t>(id));
    if (!at.found)
        return "";
    return pool.GetArray() + OffsetOf(entries[at.index]);
}

TextTable::AddResult TextTable::AddText(const char* text, int32_t id)
{
    if (currentLanguage == -1 || !text || id < 0 || static_cast<uint32_t>(id) > kMaxId)
        return AddResult::Ignored;

    char buffer[kTextBytes];
    std::snprintf(buffer, sizeof(buffer), "%s", text);
    // Expansion works in place and may change the length, so the length is measured after it.
    if (std::strstr(buffer, "STR_"))
        ExpandTextSymbols(buffer, sizeof(buffer));
    const uint32_t length = static_cast<uint32_t>(std::strlen(buffer));
    // An empty text does not erase: a text already stored under the id stays.
    if (length == 0)
        return AddResult::Ignored;

    const Position at = FindId(static_cast<uint32_t>(id));
    uint32_t oldLength = 0;
    uint32_t oldOffset = 0;
    if (at.found) {
        oldOffset = OffsetOf(entries[at.index]);
        oldLength = static_cast<uint32_t>(std::strlen(pool.GetArray() + oldOffset));
    }
    // An overwritten text gives its bytes back, so only the live texts count against the limit.
    const uint32_t reclaimed = at.found ? oldLength + 1 : 0;
    // The test comes before any change, so a refused text leaves the old one intact. With 262140
    // bytes used, replacing 9 characters by 12 gives 262140 - 10 + 13 = 262143, which just fits.
    // The limit also keeps offsets within the 18 bits an entry has for them.
    if (usedBytes - reclaimed + length + 1 > kPoolLimit) {
        LogF(kLogChannel, 0, ">? TransText %d: %u bytes do not fit the text pool (%u of %u bytes used)", id,
             length + 1, usedBytes, kPoolLimit);
        return AddResult::PoolFull;
    }

    if (at.found) {
        // The entry keeps its index, as its id does not change; its stale offset is rewritten
        // below.
        RemoveFromPool(oldOffset, oldLength);
    } else {
        if (entries.GetSpare() == 0)
            entries.Realloc(entries.GetCount() + kEntryGrowth);
        // The zero only holds the place that keeps the list sorted; the real word is written once
        // the text is in the pool.
        entries.Insert(0, at.index);
    }
    pool.SetCount(usedBytes + length + 1, false);
    // New bytes go behind the last live text, terminator included. The array pointer is taken
    // after SetCount because growing may move the storage.
    std::memcpy(pool.GetArray() + usedBytes, buffer, length + 1);
    // Offset and id share one word: offset 10 with id 5 gives 10 * 16384 + 5 = 163845.
    entries[at.index] = usedBytes << kIdBits | static_cast<uint32_t>(id);
    usedBytes += length + 1;
    return AddResult::Stored;
}

void TextTable::RemoveFromPool(uint32_t offset, uint32_t length)
{
    const uint32_t gap = length + 1;
    char* bytes = pool.GetArray();
    // The regions overlap, hence memmove. With "ab", "cde" and "f" at offsets 0, 3 and 7 (9 bytes
    // used), removing "cde" has a gap of 4, moves 2 bytes from 7 to 3 and leaves 5 bytes used.
    std::memmove(bytes + offset, bytes + offset + gap, usedBytes - offset - gap);
    usedBytes -= gap;
    for (uint32_t& entry : entries) {
        // Entries are ordered by id, not by offset, so the whole list is checked. The removed
        // text's own entry has an equal offset and is left for the caller to rewrite.
        if (OffsetOf(entry) > offset)
            entry = (OffsetOf(entry) - gap) << kIdBits | IdOf(entry);
    }
}

// Since currentLanguage is kept, AddText still accepts texts afterwards, and a switch to that same
// language posts no script.
void TextTable::FreeLanguage()
{
    usedBytes = 0;
    entries.Free();
    entries.ShrinkToFit();
    pool.Free();
    pool.ShrinkToFit();
}

void TextTable::Reset()
{
    FreeLanguage();
    currentLanguage = -1;
    dialogueLanguage = -1;
    switchArgument = -1;
    languageLoaded = 0;
    for (int32_t i = 0; i < kLanguageCount; ++i)
        languages[i].state = LanguageState::Unavailable;
}

void TextTable::SwitchTextLanguage(int32_t language, int32_t dialogue, int32_t argument, ConsoleInterp_Z& interp,
                                   SoundManager_Z* sound)
{
    if (language < 0)
        language = GetSystemLanguage(GetPlatformLanguageId());
    // Dialogue language and argument are recorded before the early return, so they change even
    // when the text language does not.
    dialogueLanguage = dialogue < 1 ? language : dialogue;
    switchArgument = argument;
    if (language == currentLanguage)
        return;
    // The language must be set before the script's lines run, because AddText ignores texts while
    // it is -1.
    currentLanguage = language;
    languageLoaded = 1;

    // The script runs with the console silenced; the input names are refreshed afterwards.
    interp.ExecNextF("DisableConsole ON");
    // Language 1 sources TRTEXT\TT01.PC.
    interp.ExecNextF("BSource TRTEXT\\TT%02d.%s", language, kPlatformSuffix);
    interp.ExecNextF("DisableConsole OFF");
    interp.ExecNextF("UpdateINPUTS");

    if (sound) {
        char folder[64];
        std::snprintf(folder, sizeof(folder), "\\MUSIC\\DIALOG\\%02d", dialogueLanguage);
        // The path is set first so that the list is reloaded from the new folder.
        sound->SetDialogPath(folder);
        sound->ReloadDialogList();
    }
}

int32_t TextTable::GetSystemLanguage(int32_t platformId) const
{
    // A loaded language wins over the platform's, so a switch to a negative language keeps the one
    // in use.
    if (currentLanguage >= 0)
        return currentLanguage;
    int32_t index = 0;
    while (languages[index].id != kLanguageCount && languages[index].id != platformId)
        ++index;
    if (languages[index].id != kLanguageCount && languages[index].state != LanguageState::Unavailable)
        return platformId;
    // The search goes on from the platform's record and does not wrap. If platform language 5 is
    // unavailable, a preferred 9 is found but a preferred 2 is not, and English is returned. An
    // unknown platform id is already at the end record and also gives English.
    for (; languages[index].id != kLanguageCount; ++index) {
        if (languages[index].state == LanguageState::Preferred)
            return languages[index].id;
    }
    return kEnglish;
}

int32_t TextTable::SetLanguageState(int32_t language, bool preferred)
{
    int32_t index = 0;
    while (languages[index].id != kLanguageCount && languages[index].id != language)
        ++index;
    // The end record is never written, so its state cannot be changed by an unknown id.
    if (languages[index].id != kLanguageCount)
        languages[index].state = preferred ? LanguageState::Preferred : LanguageState::Available;
    return index;
}

TextTable& GetTextTable()
{
    // Built on the first call, so the table can be used whatever the order of static
    // initialisation.
    static TextTable table;
    return table;
}

int32_t GetSystemLanguage()
{
    return GetTextTable().GetSystemLanguage(GetPlatformLanguageId());
}

void RegisterTextTableCommands(Console_Z& console)
{
    console.RegisterCommand("TransText", &console, &CmdTransText);
    console.RegisterCommand("SetLanguage", &console, &CmdSetLanguage);
    console.RegisterCommand("FreeLanguage", &console, &CmdFreeLanguage);
}
