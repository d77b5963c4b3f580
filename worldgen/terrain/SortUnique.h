#pragma once

#include <cstdint>

/// Sorts count ids ascending and removes repeats in place; answers the new count. The forms use it
/// on the ids gathered from several grid cells, where a surface appears once per cell.
int32_t SortUnique(int32_t count, uint32_t* ids);
