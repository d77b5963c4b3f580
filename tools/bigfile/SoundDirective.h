#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The manifest's "sound" line, which fills a Sound_Z object's key part with the sample header and
/// its payload with the samples:
///     sound tone RATE FREQUENCY SECONDS [loop]   a 16-bit mono sine tone of amplitude 12000
///     sound wav FILE [loop]                      a PCM WAVE file, relative to the manifest's folder
/// False with what set when the line or the file is wrong; key and payload are then unchanged.
bool AppendSoundDirective(const std::vector<std::string>& words, const std::string& objectName,
                          const std::string& fileFolder, std::vector<uint8_t>& key, std::vector<uint8_t>& payload,
                          std::string& what);
