#pragma once

#include "game/gps/Sead2D.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

/// The bucket grid of the world's points of interest: 29 x 29 cells of 5000 units over -70000 to
/// 70000 in x and z, holding point indices, with each point's x and z kept beside it. The decor
/// placement asks it from the generation thread while a rebuild refills it on the main thread:
/// every operation holds the grid's lock, and a question reads only the grid's own copy of the
/// positions, never the world's point list. Metres.
class DiscoveryPointGrid {
public:
    static constexpr float kExtent = 70000.0f;
    static constexpr float kCellSize = 5000.0f;
    /// No decor grows within this horizontal distance of a point.
    static constexpr float kClearance = 25.0f;
    /// The most indices a point query hands back.
    static constexpr int32_t kMaxQuery = 256;

    struct Position {
        float x = 0.0f;
        float z = 0.0f;
    };

    /// Empties the grid and files point i of the list at its x and z.
    void Rebuild(const std::vector<Position>& points);
    /// The indices of the cells within radius 5000 of (x, z), as the cells hold them (no distance
    /// test): the count is reset first, at most 256 are kept, and past 256 every further index
    /// overwrites the last slot.
    int32_t QueryPoints(float x, float z, int32_t (&out)[kMaxQuery]) const;
    /// Every index of the cells within radius of (x, z), in query order.
    std::vector<int32_t> Query(float x, float z, float radius) const;
    /// False as soon as a point of the cells within radius r lies at a horizontal squared
    /// distance below (r + 25)^2 of (x, z).
    bool IsClearOfPoints(float x, float y, float z, float r) const;
    int32_t Count() const;

private:
    mutable std::mutex lock;
    mutable Sead2D grid;
    std::vector<Position> positions;
};

/// The discovery points that the decor placement keeps off: the point grid of the current world's
/// registry, handed over by the game module on the main thread and dropped when the world ends. A
/// question on the generation thread takes its own reference, so the grid outlives its container
/// while a question is asked.
class DecorDiscoveryPoints {
public:
    void Publish(std::shared_ptr<const DiscoveryPointGrid> grid);
    void Clear() { Publish(nullptr); }
    /// Whether the sphere keeps 25 m off every published point; true with none published.
    bool IsClear(float x, float y, float z, float radius) const;

private:
    mutable std::mutex lock;
    std::shared_ptr<const DiscoveryPointGrid> published;
};
