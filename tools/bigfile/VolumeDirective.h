#pragma once

#include <string>
#include <vector>

/// The manifest's "volume" line, which fills a CollisionVol_Z object's payload from a volume text
/// (tools/payloads/CollisionVolText.h tells its lines):
///     volume FILE      the text file, relative to the manifest's folder
/// False with what set when the line, the file or its text is wrong; payload is then unchanged.
bool AppendVolumeDirective(const std::vector<std::string>& words, const std::string& fileFolder,
                           std::vector<uint8_t>& payload, std::string& what);
