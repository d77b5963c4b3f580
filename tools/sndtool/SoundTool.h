#pragma once

#include <string>
#include <vector>

inline constexpr int kSoundToolOk = 0;
inline constexpr int kSoundToolFailed = 2;

/// Runs one sndtool command (words[0] names it). Answers go to out; a wrong command, argument or
/// file gives one ">?" line in error (with the usage for a missing or unknown command) and
/// kSoundToolFailed.
///   tone OUT.wav [--frequency HZ] [--seconds S] [--rate HZ] [--amplitude A]
///        a sine tone (440 Hz, 1 s, 44,100 Hz, amplitude 12000) as a 16-bit mono WAV file
///   mix IN.wav OUT.wav [--volume V] [--pan P] [--frequency HZ] [--seconds S]
///        plays IN once on a voice of the game's mixer (volume 0 to 1, pan −1 to 1 as the 3D
///        placement gives it, playback frequency, S seconds: the sample's length by default) and
///        writes the mixer's 44,100 Hz 16-bit stereo output to OUT
int RunSoundTool(const std::vector<std::string>& words, std::string& out, std::string& error);

const char* SoundToolUsage();
