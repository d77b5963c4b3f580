#pragma once

#include "game/weather/SpecialEffectsMesh_G.h"

#include <cstdint>
#include <vector>

/// The flat, spinning cloud deck that caps a tornado: a square grid of n x n vertices (64 bytes
/// each: position, normal (0, -1, 0), u = 1 - column / (n - 1) and v = row / (n - 1), the vertex
/// value, then the tangent (1, 0, 0) and binormal (0, 0, 1)) at cloud height, drawn with the
/// material "FX_TORNADEHAUT" at each of its base positions, turned by -time x spin speed about
/// the vertical axis. The vertices are rewritten every frame while the local player's vehicle is
/// within 10000 units of one of its base positions. Made by the tornado effects, which set its
/// size, heights, spin and vertex value; owned by the effects manager's mesh list. Main thread;
/// seconds, metres, radians.
class SpecialEffectsCloudTop_G : public SpecialEffectsMesh_G {
public:
    static constexpr float kReach = 10000.0f;
    static constexpr uint8_t kBlendCode = 50;
    static constexpr uint8_t kPass = 19;
    static constexpr float kDrawStateValue = -20000.0f;
    static constexpr uint8_t kDrawLayer = 38;
    static constexpr uint32_t kVertexFloats = 16;

    SpecialEffectsCloudTop_G() { flags = 1; }
    /// Releases the buffers and frees the primitive record.
    ~SpecialEffectsCloudTop_G() override;

    /// One layer at height factor 0; the vertex and index buffers (n^2 x layers vertices, 6 n^2 x
    /// layers indices) and the primitive record; the geometry to be written.
    void Build(Renderer_Z& renderer);
    /// Empties the base lists and clears drawn.
    void Clear() override;
    /// With a renderer: rewrites the vertices, then time += dt.
    void Update(float dt) override;
    void Draw(DrawContext& context, int32_t index) override;
    void ReleaseBuffers() override;

    /// The layers' vertices, when the local player's vehicle is within reach of a base position.
    void RewriteVertices();
    /// Triangles written by Build.
    int32_t IndexCount() const { return indexCount; }

    int32_t layerCount = 1;
    int32_t gridSize = 5;
    std::vector<Vec3f> layers;
    uint8_t geometryValid = 0;
    float halfSize = 0.0f;
    float spareA = 0.0f;
    float heightScale = 0.0f;
    float spareB = 0.0f;
    float baseHeight = 0.0f;
    float spinSpeed = 0.0f;
    float time = 0.0f;
    float vertexValue = 0.0f;
    uint8_t drawn = 0;
    /// Draw records made since the mesh was built.
    int32_t drawCount = 0;

private:
    int32_t indexCount = 0;
};
