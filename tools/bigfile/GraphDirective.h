#pragma once

#include <string>
#include <vector>

/// The manifest's "graph" line, which fills a Graph_Z object's payload from a graph text
/// (tools/payloads/GraphText.h tells its lines; each level's cell grid is built as the game
/// builds it):
///     graph FILE      the text file, relative to the manifest's folder
/// False with what set when the line, the file or its text is wrong; payload is then unchanged.
bool AppendGraphDirective(const std::vector<std::string>& words, const std::string& fileFolder,
                          std::vector<uint8_t>& payload, std::string& what);
