/*
 * Builds a plain-text snapshot of the game module and writes it to a named file when the console
 * command asks for it. GameLogText makes one string and hands it to each Append helper in turn, so
 * the order of those calls is the order of the sections in the log. The helpers read the module
 * through a const reference and the engine's objects through gData, and write a placeholder word
 * where an object is absent. The console command reaches the same text through WriteGameLogFile.
 */
#include "game/module/GameLog.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/OutputTextFile.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/world/Omni_Z.h"
#include "game/module/ModuleClasses.h"
#include "game/module/ScriptManager_G.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The attribute makes the compiler check the arguments from the third parameter on against the
// format in the second. One call adds at most 255 characters, because vsnprintf cuts longer text
// to fit the buffer with its terminator; a longer line has to be split over several calls.
[[gnu::format(printf, 2, 3)]] void AppendF(std::string& text, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    text += line;
}

// Goes from the handle to its entry, then by the entry's class index to the class record. A
// failure at any step, including no class manager, carries a null on to the end and gives "?".
const char* ClassNameOfObject(Handle_Z handle)
{
    const ClassManager_Z* classes = gData.classManager;
    const HandleManager_Z::Entry* entry = classes != nullptr ? classes->FindEntry(handle) : nullptr;
    const ClassManager_Z::ClassRecord* record = entry != nullptr ? classes->GetClass(entry->classIndex) : nullptr;
    return record != nullptr ? record->name : "?";
}

// "active" or "idle" for a live manipulator, "object" for another live object, "missing" for a
// handle that no longer resolves.
const char* ActivityOf(Handle_Z handle)
{
    BaseObject_Z* object = handle.Get();
    if (object == nullptr)
        return "missing";
    const auto* manipulator = dynamic_cast<const Manipulator_Z*>(object);
    if (manipulator == nullptr)
        return "object";
    return manipulator->IsActive() ? "active" : "idle";
}

void AppendGameManagers(std::string& text, const ScriptManager_G& module)
{
    text += "game managers\n";
    // An empty slot still gets its line, ending in "missing", so the section has kGameManagerCount
    // lines in every log and two logs can be compared line by line.
    for (int32_t i = 0; i < kGameManagerCount; ++i) {
        const auto slot = static_cast<GameManagerSlot>(i);
        AppendF(text, "  %d %s %s\n", i, GameManagerClassName(slot), ActivityOf(module.GetGameManager(slot)));
    }
    // The cast gives null both for an unresolved handle and for an object of another class, so
    // either case is logged as missing.
    const auto* level = dynamic_cast<const LevelAgent_G*>(module.GetLevelAgent().Get());
    if (level != nullptr)
        AppendF(text, "level agent clock %.3f\n", static_cast<double>(level->clock));
    else
        text += "level agent missing\n";
}

void AppendOptions(std::string& text, const GameMgr_G& options)
{
    AppendF(text, "options music %d sound %d speech %d voicechat %d step %d\n", options.GetMusicVolume(),
            options.GetSoundVolume(), options.GetSpeechVolume(), options.GetVoiceChatVolume(),
            options.GetStepVolume());
    AppendF(text, "options brightness %.3f offset %d %d invertx %d inverty %d vibration %d factors %.3f %.3f\n",
            static_cast<double>(options.brightness), options.screenOffsetX, options.screenOffsetY,
            options.invertCameraX, options.invertCameraY, options.vibration,
            static_cast<double>(options.GetVolumeFactor(0)), static_cast<double>(options.GetVolumeFactor(1)));
    AppendF(text, "playtime %.0f h %.3f s\n", static_cast<double>(options.playHours),
            static_cast<double>(options.playSeconds));
}

void AppendLights(std::string& text, const ScriptManager_G& module)
{
    uint32_t active = 0;
    // Counts any nonzero mark as one: marks 1, 0 and 2 give "flashlights 3 active 2".
    for (const FlashLight& flash : module.FlashLights())
        active += flash.active != 0 ? 1u : 0u;
    AppendF(text, "flashlights %u active %u\n", module.FlashLights().GetCount(), active);
    const auto* light = dynamic_cast<const Omni_Z*>(module.GetPlayerLight().Get());
    if (light == nullptr) {
        text += "player light none\n";
        return;
    }
    AppendF(text, "player light %s\n", (light->flags & ScriptManager_G::kLightOn) != 0 ? "on" : "off");
}

void AppendGames(std::string& text)
{
    const GameManager_Z* games = gData.gameManager;
    // Without a game manager the count is 0, so the loop that dereferences games is not entered.
    const int32_t count = games != nullptr ? games->GetGameCount() : 0;
    AppendF(text, "games %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        const Game_Z* game = games->GetGame(i);
        // An empty place is skipped but still counted, and the number written is the place in the
        // manager: with place 1 empty, "games 3" is followed by games 0 and 2.
        if (game == nullptr)
            continue;
        AppendF(text, "game %d %s managers %u\n", i, game->GetName(), game->GetManagers().GetCount());
        for (const Handle_Z& manager : game->GetManagers())
            AppendF(text, "  %s %s\n", ClassNameOfObject(manager), ActivityOf(manager));
    }
}

// "WriteGameLog name": the game module's state, into the output folder.
bool CmdWriteGameLog()
{
    const Console_Z& con = *gData.console;
    // The count includes the command word itself, so exactly one argument, the file name, is
    // accepted.
    if (con.WordCount() != 2 || gData.scriptManager == nullptr)
        return false;
    return WriteGameLogFile(*gData.scriptManager, con.Word(1), gData.paths[kPathOutput]);
}

} // namespace

std::string GameLogText(const ScriptManager_G& module)
{
    std::string text;
    AppendGameManagers(text, module);
    AppendOptions(text, module.GetGameMgr());
    AppendF(text, "game clock %.3f s\n", static_cast<double>(module.GetGameClock().ToSeconds()));
    AppendLights(text, module);
    AppendGames(text);
    return text;
}

bool WriteGameLogFile(const ScriptManager_G& module, std::string_view name, std::string_view outputFolder)
{
    // The name is tested before the text is built, so a refused name costs no log and reaches no
    // file.
    if (!IsPlainOutputFileName(name, "WriteGameLog"))
        return false;
    return WriteOutputTextFile(name, outputFolder, GameLogText(module), "WriteGameLog");
}

void RegisterGameLogCommands(Console_Z& console)
{
    console.RegisterCommand("WriteGameLog", &console, &CmdWriteGameLog);
}
