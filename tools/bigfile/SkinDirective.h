#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The manifest's "skin TEXT" line: a skin's key part (its bounds, the skin object type and its
/// flags, the table flags when it has tables) and its chunk from a skin text of the manifest's
/// folder (tools/payloads/SkinText.h tells the lines). False with what set when the file or a line
/// is wrong; key and payload are then unchanged.
bool AppendSkinDirective(const std::vector<std::string>& words, const std::string& objectName,
                         const std::string& fileFolder, std::vector<uint8_t>& key, std::vector<uint8_t>& payload,
                         std::string& what);
