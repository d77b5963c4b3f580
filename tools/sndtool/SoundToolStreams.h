#pragma once

#include <string>
#include <vector>

/// The sndtool commands of streamed sound (see SoundToolUsage): "adpcm", "wav", "bank", "info" and
/// "decode". handled is false for any other command; otherwise the answer is kSoundToolOk or
/// kSoundToolFailed with a ">?" line in error.
int RunStreamSoundCommand(const std::vector<std::string>& words, std::string& out, std::string& error, bool& handled);
