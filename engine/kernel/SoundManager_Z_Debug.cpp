/*
 * Gives the sound manager its console commands and its on-screen track listing. The command
 * functions check the typed words and then call virtual methods through gData.soundManager, so a
 * platform override does the work. DisplaySoundInfo draws a heading with the volumes and has
 * DrawTrackLine build one line per track, piece by piece, with GetTrackDebugText adding the names.
 * The volumes and distances shown are the ones ComputeTrackVolume and GetTrack3DParams last stored
 * in the track.
 */
#include "engine/kernel/SoundManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundSceneLink.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kSoundMusicLoop = 0x100;

void UpperCaseSoundName(const char* word, char* out, size_t size)
{
    // A long word is cut to fit but still terminated, which the loop below relies on to stop. Only
    // the letters a to z change.
    std::snprintf(out, size, "%s", word);
    for (char* c = out; *c != '\0'; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
}

// "PlayMUsic name [NO_LOOP]": plays the named music, looping unless told otherwise.
bool CmdPlayMUsic()
{
    const Console_Z& con = *gData.console;
    // The command itself counts as a word, so two words mean that a name was given.
    if (con.WordCount() < 2 || !gData.soundManager)
        return false;
    char name[256];
    UpperCaseSoundName(con.Word(1), name, sizeof name);
    // The third word has to match exactly; anything else there leaves the music looping.
    const bool noLoop = con.WordCount() > 2 && std::strcmp(con.Word(2), "NO_LOOP") == 0;
    gData.soundManager->PlayMusic(name, noLoop ? 0u : kSoundMusicLoop, 0.0f);
    return true;
}

// "StopMUsic": stops the music at once.
bool CmdStopMUsic()
{
    if (!gData.soundManager)
        return false;
    gData.soundManager->StopMusic(0.0f);
    return true;
}

// "OpenSBF name": opens the named sound bank.
bool CmdOpenSBF()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() < 2 || !gData.soundManager)
        return false;
    char name[256];
    UpperCaseSoundName(con.Word(1), name, sizeof name);
    gData.soundManager->OpenSoundBank(name);
    return true;
}

// "CloseSBF": closes the open sound bank.
bool CmdCloseSBF()
{
    if (!gData.soundManager)
        return false;
    gData.soundManager->CloseSoundBank();
    return true;
}

// "PlayDIalog number": plays the dialogue line "TT number", unplaced.
bool CmdPlayDIalog()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || !con.IsNumber(1) || !gData.soundManager)
        return false;
    char name[32];
    // The fraction is dropped toward zero, so 12.7 asks for "TT 12".
    std::snprintf(name, sizeof name, "TT %d", static_cast<int>(std::trunc(con.Value(1))));
    gData.soundManager->PlayDialog(name, 0, Handle_Z(), nullptr, Handle_Z(), 0);
    return true;
}

void AppendSoundText(char* out, int size, const char* text)
{
    const size_t used = std::strlen(out);
    // size counts the whole buffer with its terminator: with 500 characters in a 512-byte buffer,
    // at most 11 more are added. Longer text is cut, and a full buffer stays as it is. out must
    // already hold a terminated string.
    if (used + 1 < static_cast<size_t>(size))
        std::snprintf(out + used, static_cast<size_t>(size) - used, "%s", text);
}

} // namespace

// The handlers look up gData.soundManager on each call instead of keeping this object, and they
// return false while it is null.
void SoundManager_Z::RegisterSoundCommands(Console_Z& console)
{
    console.RegisterCommand("PlayMUsic", &console, &CmdPlayMUsic);
    console.RegisterCommand("StopMUsic", &console, &CmdStopMUsic);
    console.RegisterCommand("OpenSBF", &console, &CmdOpenSBF);
    console.RegisterCommand("CloseSBF", &console, &CmdCloseSBF);
    console.RegisterCommand("PlayDIalog", &console, &CmdPlayDIalog);
}

const char* SoundManager_Z::GetStatsText()
{
    int used = 0;
    for (int i = firstTrack; i < kTrackCount; ++i)
        used += tracks[i].inUse ? 1 : 0;
    std::snprintf(statsText, sizeof statsText, "Snd Tracks: %d/%d (%d)", used, kTrackCount, missedTrackCount);
    // The count is cleared after it has been printed, so each call reports the misses since the
    // previous one: 12 busy tracks and 3 misses read "Snd Tracks: 12/80 (3)".
    missedTrackCount = 0;
    return statsText;
}

