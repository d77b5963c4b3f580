#pragma once

#include <array>
#include <cstdint>
#include <vector>

class IndexBuffer_Z;
class Renderer_Z;
class VertexBuffer_Z;

/// The buffers that every patch packet draws from: one index buffer with a triangle strip per
/// tessellation level (an n x n grid of quads, levels n = 8 down to 1, one after another) and one
/// vertex buffer of the cubic's forward-difference parameters for every grid point of every level.
/// Made once by the patch cache's construction; the renderer owns the buffers and releases them
/// when it closes.
struct PatchGrids {
    static constexpr int kLevelCount = 8;
    static constexpr uint32_t kIndexCount = 536;
    static constexpr uint32_t kVertexCount = 284;
    static constexpr int kFloatsPerVertex = 14;
    static constexpr uint32_t kVertexBytes = kFloatsPerVertex * 4;
    static constexpr uint32_t kBufferFlags = 0x22;     ///< managed, write-only

    IndexBuffer_Z* indices = nullptr;
    VertexBuffer_Z* vertices = nullptr;
    /// Start index of each level's strip, level 8 first.
    std::array<uint16_t, kLevelCount> starts{};
};

/// Indices of the strip of level n (n >= 1): 2n(n + 2) - 2 of them, the next row's vertex first.
std::vector<uint16_t> PatchStrip(int n);
/// The strips of levels 8 down to 1 one after another; `starts` gets each level's first index.
std::vector<uint16_t> PatchIndices(std::array<uint16_t, PatchGrids::kLevelCount>& starts);
/// The 14 parameter floats of grid point (row i, column j) of level n.
std::array<float, PatchGrids::kFloatsPerVertex> PatchParameterVertex(int n, int i, int j);
/// The parameter vertices of levels 8 down to 1, row by row, as 14 floats each.
std::vector<float> PatchParameterVertices();

/// Creates and fills both buffers through the renderer. A buffer that cannot be locked stays
/// unfilled (the null back end and a lost device give no memory); the grids still name it.
PatchGrids CreatePatchGrids(Renderer_Z& renderer);
