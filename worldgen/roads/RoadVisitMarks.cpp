#include "worldgen/roads/RoadVisitMarks.h"

#include <algorithm>

RoadVisitMarks& RoadVisitMarks::BeginRound(int32_t roadCount)
{
    thread_local RoadVisitMarks marks;
    if (marks.stamps.size() < static_cast<size_t>(roadCount))
        marks.stamps.resize(static_cast<size_t>(roadCount), 0u);
    if (++marks.round == 0) {
        // After 2^32 rounds old stamps could match again: start over from a clean slate.
        std::fill(marks.stamps.begin(), marks.stamps.end(), 0u);
        marks.round = 1;
    }
    return marks;
}
