#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// The roads that one query has met already, so that a road listed in several grid cells is
/// tested once. Each thread owns its own marks, so queries on different threads never see each
/// other's and the shared road records are never written by a query. A query starts a new round
/// (nothing marked) in constant time; the marks of a finished round are simply outdated.
class RoadVisitMarks {
public:
    /// The calling thread's marks, with a new round begun over roadCount roads. A query holds the
    /// reference for its own duration only and starts no other query meanwhile.
    static RoadVisitMarks& BeginRound(int32_t roadCount);

    /// True the first time road is met in this round.
    bool Mark(int32_t road)
    {
        uint32_t& stamp = stamps[static_cast<size_t>(road)];
        if (stamp == round)
            return false;
        stamp = round;
        return true;
    }

private:
    std::vector<uint32_t> stamps;
    uint32_t round = 0;
};
