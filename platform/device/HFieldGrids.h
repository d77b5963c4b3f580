#pragma once

#include <array>
#include <cstdint>
#include <vector>

class IndexBuffer_Z;
class Renderer_Z;
class VertexBuffer_Z;

/// The buffers that every height-field packet draws from: a 9 x 9 grid of (x, z) positions from
/// -0.5 to 0.5 and one triangle strip per level of detail (grid steps 8, 4, 2 and 1). Made once by
/// the height-field cache's construction; the renderer owns the buffers and releases them when it
/// closes.
struct HFieldGrids {
    static constexpr int kLevelCount = 4;
    static constexpr int kGridSide = 9;
    static constexpr uint32_t kIndexCount = 222;
    static constexpr uint32_t kVertexCount = 81;
    static constexpr uint32_t kVertexBytes = 8;
    static constexpr uint32_t kBufferFlags = 0x22;     ///< managed, write-only

    IndexBuffer_Z* indices = nullptr;
    VertexBuffer_Z* vertices = nullptr;
    std::array<uint16_t, kLevelCount> counts{};
    std::array<uint16_t, kLevelCount> starts{};
};

/// The strip of grid step t (8, 4, 2 or 1), this row's vertex first.
std::vector<uint16_t> HFieldStrip(int step);
/// The strips of levels 0 to 3 one after another, with each level's count and first index.
std::vector<uint16_t> HFieldIndices(std::array<uint16_t, HFieldGrids::kLevelCount>& counts,
                                    std::array<uint16_t, HFieldGrids::kLevelCount>& starts);
/// The 81 grid positions row by row, two floats each.
std::vector<float> HFieldVertices();

/// Creates and fills both buffers through the renderer; a buffer that cannot be locked stays
/// unfilled.
HFieldGrids CreateHFieldGrids(Renderer_Z& renderer);
