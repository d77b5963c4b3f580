#pragma once

#include "engine/kernel/Globals.h"

#include <cstdint>
#include <cstring>

/// Saves gData's path strings, debug flags and popup masks for one test and restores them
/// afterwards; Set writes one path slot.
class ScopedPaths {
public:
    ScopedPaths()
    {
        std::memcpy(savedPaths, gData.paths, sizeof(savedPaths));
        for (int i = 0; i < 2; ++i)
            savedFlags[i] = gData.debugFlags[i];
        std::memcpy(savedMasks, gData.popupMasks, sizeof(savedMasks));
    }
    ~ScopedPaths()
    {
        std::memcpy(gData.paths, savedPaths, sizeof(savedPaths));
        for (int i = 0; i < 2; ++i)
            gData.debugFlags[i] = savedFlags[i];
        std::memcpy(gData.popupMasks, savedMasks, sizeof(savedMasks));
    }
    ScopedPaths(const ScopedPaths&) = delete;
    ScopedPaths& operator=(const ScopedPaths&) = delete;

    static void Set(int slot, const char* text)
    {
        std::strncpy(gData.paths[slot], text, Globals::kPathBytes - 1);
        gData.paths[slot][Globals::kPathBytes - 1] = '\0';
    }

private:
    char savedPaths[Globals::kPathCount][Globals::kPathBytes];
    uint32_t savedFlags[2];
    uint32_t savedMasks[2];
};
