#pragma once

#include "engine/scene/MaterialUser_Z.h"

#include <cstdint>

class VertexBuffer_Z;

/// One vertex of a water height map: the surface normal and the height.
struct WaterMapVertex {
    float normal[3];
    float height;
};

/// The user object of the water material types 5 to 8: a small periodic grid of 9 by 9 water
/// heights and normals that moves with time, written once a frame into one of two vertex buffers
/// made with the map (the other still being drawn), which the water draw binds as its second
/// vertex stream. The material's third and fourth factors and its param84 are the amplitude, the
/// speed and the slope scale. Main thread.
class WaterHeightMap_Z : public MaterialUser_Z {
public:
    static constexpr int kGrid = 9;
    static constexpr int kVertices = kGrid * kGrid;
    static constexpr uint32_t kBufferBytes = kVertices * sizeof(WaterMapVertex);
    static constexpr uint32_t kBufferFlags = 34;

    /// Makes both buffers when the renderer exists.
    WaterHeightMap_Z();
    ~WaterHeightMap_Z() override;

    /// The 81 vertices at time t (clock x speed) for amplitude a and slope scale k; row 8 and
    /// column 8 repeat row and column 0.
    static void ComputeGrid(float t, float amplitude, float slope, WaterMapVertex (&out)[kVertices]);

    /// Once a frame (nothing when the frame counter has not moved): the other buffer becomes
    /// current and receives the grid at the game clock.
    void Update(Material_Z& material) override;
    /// Gives both buffers back to the renderer.
    void Release() override;

    /// The buffer written last, for the water draw's height-map packet; null without buffers.
    VertexBuffer_Z* GetCurrentBuffer() const { return buffers[current]; }
    VertexBuffer_Z* GetBuffer(int index) const { return buffers[index]; }
    int32_t GetCurrentIndex() const { return current; }

    /// The material manager's factory for the water types.
    static MaterialUser_Z* Create();

private:
    int64_t lastFrame = -1;
    VertexBuffer_Z* buffers[2] = {nullptr, nullptr};
    int32_t current = 0;
};
