/*
 * Turns lines of the game's definition scripts into the script manager's lists of levels,
 * characters, menus, multiplayer games, dialogues and languages. The console splits a line into
 * words, word 0 being the command itself, and calls the handler registered for it, which reads
 * those words back through gData.console. Handlers generally check the word count and the length
 * of names before they store anything, so a refused line leaves the lists as they were. Order in a
 * script matters: commands that name a level find only those already added, and some commands work
 * on everything defined up to that point.
 */
#include "game/commands/GameDefinitionCommands.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/maths/ScalarMath.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/play/GameManager_Z.h"
#include "engine/text/TextLanguage.h"
#include "game/career/CareerClasses.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// Needs gData.console to be set, as it is dereferenced without a check. The reference is const:
// handlers only read the current line through it.
const Console_Z& DefCon()
{
    return *gData.console;
}

// A number of a definition line rounded to the nearest whole number; one beyond the 32-bit range
// (or not a number) saturates instead of overflowing the conversion.
int32_t RoundedWord(int index)
{
    // Adding a half before the truncation does the rounding: 2.6 becomes 3.1 and gives 3, while
    // 2.4 becomes 2.9 and gives 2.
    return SaturatingTruncToInt(DefCon().Value(index) + 0.5f);
}

// The leading decimal digits of the word (an optional "-"); other text gives 0.
int32_t IntOfText(const char* word)
{
    int32_t value = 0;
    // from_chars writes the value only on success, so text without leading digits, a leading "+"
    // or a number beyond 32 bits keeps the 0 set above. "12abc" gives 12.
    std::from_chars(word, word + std::strlen(word), value);
    return value;
}

// Works as IntOfText does, for decimals and exponents ("1e2" gives 100), and the decimal separator
// is a point whatever the locale. Text that is no number, or one out of range, gives 0.
float FloatOfText(const char* word)
{
    float value = 0.0f;
    std::from_chars(word, word + std::strlen(word), value);
    return value;
}

// A word too long for its fixed field is refused whole: cutting it would name another thing.
template <size_t N>
bool FillField(char (&field)[N], const char* word, const char* command)
{
    if (CopyField(field, word))
        return true;
    // N - 1 because one character of the field is kept for the terminating zero. The message
    // quotes at most 40 characters of the word.
    LogF(kLogChannel, 0, ">? %s: \"%.40s\" is longer than its %zu characters", command, word, N - 1);
    return false;
}

// Null when there is no script manager or when the object found is not a LevelData_G. Callers
// differ in their answer to null: some accept the line and do nothing, others report failure.
LevelData_G* LevelOfWord(int index)
{
    ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<LevelData_G*>(module->FindLevel(DefCon().Word(index)).Get()) : nullptr;
}

// Shared body of "AddLevel" and "AddStreamLevel", which differ only in the streamed flag. The line
// is the command and exactly four arguments: game name, world name, career switch and number.
bool AddLevel(bool streamed)
{
    const Console_Z& con = DefCon();
    ScriptManager_G* module = gData.scriptManager;
    ClassManager_Z* classes = gData.classManager;
    if (con.WordCount() != 5 || module == nullptr || classes == nullptr)
        return false;
    // A scratch object takes the names first, so that a name too long is refused before the class
    // manager has created a level that would then stay half filled.
    LevelData_G fields;
    if (!FillField(fields.gameName, con.Word(1), "AddLevel") || !FillField(fields.worldName, con.Word(2), "AddLevel"))
        return false;
    auto* level = dynamic_cast<LevelData_G*>(classes->NewObjectAutoName("LevelData_G").Get());
    if (level == nullptr)
        return false;
    std::memcpy(level->gameName, fields.gameName, sizeof(level->gameName));
    std::memcpy(level->worldName, fields.worldName, sizeof(level->worldName));
    // Only the letters a to z are raised; digits, underscores and other bytes stay as they are.
    // The game name keeps its spelling.
    for (char& c : level->worldName)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    level->careerFlag = con.Value(3) > 0.0f ? 1 : 0;
    // Taken before the level joins the list, so it equals the position the level is about to get:
    // 0 for the first, 1 for the second. Adding the handle earlier would shift every index by one
    // and no level would count as the menu.
    level->index = static_cast<int32_t>(module->Levels().GetCount());
    level->number = RoundedWord(4);
    level->streamedFlag = streamed ? 1 : 0;
    // The first level of the list is the front-end menu.
    level->kind = level->index == 0 ? 1 : 0;
    module->Levels().Add(level->GetHandle());
    return true;
}

