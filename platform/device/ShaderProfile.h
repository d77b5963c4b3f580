#pragma once

#include <cstdint>
#include <cstring>

/// One shader profile the renderer compiles against: an 8-character name, NUL-padded, and whether
/// it is enabled. The renderer keeps one list for pixel and one for vertex programs.
struct ShaderProfile {
    char name[8] = {};
    uint8_t enabled = 1;

    static ShaderProfile Named(const char* text)
    {
        ShaderProfile profile;
        std::strncpy(profile.name, text, sizeof profile.name);
        return profile;
    }
};
