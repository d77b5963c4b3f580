#pragma once

#include "engine/render/BuildMesh.h"
#include "worldgen/terrain/DecorMaker.h"

#include <cstdint>

class GenWorldContext;
struct ViewVolume;

/// The sky around the camera of a generation context: 16 tiles of a dome of radius 0.9 x the
/// view's far distance in the SKY layer and a sun quad in SKYSUN, built once in camera-relative
/// coordinates and posted as primitives, then placed at the camera (and the sun turned towards
/// the light) on every fifth call. Owned by its context; the context's decor pass (generation
/// thread) calls it.
class SkyDome : public GenContextSky {
public:
    static constexpr int kTiles = 16;
    static constexpr int kPlacementPeriod = 5;
    /// The draw resource of the generated world that holds the sky's material (its horizon
    /// textures); the tiles carry it in their first owner word.
    static constexpr uint32_t kSkyMaterial = 53;

    explicit SkyDome(GenWorldContext& owner) : context(&owner) {}
    /// Builds on the first call; places on calls 5, 10, 15... (the building call counts as 1).
    void Update(const ViewVolume& view) override;
    /// The next Update builds again; the old primitives are deleted (unless the context is
    /// dropping its content wholesale).
    void Reset() override;
    void SetShrink(float value) { shrink = value; }

    /// A tile of the steps whose first vertex lies in [xLow u, xHigh u] x [zLow u, zHigh u],
    /// u = R' / 32 x 1.001; its primitive id.
    uint16_t BuildTile(const ViewVolume& view, int32_t xLow, int32_t zLow, int32_t xHigh, int32_t zHigh);
    uint16_t BuildSun(const ViewVolume& view);

    /// The meshes of a tile (rings above and below the horizon, the square in units of
    /// u = radius / 32 x 1.001) and of the sun quad, for a dome of radius, relative to the camera.
    static void BuildTileMesh(float radius, int32_t rings, int32_t below, int32_t xLow, int32_t zLow, int32_t xHigh,
                              int32_t zHigh, BuildMesh& mesh);
    static void BuildSunMesh(float radius, BuildMesh& mesh);

    bool Built() const { return built != 0; }
    uint16_t TileId(int i) const { return static_cast<uint16_t>(tileIds[i]); }
    uint16_t SunId() const { return static_cast<uint16_t>(sunId); }
    const float* LastPosition() const { return lastPosition; }
    float Scale() const { return 1.0f - 0.75f * shrink; }

private:
    float Radius(const ViewVolume& view) const;
    void Place(const ViewVolume& view);

    GenWorldContext* context;
    uint8_t built = 0;
    float shrink = 0.0f;
    /// Calls since the build; counted, not timed, so that placement falls on every fifth call.
    uint32_t calls = 0;
    float lastPosition[3] = {};
    uint32_t tileIds[kTiles] = {};
    uint32_t sunId = 0;
};
