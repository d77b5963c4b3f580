#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

/// The spots the physics props have cleared on the generated world: discs (centre x, y, z and a
/// radius) where the decor places nothing, the distance measured in x and z. At most 128 spots:
/// the insertion of the 129th drops the oldest. Written by the props on the main thread and read
/// by the decor placement on the generation thread: every operation takes the list's lock.
class ClearedSpotList {
public:
    static constexpr int32_t kMaxSpots = 128;

    struct Spot {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float radius = 0.0f;
    };

    /// Appends the spot; the oldest goes once there are more than 128.
    void Add(const Spot& spot);
    /// Whether (x, z) lies inside a listed disc.
    bool Covers(float x, float z) const;
    int32_t Count() const;
    /// The spots, oldest first.
    std::vector<Spot> Copy() const;
    void Clear();

private:
    mutable std::mutex lock;
    std::vector<Spot> spots;
};
