/*
 * Animates a tiling patch of water: sine waves give the heights, neighbour differences give the
 * normals, and the result is uploaded. Update alternates between two buffers, so the one filled
 * before stays untouched. Release nulls the pointers, so the destructor may run it again after an
 * explicit call.
 */
#include "engine/scene/WaterHeightMap_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/scene/Material_Z.h"

#include <cmath>
#include <cstring>

static_assert(WaterHeightMap_Z::kBufferBytes == 1296);

namespace {

float Wave(float a, float b, float t)
{
    // 0.785 is about a quarter of pi, so eight grid steps make one full turn. d runs from 0 to 1,
    // and squaring it flattens the troughs.
    const float d = (std::sin(0.785f * a + t) + 1.0f) / 2.0f;
    return 0.2f * std::sin(0.785f * b - t) + 0.3f * std::sin(t + 1.57f * b) +
           0.25f * d * d * (1.0f + 0.25f * std::sin(0.25f * a)) + 0.15f * std::sin(1.57f * a - 2.0f * t);
}

// Index 8 is index 0 again; the neighbour before 0 is 7 and the one after 8 is 1.
int Wrap(int i)
{
    return i < 0 ? WaterHeightMap_Z::kGrid - 2 : i >= WaterHeightMap_Z::kGrid ? 1 : i % (WaterHeightMap_Z::kGrid - 1);
}

} // namespace

WaterHeightMap_Z::WaterHeightMap_Z()
{
    if (Renderer_Z* renderer = gData.renderer)
        for (VertexBuffer_Z*& buffer : buffers)
            buffer = renderer->CreateVertexBuffer(kBufferBytes, kBufferFlags);
}

WaterHeightMap_Z::~WaterHeightMap_Z()
{
    Release();
}

void WaterHeightMap_Z::ComputeGrid(float t, float amplitude, float slope, WaterMapVertex (&out)[kVertices])
{
    float h[kGrid][kGrid];
    // All heights come first, because a normal reads neighbours on both sides.
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j)
            h[i][j] = amplitude * Wave(static_cast<float>(Wrap(j)), static_cast<float>(Wrap(i)), t);
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            // Columns 0 and 8 both use neighbours 1 and 7, so the normals match across the seam.
            const float gx = 10.0f * slope * (h[i][Wrap(j + 1)] - h[i][Wrap(j - 1)]);
            const float gz = 10.0f * slope * (h[Wrap(i + 1)][j] - h[Wrap(i - 1)][j]);
            // The added 1 is the upward part, which keeps the length at 1 or more and the
            // divisions defined.
            const float length = std::sqrt(gx * gx + gz * gz + 1.0f);
            WaterMapVertex& v = out[i * kGrid + j];
            v.normal[0] = gx / length;
            v.normal[1] = 1.0f / length;
            v.normal[2] = gz / length;
            v.height = h[i][j];
        }
}

void WaterHeightMap_Z::Update(Material_Z& material)
{
    const int64_t frame = gData.frameCounter;
    if (frame == lastFrame)
        return;
    lastFrame = frame;
    // Flips between 0 and 1.
    current ^= 1;
    VertexBuffer_Z* buffer = buffers[current];
    if (buffer == nullptr)
        return;
    WaterMapVertex grid[kVertices];
    ComputeGrid(static_cast<float>(gData.totalTime) * material.factor4, material.factor3, material.param84, grid);
    buffer->Fill(0, kBufferBytes, grid, 0);
}

void WaterHeightMap_Z::Release()
{
    Renderer_Z* renderer = gData.renderer;
    for (VertexBuffer_Z*& buffer : buffers) {
        if (buffer != nullptr && renderer != nullptr)
            renderer->ReleaseVertexBuffer(buffer);
        buffer = nullptr;
    }
}

MaterialUser_Z* WaterHeightMap_Z::Create()
{
    return new WaterHeightMap_Z();
}
