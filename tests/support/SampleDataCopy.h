#pragma once

#include <filesystem>
#include <fstream>
#include <string>

/// Copies the sample data root (source) to folder/data and has the copy play the given level with
/// the start-up script's lines before its end, in a window and headless alike: its display-mode
/// scripts (PlayWindow.tsc, PlayHeadless.tsc) become that level's "PlayLevel" line, and its start-up
/// script (User.tsc) ends with "eXit", so that a run loads the level, runs what the test adds and
/// ends. The copy's path.
inline std::string CopySampleData(const std::string& source, const std::string& folder, const char* level = "SAMPLE")
{
    const std::filesystem::path data = std::filesystem::path(folder) / "data";
    std::filesystem::copy(source, data, std::filesystem::copy_options::recursive);
    for (const char* script : {"PlayWindow.tsc", "PlayHeadless.tsc"})
        std::ofstream(data / script, std::ios::binary | std::ios::trunc) << "PlayLevel " << level << " P_BUGGY\n";
    std::ofstream(data / "User.tsc", std::ios::binary | std::ios::app) << "eXit\n";
    return data.string();
}
