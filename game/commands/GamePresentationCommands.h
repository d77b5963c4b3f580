#pragma once

class Console_Z;

/// Registers the presentation commands: fades, letterbox strips and the black screen, level
/// cut-scenes, movies and level music, the visibility of the HUDs and the 3D GPS arrows, and the
/// language choice ("StartFadeToBlack", "BlocFader", "DPlayRtc", "ChoosePlayMovie",
/// "SetHudsVisibleState", "SetLanguageAuto" ...).
void RegisterGamePresentationCommands(Console_Z& console);

/// Whether a movie name is a plain name: not empty, no path separator, no "..".
bool IsPlainMovieName(const char* name);
