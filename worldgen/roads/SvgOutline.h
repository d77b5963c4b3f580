#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A park track drawn in a small SVG subset: one <path> of straight (L) and cubic (C) pieces and
/// <rect> markers where the outline is cut into roads.
namespace svgoutline {

constexpr int32_t kMaxPoints = 2048;
constexpr int32_t kMaxMarkers = 128;
/// Outline files larger than this are refused before they are read.
constexpr size_t kMaxFileBytes = 1u << 20;

} // namespace svgoutline

/// Reads the outline text: the closed outline (its first point repeated at the end) into points,
/// and into splits 0, the index of the outline point nearest each marker (ascending), then -1.
/// The number of points, or -1 (">?" log line, outputs emptied) for a second move, an unknown
/// path token, a malformed coordinate pair, more than 2048 points or more than 128 markers.
int32_t ParseSvgOutline(std::string_view text, std::vector<Vec2f>& points, std::vector<int32_t>& splits);

/// ParseSvgOutline over the file at hostPath; -1 too when the file cannot be read.
int32_t ReadSvgOutline(const std::string& hostPath, std::vector<Vec2f>& points, std::vector<int32_t>& splits);

/// Whitespace-separated tokens of a text, in order.
std::vector<std::string_view> SplitTokens(std::string_view text);

/// Reads a whole small text file; false when it cannot be opened or exceeds maxBytes.
bool ReadSmallTextFile(const std::string& hostPath, size_t maxBytes, std::string& out);
