#pragma once

#include <cstdint>

/// The queue through which a generation context hands draw commands and draw items to the main
/// thread. Holds its command limit and the size of its draw-item list; the commands and items
/// themselves come with the generation thread.
class DrawCommandQueue {
public:
    /// The largest draw-item capacity a 16-bit item link can number.
    static constexpr int32_t kMaxDrawItems = 65531;

    void SetCommandLimit(int32_t limit) { commandLimit = limit; }
    int32_t CommandLimit() const { return commandLimit; }
    /// Capacity min(requested, kMaxDrawItems) with room for capacity - 1 items: index 0 is
    /// never an item.
    void SizeDrawItems(int32_t requested);
    int32_t DrawItemCapacity() const { return drawItemCapacity; }
    int32_t DrawItemRoom() const { return drawItemCapacity > 0 ? drawItemCapacity - 1 : 0; }

private:
    int32_t commandLimit = 0;
    int32_t drawItemCapacity = 0;
};
