#pragma once

#include <array>
#include <cstdint>

class GenWorldContext;

/// The ground occlusion cells of a generation context near the viewer: 4096 cells, each with
/// two bounds; both at kUnknown mark a cell whose occlusion has not been evaluated.
class AGW_Occlusion {
public:
    static constexpr int32_t kCellCount = 4096;
    static constexpr uint32_t kUnknown = 0x80000000u;

    struct Cell {
        uint32_t low = kUnknown;
        uint32_t high = kUnknown;
    };

    /// Binds the context and marks every cell unknown.
    void Start(GenWorldContext& generationContext);
    void MarkAllUnknown();

    const Cell& CellAt(int32_t index) const { return cells[static_cast<size_t>(index)]; }
    Cell& CellAt(int32_t index) { return cells[static_cast<size_t>(index)]; }
    GenWorldContext* Context() const { return context; }

private:
    GenWorldContext* context = nullptr;
    std::array<Cell, kCellCount> cells{};
};
