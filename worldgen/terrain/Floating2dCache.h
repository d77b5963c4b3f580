#pragma once

#include <cstdint>
#include <memory>

/// A window of W x H cells of 20 x 20 units that follows the camera, holding one candidate plant
/// per lattice point: lattice point (i, j) lives in slot (j mod H) W + (i mod W) (non-negative
/// modulo), so the window scrolls without moving data. A cell whose keys differ from its lattice
/// point is stale and refilled by its owner on use. Owned by a vegetation field; the field's
/// thread only.
class Floating2dCache {
public:
    /// The key of a cell never filled.
    static constexpr int16_t kEmptyKey = 32767;
    static constexpr float kCellSize = 20.0f;

    struct Cell {
        /// Normal packed as bytes: x in bits 16-23, y 8-15, z 0-7 (v 127 + 128), w in 24-31 (w 255).
        uint32_t packedNormal = 0;
        float position[3] = {};
        float latticeX = 0.0f;
        float latticeZ = 0.0f;
        /// 1-based species; 0 when no plant stands there.
        uint16_t species = 0;
        int16_t keyI = kEmptyKey;
        int16_t keyJ = kEmptyKey;
    };
    /// A scan cursor of the previous update: its start and end cells (lattice indices).
    struct Segment {
        int32_t startI = 0, startJ = 0, endI = 0, endJ = 0;
    };

    Floating2dCache() = default;
    Floating2dCache(const Floating2dCache&) = delete;
    Floating2dCache& operator=(const Floating2dCache&) = delete;

    /// w x h stale cells of 20 x 20, the window invalid; none when a side is not positive.
    void Allocate(int32_t w, int32_t h);
    void Destroy();
    bool HasCells() const { return cells != nullptr; }

    Cell& CellOf(int32_t i, int32_t j) { return cells[static_cast<size_t>(Mod(j, height) * width + Mod(i, width))]; }
    /// Whether (i, j) lies strictly inside the window: border rows and columns answer no.
    bool StrictlyInside(int32_t i, int32_t j) const
    {
        return valid && i > originI && i < originI + width - 1 && j > originJ && j < originJ + height - 1;
    }
    static int32_t Mod(int32_t v, int32_t n) { return ((v % n) + n) % n; }
    static uint32_t PackNormal(float x, float y, float z, float w);
    static void UnpackNormal(uint32_t word, float out[4]);

    int32_t width = 0;
    int32_t height = 0;
    float cellSizeX = kCellSize;
    float cellSizeZ = kCellSize;
    float inverseX = 1.0f / kCellSize;
    float inverseZ = 1.0f / kCellSize;
    /// Dead-zone half-widths: 0 for plants, so the window's centre is the camera.
    float deadZoneX = 0.0f;
    float deadZoneZ = 0.0f;
    int32_t originI = 0, originJ = 0;
    int32_t farI = 0, farJ = 0;
    int32_t lastK = 0, lastO = 0;
    Segment column;
    Segment row;
    float lastCentreX = 0.0f;
    float lastCentreZ = 0.0f;
    bool valid = false;
    std::unique_ptr<Cell[]> cells;
};
