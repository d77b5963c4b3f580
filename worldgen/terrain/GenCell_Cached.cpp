#include "worldgen/terrain/GenCell.h"

void GenCell::EvaluateCachedCell(GenCell& cell, int32_t keyX, int32_t keyZ, const GroundQuery* preset,
                                 DecorObjectParameters& block)
{
    // The block's cell cache holds the driving surface's ground shares, whose records have no room
    // for a query's request words and results: a near cell is evaluated in full every time and
    // nothing is recorded. The answers are those the cache would have given back.
    GenCell fresh = FreshFrom(cell, keyX, keyZ, preset);
    EvalAllQueryBits(fresh, block);
    cell = fresh;
}