bool CmdAddLevel()
{
    return AddLevel(false);
}

bool CmdAddStreamLevel()
{
    return AddLevel(true);
}

// "AddLevelMPEG level movie".
bool CmdAddLevelMpeg()
{
    if (DefCon().WordCount() < 3)
        return false;
    // A level that is not found makes the line a successful no-op; only a missing word or a movie
    // name too long answers false.
    LevelData_G* level = LevelOfWord(1);
    return level == nullptr || FillField(level->movieName, DefCon().Word(2), "AddLevelMPEG");
}

// "AddLevelRTC level name file".
bool CmdAddLevelRtc()
{
    const Console_Z& con = DefCon();
    if (con.WordCount() < 4)
        return false;
    LevelData_G* level = LevelOfWord(1);
    if (level == nullptr)
        return true;
    // Both words go into local buffers first, so a file name that does not fit cannot leave the
    // level with a new name beside its old file.
    char name[sizeof(level->rtcName)] = {};
    char file[sizeof(level->rtcFile)] = {};
    if (!FillField(name, con.Word(2), "AddLevelRTC") || !FillField(file, con.Word(3), "AddLevelRTC"))
        return false;
    std::memcpy(level->rtcName, name, sizeof(name));
    std::memcpy(level->rtcFile, file, sizeof(file));
    return true;
}

