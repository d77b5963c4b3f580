#include "worldgen/terrain/CellReflection.h"

namespace {

// Folds a positive offset from low by bouncing between 0 and span: the first reflection is about
// span, then they alternate. Every reflection past the first span adds one to the count.
ReflectedCell FoldAbove(int64_t offset, int64_t span, int32_t low, int64_t earlier)
{
    const int64_t period = 2 * span;
    const int64_t rest = offset % period;
    const int64_t position = rest <= span ? rest : period - rest;
    const int64_t count = earlier + (offset <= span ? 0 : (offset + span - 1) / span - 1);
    return {static_cast<int32_t>(low + position), (count & 1) != 0};
}

} // namespace

ReflectedCell ReflectOutsideCell(int32_t cell, int32_t low, int32_t high)
{
    const int64_t span = int64_t{high} - low;
    const int64_t offset = int64_t{cell} - low;
    if (offset < 0)
        return FoldAbove(-offset, span, low, 1);
    return FoldAbove(offset, span, low, 0);
}
