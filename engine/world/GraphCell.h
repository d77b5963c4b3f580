#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct GraphVertex_Z;

/// The vertices of a level listed near one square of its cell grid.
struct GraphCell {
    std::vector<GraphVertex_Z*> vertices;
};

/// A level's square cell grid: rows of cells, a row or a cell absent (null) when it lists nothing.
/// Rows are x steps and the cells of a row z steps over the level's box.
struct GraphCellGrid {
    using Row = std::vector<std::unique_ptr<GraphCell>>;
    std::vector<std::unique_ptr<Row>> rows;
};
