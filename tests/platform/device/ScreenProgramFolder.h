#pragma once

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

/// A shader folder holding only the project's screen programs (the 2D quads, the HDR chain and the
/// motion blur) and what they include: the render-pass tests make their device without compiling
/// every other program of the variant table, whose sources are then simply missing.
inline std::string MakeScreenProgramFolder(const TempFolder& temp)
{
    const std::filesystem::path source(RIDGE_SHADER_FOLDER);
    const std::filesystem::path target(temp / "Shaders");
    std::filesystem::create_directories(target);
    for (const char* name : {"base.vhl", "fx.phl", "fx_blur.phl", "ps_common.hl", "vs_common.hl"})
        std::filesystem::copy_file(source / name, target / name, std::filesystem::copy_options::overwrite_existing);
    return target.string() + "/";
}
