#pragma once

#include <memory>
#include <mutex>

class RaceGateGrid;

/// The race gates that the decor placement keeps off: the gate grid of the current world's race
/// container, handed over by the game module on the main thread when the world's managers are
/// bound and dropped when the world ends. The generation thread takes its own reference for each
/// question, so a grid outlives its container while a question is asked, and the grid locks
/// itself against a race list build that refills it meanwhile.
class DecorRaceGates {
public:
    void Publish(std::shared_ptr<const RaceGateGrid> grid);
    void Clear() { Publish(nullptr); }
    /// Whether the sphere (x, z, radius) keeps off every published gate; true with none published.
    bool IsClear(float x, float z, float radius) const;

private:
    mutable std::mutex lock;
    std::shared_ptr<const RaceGateGrid> published;
};
