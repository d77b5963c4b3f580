#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/render/Float4.h"
#include "game/weather/FxVertex.h"
#include "game/weather/SpecialEffectsParticle_G.h"

/// A strip laid along a list of points, oldest first, that builds its own 56-byte vertices (two a
/// point) as points are appended at its end: a tyre track. Once frozen (handed to the effects
/// manager as persistent geometry under its static strip id) its vertices no longer change. Owns
/// its arrays; moved, never copied. Main thread; metres.
struct SpecialEffectsRibbonTrail_G : SpecialEffectsParticle_G {
    /// The base size is the half width; u runs textureScale per metre from textureOffset.
    SpecialEffectsRibbonTrail_G();
    SpecialEffectsRibbonTrail_G(const SpecialEffectsRibbonTrail_G&) = delete;
    SpecialEffectsRibbonTrail_G& operator=(const SpecialEffectsRibbonTrail_G&) = delete;
    SpecialEffectsRibbonTrail_G(SpecialEffectsRibbonTrail_G&&) noexcept = default;
    SpecialEffectsRibbonTrail_G& operator=(SpecialEffectsRibbonTrail_G&&) noexcept = default;
    ~SpecialEffectsRibbonTrail_G() override = default;

    /// The particle's update, then the vertices of the points from the first to rebuild.
    void Update(float dt) override;
    /// Appends a point with its colour, extra pair (x, y go into the vertex) and up vector.
    void AddPoint(const Vec3f& point, const Float4& colour, const Vec3f& extra, const Vec3f& up);
    /// Where the texture of a trail that continues this one starts: the texture offset plus the
    /// scaled length from the first point to rebuild, at which the offset stands, to the last.
    float GetTextureEnd() const;
    int32_t VertexCount() const { return vertexCount; }

    float segmentLengthSq = 0.25f;
    float segmentLength = 0.5f;            ///< spacing of the points
    int32_t frozen = 0;                    ///< the manager's registered mark
    int32_t staticStripId = -1;            ///< the manager's geometry id while frozen
    int32_t firstPointToRebuild = 0;
    int32_t vertexCount = 0;               ///< twice the point count after the last rebuild
    DynArray_Z<Float4, 32> pointColours;   ///< red, green, blue (the fourth is not read)
    DynArray_Z<Vec3f, 32> pointExtras;
    DynArray_Z<Vec3f, 32> pointUps;        ///< the side of the strip is across this and the trail
    DynArray_Z<FxTrailVertex, 32> vertices;
    DynArray_Z<Vec3f, 32> points;
    Vec3f ribbonNormal{0.0f, 1.0f, 0.0f};

private:
    void RebuildVertices();
    void WriteDirections(int32_t n, int32_t first);
    void WriteAlphas(int32_t n, int32_t first);
};
