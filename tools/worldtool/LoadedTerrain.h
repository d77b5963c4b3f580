#pragma once

#include "tools/worldtool/TerrainText.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <memory>
#include <string>
#include <vector>

/// A terrain text with its noise images read and bound to a started generation context, as the
/// world binds its own: what the world tool's terrain commands query. The context reads the
/// image bytes in place, so they live here beside it.
struct LoadedTerrain {
    TerrainText text;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldContext> context;

    /// Reads the text at path and the images it names (relative to its folder) and starts a
    /// context with cacheSwitch (0, as the world's query context has it, or 1). False with what
    /// failed in error.
    static bool Load(const std::string& path, int32_t cacheSwitch, LoadedTerrain& out, std::string& error);
    /// The same from a parsed text whose images lie in folder (empty or ending in '/').
    static bool LoadText(const TerrainText& text, const std::string& folder, int32_t cacheSwitch, LoadedTerrain& out,
                         std::string& error);
};

/// The terrain of a terrain text or of a world text (whose terrain lines it holds), its images
/// named relative to the text's folder, with the world's query-context cache switch (0).
bool LoadBuilderTerrain(const std::string& path, LoadedTerrain& out, std::string& error);