// The file part of a data path: after the last separator, without its extension.
std::string_view FilePart(std::string_view path)
{
    const size_t slash = path.find_last_of("\\/>:");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The dot is searched only after the directories are cut off, so a dot in a folder name does
    // no harm. "cine\intro.rtc" gives "intro", and "a.b.rtc" gives "a.b", since only the last dot
    // counts.
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// One optional word of "AddRTC" and its effect on the entry's flags: the bits in set are switched
// on first, then those in clear are switched off.
struct RtcFlagWord {
    const char* word;
    uint32_t set;
    uint32_t clear;
};
// No bit is set by one word and cleared by another, so the order of the words in a line does not
// matter; a new word should keep that property. PLAYER_MOVE and DONTSHUT only clear bits, so they
// act solely on flags the entry starts with.
constexpr RtcFlagWord kRtcFlagWords[] = {
    {"PLAYER_MOVE", 0u, 0x3u},   {"SKIP_BEFORE_END", 0x80u, 0u}, {"CAMERA_CAME", 0x4u, 0u},
    {"ASYNCCHECKHANDLES", 0x8u, 0u}, {"DONTSHUT", 0u, 0x10u},    {"SKIPABLE", 0x20u, 0u},
    {"ON_GROUND", 0x100u, 0u},
};

// "AddRTC level|ALL path [flags...]".
bool CmdAddRtc()
{
    const Console_Z& con = DefCon();
    ScriptManager_G* module = gData.scriptManager;
    if (con.WordCount() < 3 || module == nullptr)
        return false;
    // The entry is completed before any level is looked up, so "ALL" and a single level receive
    // the same data. It keeps the path as written in file and the bare file name in name.
    LevelRtcEntry entry;
    if (!FillField(entry.file, con.Word(2), "AddRTC") ||
        !CopyField(entry.name, FilePart(con.Word(2))))
        return false;
    // Flags add up and letter case is ignored: "SKIPABLE ON_GROUND" switches on 0x20 and 0x100,
    // together 0x120. A word not in the table is passed over without an error.
    for (int i = 3; i < con.WordCount(); ++i)
        for (const RtcFlagWord& flag : kRtcFlagWords)
            if (EqualsIgnoringCase(con.Word(i), flag.word))
                entry.flags = (entry.flags | flag.set) & ~flag.clear;
    // Each level gets its own entry, marked as shared, except menu levels. Only levels already in
    // the list are reached, so one added later does not receive it. The answer is true even if no
    // level took the entry.
    if (EqualsIgnoringCase(con.Word(1), "ALL")) {
        entry.shared = 1;
        for (const Handle_Z& handle : module->Levels())
            if (auto* level = dynamic_cast<LevelData_G*>(handle.Get()); level != nullptr && !level->IsMenu())
                level->rtcEntries.Add(entry);
        return true;
    }
    LevelData_G* level = LevelOfWord(1);
    // Unlike "AddLevelRTC", a level that is not found is a failure here.
    if (level == nullptr)
        return false;
    level->rtcEntries.Add(entry);
    return true;
}

// "AddMaterialLib level name prefix key [number]".
bool CmdAddMaterialLib()
{
    const Console_Z& con = DefCon();
    if (con.WordCount() < 5)
        return false;
    LevelData_G* level = LevelOfWord(1);
    if (level == nullptr)
        return true;
    LevelDataEntry entry;
    if (!FillField(entry.name, con.Word(2), "AddMaterialLib") ||
        !FillField(entry.pathPrefix, con.Word(3), "AddMaterialLib"))
        return false;
    entry.key = NameKeyOf(con.Word(4));
    // -1 marks a line without the optional number. A sixth word that is not a number gives 0
    // instead, so the two cases stay distinct.
    entry.number = con.WordCount() >= 6 ? IntOfText(con.Word(5)) : -1;
    level->dataEntries.Add(entry);
    return true;
}

// The family (0 global, 1 off-line go-to) and number of a mission word; false for any other.
bool FindMission(const char* word, int32_t& kind, int32_t& number)
{
    return ParseMissionName(word, kind, number);
}

// "AddMISSION level mission [platforms] [first] [second]": a line naming no level or no mission
// name adds nothing.
bool CmdAddMission()
{
    const Console_Z& con = DefCon();
    if (con.WordCount() < 3)
        return false;
    LevelData_G* level = LevelOfWord(1);
    int32_t group = 0;
    int32_t number = 0;
    if (level == nullptr || !FindMission(con.Word(2), group, number))
        return false;
    // Reached only once level and mission name are both valid. The reference is to the entry
    // handed back by AddMission, so the optional words below write straight into it, and an
    // omitted word leaves that field as AddMission returned it.
    LevelMissionEntry& entry = level->progress.AddMission(group, number);
    if (con.WordCount() >= 4)
        entry.platforms = MissionPlatformMask(con.Word(3));
    if (con.WordCount() >= 5)
        entry.firstParameter = RoundedWord(4);
    if (con.WordCount() >= 6)
        entry.secondParameter = RoundedWord(5);
    return true;
}

bool CmdSetDefaultMissionValues()
{
    if (gData.scriptManager == nullptr)
        return true;
    // Copies the unlocked state of each mission's first set into its flag. It covers only missions
    // present now, so a mission added afterwards is not touched until the command runs again.
    for (const Handle_Z& handle : gData.scriptManager->Levels())
        if (auto* level = dynamic_cast<LevelData_G*>(handle.Get()))
            for (LevelMissionEntry& mission : level->progress.missions)
                mission.flag = mission.sets[0].unlocked;
    return true;
}

// "AddCharacter name".
bool CmdAddCharacter()
{
    const Console_Z& con = DefCon();
    ClassManager_Z* classes = gData.classManager;
    if (con.WordCount() != 2 || gData.scriptManager == nullptr || classes == nullptr)
        return false;
    // The name is checked in a scratch object first, as in AddLevel, so a refused line creates no
    // character.
    CharsData_G fields;
    if (!FillField(fields.name, con.Word(1), "AddCharacter"))
        return false;
    auto* character = dynamic_cast<CharsData_G*>(classes->NewObjectAutoName("CharsData_G").Get());
    if (character == nullptr)
        return false;
    std::memcpy(character->name, fields.name, sizeof(fields.name));
    gData.scriptManager->Characters().Add(character->GetHandle());
    return true;
}

// The first three words of a menu line: title, level and the first short text.
bool FillMenuHead(MenuEntry& entry, const char* command)
{
    // Reads words 1 to 3, so the caller must have checked for at least four words. It stops at the
    // first that does not fit and may leave the entry partly filled; the caller then drops it.
    const Console_Z& con = DefCon();
    return FillField(entry.title, con.Word(1), command) && FillField(entry.level, con.Word(2), command) &&
           FillField(entry.texts[0], con.Word(3), command);
}

// "AddLevelDemoMenu text level text [text|MISSION] [condition words]". The unlock condition is
// parsed by the career's condition reader, which comes later; the entry keeps none meanwhile.
bool CmdAddLevelDemoMenu()
{
    const Console_Z& con = DefCon();
    if (con.WordCount() < 4 || gData.scriptManager == nullptr)
        return false;
    // Tested before the texts are read, so a line for an undefined level is accepted silently,
    // even if its texts would be too long.
    if (LevelOfWord(2) == nullptr)
        return true;
    MenuEntry entry;
    if (!FillMenuHead(entry, "AddLevelDemoMenu"))
        return false;
    // Word 4 is either the optional long text or the word MISSION, in any letter case, which
    // starts the condition. Words after it are not read.
    if (con.WordCount() >= 5 && !EqualsIgnoringCase(con.Word(4), "MISSION")) {
        char longText[MenuEntry::kLongChars] = {};
        if (!FillField(longText, con.Word(4), "AddLevelDemoMenu"))
            return false;
        std::memcpy(entry.texts[1], longText, sizeof(longText));
    }
    gData.scriptManager->DemoMenu().Add(entry);
    return true;
}

// "AddLevelMenu text level texts... [MISSION condition words]": at most four short texts.
bool CmdAddLevelMenu()
{
    const Console_Z& con = DefCon();
    if (con.WordCount() < 3 || gData.scriptManager == nullptr)
        return false;
    if (LevelOfWord(2) == nullptr)
        return true;
    MenuEntry entry;
    if (!FillField(entry.title, con.Word(1), "AddLevelMenu") || !FillField(entry.level, con.Word(2), "AddLevelMenu"))
        return false;
    int text = 0;
    // Texts run from word 3 up to MISSION or the end of the line, so a line may have none. The
    // limit is tested before the write, which keeps the index inside the array, and a fifth text
    // refuses the whole line because the entry is added only after the loop.
    for (int i = 3; i < con.WordCount() && !EqualsIgnoringCase(con.Word(i), "MISSION"); ++i, ++text) {
        if (text == MenuEntry::kShortTexts) {
            LogF(kLogChannel, 0, ">? AddLevelMenu: more than %d texts", MenuEntry::kShortTexts);
            return false;
        }
        if (!FillField(entry.texts[text], con.Word(i), "AddLevelMenu"))
            return false;
    }
    gData.scriptManager->LevelMenu().Add(entry);
    return true;
}

bool CmdAddMpegMenu()
{
    if (DefCon().WordCount() < 2 || gData.scriptManager == nullptr)
        return false;
    MovieMenuEntry entry;
    if (!FillField(entry.name, DefCon().Word(1), "AddMpegMenu"))
        return false;
    gData.scriptManager->MovieMenu().Add(entry);
    return true;
}

// The head of a multiplayer game or championship line: name key and three numbers.
bool ReadMultiHead(MultiGameRecord& record)
{
    const Console_Z& con = DefCon();
    // Also checks the script manager, which is why the three callers use it without a test of
    // their own once this has answered true.
    if (con.WordCount() < 5 || gData.scriptManager == nullptr)
        return false;
    record.key = NameKeyOf(con.Word(1));
    // IntOfText stops at the first character that is not a digit, so "2.7" gives 2 here, where
    // RoundedWord would give 3.
    record.first = IntOfText(con.Word(2));
    record.second = IntOfText(con.Word(3));
    record.last = IntOfText(con.Word(4));
    return true;
}

bool CmdAddMultiGame()
{
    MultiGameRecord head;
    if (!ReadMultiHead(head))
        return false;
    MultiGameEntry entry;
    entry.key = head.key;
    entry.first = head.first;
    entry.second = head.second;
    entry.last = head.last;
    for (int i = 5; i < DefCon().WordCount(); ++i) {
        // Levels are resolved to handles at once, so they must be defined before the game that
        // lists them. A name not found is dropped and the rest of the line still counts.
        const Handle_Z level = gData.scriptManager->FindLevel(DefCon().Word(i));
        if (!level.IsNull())
            entry.values.push_back(level.Value());
    }
    gData.scriptManager->MultiGames().push_back(std::move(entry));
    return true;
}

bool CmdAddChampionship()
{
    MultiGameRecord record;
    if (!ReadMultiHead(record))
        return false;
    // Only the name keys are stored and nothing is looked up, so a word naming nothing known is
    // kept as well.
    for (int i = 5; i < DefCon().WordCount(); ++i)
        record.values.push_back(NameKeyOf(DefCon().Word(i)));
    gData.scriptManager->Championships().push_back(std::move(record));
    return true;
}

bool CmdAddComboChampionship()
{
    MultiGameRecord record;
    if (!ReadMultiHead(record))
        return false;
    // Gathers the values of every championship defined so far, in order, earlier combos included.
    // After {1, 2} and {3} a combo holds {1, 2, 3}, and a second combo then holds {1, 2, 3, 1, 2,
    // 3}. The record joins the list only after the loop, as growing the vector during it would
    // invalidate the iteration.
    for (const MultiGameRecord& earlier : gData.scriptManager->Championships())
        record.values.insert(record.values.end(), earlier.values.begin(), earlier.values.end());
    gData.scriptManager->Championships().push_back(std::move(record));
    return true;
}

// Null without a script manager or when the music slot does not hold a MusicManager_G, so each
// caller has to test the result.
MusicManager_G* Music()
{
    ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<MusicManager_G*>(module->GetGameManager(GameManagerSlot::Music).Get())
                             : nullptr;
}

// A byte of "AddMUSIC": read only from a word of two characters or more, else 3.
uint8_t MusicByte(int index)
{
    const char* word = DefCon().Word(index);
    return std::strlen(word) >= 2 ? static_cast<uint8_t>(IntOfText(word)) : uint8_t{3};
}

// "AddMUSIC name [a] [b]".
bool CmdAddMusic()
{
    MusicManager_G* music = Music();
    // Without a music manager a well-formed line is still accepted and ignored; only a missing
    // track name is a failure.
    if (DefCon().WordCount() < 2 || music == nullptr)
        return DefCon().WordCount() >= 2;
    MusicTrack track;
    if (!FillField(track.name, DefCon().Word(1), "AddMUSIC"))
        return false;
    track.a = MusicByte(2);
    track.b = MusicByte(3);
    music->tracks.Add(track);
    return true;
}

// "SetMUSIC level track [TRUE]": the level music itself is played by the music manager's later
// services; the track chosen is kept.
bool CmdSetMusic()
{
    MusicManager_G* music = Music();
    // The level is looked up only if the track word is present too. A short line, a missing
    // manager or an unknown level changes nothing, and the answer stays true.
    LevelData_G* level = DefCon().WordCount() >= 3 ? LevelOfWord(1) : nullptr;
    if (music != nullptr && level != nullptr) {
        // The level keeps its track so that "PlayLevelMUSIC" can start it again.
        level->musicTrack = music->FindTrack(DefCon().Word(2));
        music->currentTrack = level->musicTrack;
    }
    return true;
}

// "AddIngameDiaLoG key a b c d e lines...".
bool CmdAddIngameDialog()
{
    const Console_Z& con = DefCon();
    ScriptManager_G* module = gData.scriptManager;
    ClassManager_Z* classes = gData.classManager;
    // The command, the key and five values are required; the line numbers from word 7 on are
    // optional.
    if (con.WordCount() < 7 || module == nullptr || classes == nullptr)
        return false;
    auto* group = dynamic_cast<DialogGroup_G*>(classes->NewObjectAutoName("DialogGroup_G").Get());
    if (group == nullptr)
        return false;
    group->key = NameKeyOf(con.Word(1));
    group->valueA = FloatOfText(con.Word(2));
    group->valueB = FloatOfText(con.Word(3));
    group->flag = con.Value(4) > 0.0f ? 1 : 0;
    group->valueD = FloatOfText(con.Word(5));
    group->valueE = FloatOfText(con.Word(6));
    for (int i = 7; i < con.WordCount(); ++i)
        group->lines.Add(IntOfText(con.Word(i)));
    const uint32_t count = group->lines.GetCount();
    // Picks the line to start with at random. With 4 lines a draw of 0.6 gives 2.4, so index 2;
    // the minimum keeps a draw of 1.0, which would give 4, at index 3. An empty group must skip
    // this, as count - 1 would wrap round to the largest unsigned number.
    if (count > 0)
        group->next = static_cast<int32_t>(std::min<uint32_t>(
            count - 1, static_cast<uint32_t>(std::floor(RandomF() * static_cast<float>(count)))));
    module->DialogGroups().Add(group->GetHandle());
    return true;
}

// "AddTextInfos a b": only player 0's text-info display releases the pause it sets; until that
// display exists nothing is paused.
bool CmdAddTextInfos()
{
    return true;
}

// "AddInGameTextInfos id value": for the screen layer's text-info page, which comes later.
bool CmdAddInGameTextInfos()
{
    return true;
}

struct LanguageWord {
    const char* word;
    int32_t id;
};
// The ids do not follow the order of the table, so each word carries its own. They are passed to
// the text system as they stand and must agree with its numbering.
constexpr LanguageWord kLanguageWords[] = {
    {"JAPANESE", 0}, {"ENGLISH", 1}, {"ENGLISH_UK", 10}, {"FRENCH", 2},      {"SPANISH", 3},
    {"GERMAN", 4},   {"ITALIAN", 5}, {"DUTCH", 6},       {"PORTUGUESE", 18}, {"RUSSIAN", 17},
};

// "AddLangDefine a b c d language": the word must match exactly.
bool CmdAddLangDefine()
{
    const Console_Z& con = DefCon();
    if (con.WordCount() != 6 || gData.scriptManager == nullptr)
        return false;
    LanguageRecord record;
    for (int i = 0; i < 4; ++i)
        record.values[i] = IntOfText(con.Word(i + 1));
    // A word not in the table leaves record.id at its initial value, and the record is still
    // added.
    for (const LanguageWord& language : kLanguageWords)
        if (std::strcmp(con.Word(5), language.word) == 0)
            record.id = language.id;
    // Must come before the call below, which recognises the first language by a count of exactly
    // 1.
    gData.scriptManager->Languages().Add(record);
    // The text system offers the language; the first one defined is its preferred language.
    GetTextLanguage().SetLanguageState(record.id, gData.scriptManager->Languages().GetCount() == 1);
    return true;
}

bool CmdSetDefaultRatio()
{
    const Console_Z& con = DefCon();
    if (con.WordCount() != 2)
        return false;
    if (gData.scriptManager == nullptr)
        return true;
    // Only these two spellings change the setting; another ratio is accepted and leaves it as it
    // was.
    if (std::strcmp(con.Word(1), "16/9") == 0)
        gData.scriptManager->wideScreen = 1;
    else if (std::strcmp(con.Word(1), "4/3") == 0)
        gData.scriptManager->wideScreen = 0;
    return true;
}

// Limit for the suffix of "ChangeStartBase". A longer one is cut to this length, unlike the names
// above, which are refused.
constexpr size_t kStartBaseChars = 255;

bool CmdChangeStartBase()
{
    const Console_Z& con = DefCon();
    if (gData.gameManager == nullptr)
        return true;
    // Only a line with exactly one argument supplies the suffix; any other count uses the fallback
    // and does not fail.
    const std::string suffix = con.WordCount() == 2 ? con.Word(1) : "";
    gData.gameManager->SetStartSuffix(suffix.substr(0, kStartBaseChars));
    return true;
}

// "ChooseRandomStartBase count": "_01" to "_count".
bool CmdChooseRandomStartBase()
{
    // A count of zero or less is treated as 1, so the result is then "_01".
    const int32_t count = std::max(1, RoundedWord(1));
    const auto drawn = static_cast<int32_t>(std::floor(RandomF() * static_cast<float>(count)));
    // The draw starts at 0 and the suffixes at 1: with a count of 5, a draw of 0.5 gives 2 and so
    // "_03". The minimum stops a draw of 1.0 from passing the last base.
    const int32_t n = std::min(count, drawn + 1);
    // Sixteen bytes hold the underscore, the ten digits of the largest 32-bit number and the
    // terminator. Numbers below 10 get a leading zero, and those above 99 simply take more digits.
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "_%02d", n);
    if (gData.gameManager != nullptr)
        gData.gameManager->SetStartSuffix(suffix);
    return true;
}

} // namespace

