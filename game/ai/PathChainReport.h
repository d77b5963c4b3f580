#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>
#include <string>

class IAPathBlockManager;

/// The chains of a manager as text, one record a line: "path chains N", then per chain in use its
/// options, its cursors (slot, id, block number, position, widths) and its blocks in order (kind,
/// start, end, width, checkpoint index or -1).
std::string PathChainsText(const IAPathBlockManager& manager);

/// One racer point as a cursor sees it after moving there: block number and kind, position,
/// widths, remaining distance and the path ahead (200 ahead, points 10 apart).
std::string PathCursorPointText(IAPathBlockManager& manager, int32_t id, const Vec2f& point, float travel);
