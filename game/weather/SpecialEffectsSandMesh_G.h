#pragma once

#include "game/weather/SpecialEffectsEmitterRef.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsMesh_G.h"

#include <cstdint>
#include <vector>

class SpecialEffectsManager_G;

/// The wall of one sand storm: a closed band of rows x columns vertices standing on the ground
/// around the storm, its foot following the terrain under each column and its top levelling out,
/// coloured by the ground under it and scrolled by two texture offsets. The sand tank places it,
/// samples its ground, writes its distance to the viewpoint and its opacity; the effects manager
/// updates it and draws it at its instance (the storm's position) while the local player's camera
/// is within 10000. Owned by the effects manager's mesh list. Main thread; seconds, metres.
class SpecialEffectsSandMesh_G : public SpecialEffectsMesh_G {
public:
    enum Parameter : int32_t {
        kRows = 5380,
        kColumns = 5381,
        kBulge = 5382,
        kBulgeStart = 5383,
        kTextureA = 5384,    ///< 5384 and 5385: the first texture pair
        kScrollSpeedA = 5386,
        kColourBase = 5387,
        kColourRise = 5388,
        kHeight = 5389,
        kSink = 5390,
        kTextureB = 5394,    ///< 5394 and 5395: the second texture pair
        kScrollSpeedB = 5396,
        kEdgeLife = 5480,
        kEdgeSizeLow = 5482,
        kEdgeSizeHigh = 5483,
        kEdgeRiseLow = 5484,
        kEdgeRiseHigh = 5485,
        kEdgeSpread = 5486,
        kEdgeRate = 5489,
    };
    static constexpr float kReach = 10000.0f;
    static constexpr uint8_t kDrawLayer = 20;
    static constexpr uint8_t kPass = 19;
    static constexpr uint16_t kState = 0x9d;
    /// The effects' geometry class, whose programs the device picks by the draw layer.
    static constexpr uint16_t kGeometryClass = 15;
    static constexpr int32_t kEdgeMaterial = 47;
    static constexpr int32_t kEdgeLayer = 21;

    /// One wall vertex, 76 bytes.
    struct Vertex {
        float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        Vec3f normal;
        float u = 0.0f;
        Vec3f tangent;
        float v = 0.0f;
        float colour[4] = {};
        Vec3f bitangent;
    };
    static_assert(sizeof(Vertex) == 76);

    using EdgeEmitter = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;

    explicit SpecialEffectsSandMesh_G(SpecialEffectsManager_G* effects = nullptr);
    /// Releases the buffers, frees the primitive and stops the edge emitter.
    ~SpecialEffectsSandMesh_G() override;

    /// Empties the pending instances and clears drawn.
    void Clear() override;
    /// Rows and columns from the parameter table, buffers, indices, primitive, edge emitter.
    void Init(Renderer_Z& renderer) override;
    /// Scrolls the texture; the first update builds every column.
    void Update(float dt) override;
    void Draw(DrawContext& context, int32_t index) override;
    void ReleaseBuffers() override;

    /// Recomputes the vertices of the columns from first to the last and uploads count columns
    /// from first.
    void BuildColumns(int32_t first, int32_t count);
    Vec3f& ColumnBase(int32_t column) { return columnBase[static_cast<size_t>(column)]; }
    Float4& ColumnColour(int32_t column) { return columnColour[static_cast<size_t>(column)]; }
    const std::vector<Vertex>& Vertices() const { return vertices; }

    SpecialEffectsManager_G* effects;
    int32_t rows = 0;
    int32_t columns = 0;
    float radiusScaleX = 1.0f;
    float radiusScaleZ = 1.0f;
    float scroll[2] = {};
    /// Written by the sand tank: the depth key when drawn, and the wall's opacity.
    float distance = 0.0f;
    float opacity = 0.0f;
    uint8_t built = 0;
    uint8_t drawn = 0;
    int32_t nextColumn = 0;
    /// Sand blown off the wall's edges; made with the wall but never fed (nothing emits), as the
    /// game has always shown it.
    SpecialEffectsEmitterRef<EdgeEmitter> edgeEmitter;
    float edgeRate = 0.0f;
    /// Draw records since creation.
    int32_t drawCount = 0;

private:
    void Upload(int32_t first, int32_t count);

    std::vector<Vertex> vertices;
    std::vector<Vec3f> columnBase;
    std::vector<Float4> columnColour;
};