// The handlers take their words from gData.console and not from this parameter, so the console
// passed here has to be that same one; otherwise they would read the words of a different line.
void RegisterGameDefinitionCommands(Console_Z& console)
{
    console.RegisterCommand("AddLevel", &console, &CmdAddLevel);
    console.RegisterCommand("AddStreamLevel", &console, &CmdAddStreamLevel);
    console.RegisterCommand("AddLevelMPEG", &console, &CmdAddLevelMpeg);
    console.RegisterCommand("AddLevelRTC", &console, &CmdAddLevelRtc);
    console.RegisterCommand("AddRTC", &console, &CmdAddRtc);
    console.RegisterCommand("AddMaterialLib", &console, &CmdAddMaterialLib);
    console.RegisterCommand("AddMISSION", &console, &CmdAddMission);
    console.RegisterCommand("SetDefaultMissionValues", &console, &CmdSetDefaultMissionValues);
    console.RegisterCommand("AddCharacter", &console, &CmdAddCharacter);
    console.RegisterCommand("AddLevelDemoMenu", &console, &CmdAddLevelDemoMenu);
    console.RegisterCommand("AddLevelMenu", &console, &CmdAddLevelMenu);
    console.RegisterCommand("AddMpegMenu", &console, &CmdAddMpegMenu);
    console.RegisterCommand("AddMultiGame", &console, &CmdAddMultiGame);
    console.RegisterCommand("AddChampionShip", &console, &CmdAddChampionship);
    console.RegisterCommand("AddComboChampionship", &console, &CmdAddComboChampionship);
    console.RegisterCommand("AddMUSIC", &console, &CmdAddMusic);
    console.RegisterCommand("SetMUSIC", &console, &CmdSetMusic);
    console.RegisterCommand("AddIngameDiaLoG", &console, &CmdAddIngameDialog);
    console.RegisterCommand("AddTextInfos", &console, &CmdAddTextInfos);
    console.RegisterCommand("AddInGameTextInfos", &console, &CmdAddInGameTextInfos);
    console.RegisterCommand("AddLangDefine", &console, &CmdAddLangDefine);
    console.RegisterCommand("SetDefaultRatio", &console, &CmdSetDefaultRatio);
    console.RegisterCommand("ChangeStartBase", &console, &CmdChangeStartBase);
    console.RegisterCommand("ChooseRandomStartBase", &console, &CmdChooseRandomStartBase);
}
