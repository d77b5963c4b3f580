#pragma once

class Console_Z;
struct LevelRtcEntry;

/// Registers the presentation commands: fades, letterbox strips and the black screen, level
/// cut-scenes, movies and level music, the visibility of the HUDs and the 3D GPS arrows, and the
/// language choice ("StartFadeToBlack", "BlocFader", "DPlayRtc", "ChoosePlayMovie",
/// "SetHudsVisibleState", "SetLanguageAuto" ...).
void RegisterGamePresentationCommands(Console_Z& console);

/// Whether a movie name is a plain name: not empty, no path separator, no "..".
bool IsPlainMovieName(const char* name);

/// Plays a cut-scene of the current level under the father dummy when given (null: none).
void PlayLevelRtcByName(const LevelRtcEntry& entry, const char* father);
