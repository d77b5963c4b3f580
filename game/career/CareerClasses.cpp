/*
 * Looks up tracks by name, puts the music state back to its start values, and builds the text that
 * names a mission or launches a level. The two formatters read no state of their class and work
 * from their arguments alone. A launch line is checked name by name before it is handed out.
 */
#include "game/career/CareerClasses.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"

#include <cstring>

int32_t MusicManager_G::FindTrack(std::string_view name) const
{
    for (uint32_t i = 0; i < tracks.GetCount(); ++i)
        if (name == tracks[i].name)
            return static_cast<int32_t>(i);
    return -1;
}

void MusicManager_G::ResetMusic()
{
    constexpr float kResetFade = 0.5f;
    if (gData.soundManager)
        gData.soundManager->StopMusic(kResetFade);
    // Only the fade bit goes; the level-loading bit and the menu track keep their values.
    flags &= ~kFlagFade;
    volume = 1.0f;
    currentTrack = -1;
    nextTrack = -1;
}

std::string LevelAdvancement_G::FormatMissionName(const DynArray_Z<Handle_Z, 32>& levels, const LevelMissionEntry& mission)
{
    // The stored number counts from 0, so GLOBAL with number 2 gives "GLOBAL_3".
    const std::string own = std::string(mission.GroupWord()) + "_" + std::to_string(mission.number + 1);
    for (const Handle_Z& handle : levels) {
        const auto* level = dynamic_cast<const LevelData_G*>(handle.Get());
        if (level == nullptr)
            continue;
        // The record is recognised by its address, so a copy of it gets no level name.
        for (const LevelMissionEntry& held : level->progress.missions)
            if (&held == &mission)
                return std::string(level->gameName) + " " + own;
    }
    return own;
}

bool LevelAdvancement_G::FormatLaunchCommand(const LevelLaunchEntry& entry, std::string& out)
{
    out.clear();
    // A name may fill its whole field with no terminator, so strnlen bounds the read.
    const auto field = [](const char (&text)[LevelLaunchEntry::kNameChars]) {
        return std::string_view(text, strnlen(text, LevelLaunchEntry::kNameChars));
    };
    if (!IsConsoleSafeName(field(entry.level), "FormatLaunchCommand"))
        return false;
    const bool multi = entry.players[1][0] != '\0';
    std::string line = std::string(multi ? "PlayLevelMulti " : "PlayLevel ") + std::string(field(entry.level));
    for (int i = 0; i < (multi ? LevelLaunchEntry::kPlayers : 1); ++i) {
        const std::string_view name = field(entry.players[i]);
        if (multi && name.empty())
            break;
        if (!IsConsoleSafeName(name, "FormatLaunchCommand"))
            return false;
        line += ' ';
        line += name;
    }
    // out is filled only here, so a refused name leaves it empty.
    out = std::move(line);
    return true;
}
