#pragma once

#include "engine/maths/Sphere.h"
#include "engine/scene/CellGrid2D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;

/// An oriented box that keeps placed positions out: three axis rows whose fourth elements form
/// the centre (x in the first row, y in the second, z in the third), the half-extents along the
/// axes and a bounding radius. Stored as 16 little-endian floats.
struct BlockerBox {
    static constexpr size_t kStoredBytes = 64;

    float rows[3][4] = {};
    float halfExtents[3] = {};
    float radius = 0.0f;

    void Read(ByteReader& cursor);
    void Write(ByteWriter& w) const;
    /// Whether the sphere reaches the box: the squared distance from the centre to the box, summed
    /// axis by axis, is at most r².
    bool Touches(const Sphere& sphere) const;
};

/// The blocker boxes of the generated world, process-wide: the list that the world's payload
/// brings and a grid over -5000 to 5000 on x and z in which each box is filed under the square
/// of its centre +- its bounding radius. Main thread.
class BlockerBoxes {
public:
    /// Box ids are 16-bit in the grid.
    static constexpr size_t kMaxBoxes = 65536;
    static constexpr float kGridHalfSide = 5000.0f;

    /// The one list of the process.
    static BlockerBoxes& Instance();

    /// Replaces the list; the grid is forgotten until BuildGrid.
    void SetBoxes(std::vector<BlockerBox> list);
    /// Files every box of the list in a fresh grid.
    void BuildGrid();
    /// Forgets the list and the grid.
    void Clear();
    /// True when the sphere (centre, radius) touches a box filed in the grid; false without a grid.
    bool TouchesBlockerBox(const Sphere& sphere) const;

    const std::vector<BlockerBox>& Boxes() const { return boxes; }
    bool HasGrid() const { return gridBuilt; }

private:
    std::vector<BlockerBox> boxes;
    CellGrid2D grid;
    bool gridBuilt = false;
};

/// TouchesBlockerBox on the process-wide list.
bool TouchesBlockerBox(const Sphere& sphere);