void SoundManager_Z::GetTrackDebugText(int index, char* out, int size)
{
    const SoundTrack& track = tracks[index];
    if (!track.inUse)
        return;
    char text[128];
    char word[64];
    if (scene && track.node && scene->DescribeNode(track.node, word, sizeof word)) {
        std::snprintf(text, sizeof text, "^900%s^999 ", word);
        AppendSoundText(out, size, text);
    }
    // The engine keeps no table of object names, so a sound shows its name key.
    if (const BaseObject_Z* sound = track.sound.Get()) {
        std::snprintf(text, sizeof text, "%08X ", sound->GetNameKey());
        AppendSoundText(out, size, text);
    }
}

void SoundManager_Z::DisplaySoundInfo()
{
    // DrawTrackLine uses scene without testing it, so this check has to stay ahead of the loop.
    if (!gData.IsDebugFlagSet(kDebugFlagSoundInfo) || !scene)
        return;
    constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
    char text[96];
    // The literal is split because a hex escape takes in every hex digit that follows it, and the
    // F of FxVolume is one.
    std::snprintf(text, sizeof text, "\xB5"
                                     "FxVolume=%1.2f, DlgVolume=%1.2f, MusicVolume=%1.2f",
                  static_cast<double>(fxVolume), static_cast<double>(dialogVolume), static_cast<double>(musicVolume));
    float y = 160.0f;
    scene->DrawDebugText(16.0f, y, 0.1f, kWhite, text);
    for (int i = 0; i < kTrackCount; ++i) {
        // The step comes before the draw, so the tracks run from y 170 to 960 below the heading at
        // 160.
        y += 10.0f;
        DrawTrackLine(i, y);
    }
}

void SoundManager_Z::DrawTrackLine(int index, float y)
{
    constexpr float kGrey[3] = {0.3f, 0.3f, 0.3f};
    constexpr float kInactive[3] = {0.8f, 0.2f, 0.2f};
    const SoundTrack& track = tracks[index];
    char line[512];
    if (!track.inUse) {
        std::snprintf(line, sizeof line, "%2d - FREE", index);
        scene->DrawDebugText(16.0f, y, 0.1f, kGrey, line);
        return;
    }
    const float* colour = track.debugColour;
    std::snprintf(line, sizeof line, "\xB5%2d ", index);
    if ((track.flags & SoundTrackFlag::kMuted) != 0) {
        AppendSoundText(line, sizeof line, "MUTED ");
        colour = kGrey;
    }
    if ((track.flags & SoundTrackFlag::kLinked) != 0)
        AppendSoundText(line, sizeof line, "LINKED ");
    const float time = GetTrackTime(index);
    const float clock = GetTrackClock(index);
    char part[160];
    // The volume prints in percent, so 0.5 shows as 50. A negative clock, which GetTrackClock
    // returns unless overridden, prints a difference of 0.
    std::snprintf(part, sizeof part, "%3dV %8.3fs %6.3fd %5.1fm ", static_cast<int>(track.finalVolume * 100.0f),
                  static_cast<double>(time), static_cast<double>(clock >= 0.0f ? time - clock : 0.0f),
                  static_cast<double>(track.distance));
    AppendSoundText(line, sizeof line, part);
    SoundEmitterPlace place;
    const bool alive = scene->FindEmitter(track.node, track.subObject, place);
    // Two zero distances are the case in which GetSoundRange falls back to its defaults; the line
    // then gets the ^930 prefix, as it does when the emitter is not found.
    const bool defaults = place.startDistance == 0.0f && place.endDistance == 0.0f;
    std::snprintf(part, sizeof part, !alive || defaults ? "^930Start:%8.3f End:%8.3f ^999" : "Start:%8.3f End:%8.3f ",
                  static_cast<double>(track.minDistance), static_cast<double>(track.maxDistance));
    AppendSoundText(line, sizeof line, part);
    GetTrackDebugText(index, line, sizeof line);
    BaseObject_Z* sound = track.sound.Get();
    // Tested last, so this colour wins over both the track's own and the grey of a muted track.
    if ((track.flags & SoundTrackFlag::kActive) == 0 || (sound && sound->GetStreamState() > 2))
        colour = kInactive;
    scene->DrawDebugText(16.0f, y, 0.1f, colour, line);
}
