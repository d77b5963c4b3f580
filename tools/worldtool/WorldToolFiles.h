#pragma once

#include "engine/io/ReplaceWholeFile.h"

#include <cstdint>
#include <string>
#include <vector>

/// Whole-file reading and writing for the world tool.
namespace worldtoolfiles {

bool ReadWhole(const std::string& path, std::vector<uint8_t>& out);

/// Writes through a temporary file renamed into place, so a reader never sees half a file. A failure
/// leaves its reason for CannotWriteText.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace worldtoolfiles
