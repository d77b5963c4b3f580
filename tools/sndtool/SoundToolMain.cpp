// The sndtool tool: writes test tones and plays samples through the game's mixer into WAV files.
// See SoundTool.h for the commands.

#include "tools/sndtool/SoundTool.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::string out;
    std::string error;
    const int code = RunSoundTool(words, out, error);
    std::fputs(out.c_str(), stdout);
    std::fputs(error.c_str(), stderr);
    return code;
}
