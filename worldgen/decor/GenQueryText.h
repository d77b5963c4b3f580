#pragma once

#include "worldgen/terrain/GenCell.h"

#include <string>

/// The fields of every group whose memo bit the record holds, a line each ("name value ..."),
/// in the record's order, then the memo ("memo 0x..."). Shared by worldtool's query and the
/// decor log.
std::string GenQueryText(const GenCell& q);
