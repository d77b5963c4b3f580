#pragma once

#include "game/weather/SpecialEffectsMesh_G.h"

#include <cstdint>
#include <vector>

class SpecialEffectsManager_G;

/// The funnel of a tornado, shared by every tornado of its size: a twisted, wobbling cylinder of
/// 16 columns by 32 rings around a cubic axis curve from the base to the top, and an orbit of 200
/// flying fragments drawn as quads that the vertex program places about the axis. The tornado
/// effects write its tuning, height, strength and alpha and add one instance (base position and
/// rotation) per tornado each frame; the effects manager updates it, which rebuilds the cylinder
/// and the fragments every second update while an instance lies within 10000 of the local
/// player's camera, and draws each instance. Owned by the effects manager's mesh list. Main
/// thread; seconds, metres, radians.
class SpecialEffectsTornadoMesh_G : public SpecialEffectsMesh_G {
public:
    static constexpr int32_t kColumns = 16;
    static constexpr int32_t kRings = 32;
    static constexpr int32_t kVertexCount = kColumns * kRings;
    static constexpr int32_t kIndexCapacity = kColumns * kRings * 6;
    static constexpr int32_t kIndexCount = (kRings - 1) * kColumns * 6;
    static constexpr int32_t kFragmentCount = 200;
    static constexpr float kReach = 10000.0f;
    static constexpr uint8_t kCylinderLayer = 35;
    static constexpr uint8_t kFragmentLayer = 37;
    static constexpr int32_t kFragmentRectMaterial = 6;
    static constexpr int32_t kFragmentMaterial = 20;
    static constexpr uint16_t kCylinderState = 0x9d;
    static constexpr uint16_t kFragmentState = 0x1c;
    /// The effects' geometry class, whose programs the device picks by the draw layer.
    static constexpr uint16_t kGeometryClass = 15;

    /// One cylinder vertex, 64 bytes.
    struct CylinderVertex {
        Vec3f position;
        Vec3f normal;
        float u = 0.0f;
        float v = 0.0f;
        float alpha = 0.0f;
        float zero = 0.0f;
        Vec3f tangent;
        Vec3f bitangent;
    };
    static_assert(sizeof(CylinderVertex) == 64);

    /// One fragment vertex, 60 bytes; the four of a fragment differ only in the texture corner.
    struct FragmentVertex {
        Vec3f radius;                     ///< (0, radius term, 0)
        Vec3f axis{-1.0f, 0.0f, 0.0f};
        uint16_t uv[2] = {};              ///< halves
        uint16_t shade[2] = {};           ///< halves: 0.05 and the fragment's alpha
        Vec3f up{0.0f, 1.0f, 0.0f};
        float spin = 0.0f;
        float height = 0.0f;
        float orbit = 0.0f;
        float size = 0.0f;
    };
    static_assert(sizeof(FragmentVertex) == 60);

    struct Fragment {
        float radiusFactor = 0.0f;
        float height = 0.0f;              ///< fraction of the funnel, falls from 1 to 0
        float fallSpeed = 0.0f;
        float angle = 0.0f;
        float angularStep = 0.0f;
        float spin = 0.0f;
        float spinSpeed = 0.0f;
    };

    /// The values the tornado effect copies from the parameter table every frame.
    struct Tuning {
        float radiusGrowth = 0.0f;
        float baseRadius = 0.0f;
        float fragmentSizeBase = 0.0f;
        float fragmentOrbitRadius = 0.0f;
        float fragmentHeightScale = 0.0f;
        float fragmentRadiusBase = 0.0f;
        float scrollSpeed = 0.0f;
        float stepLow = 0.04f;
        float stepHigh = 0.08f;
        float textureHeight = 2.0f;
        float wobbleUnit = 200.0f;
    };

    explicit SpecialEffectsTornadoMesh_G(bool big, SpecialEffectsManager_G* effects = nullptr);
    /// Releases the buffers and frees the primitives.
    ~SpecialEffectsTornadoMesh_G() override;

    /// Empties the pending instances and clears drawn.
    void Clear() override;
    /// Wobble segments, fragments, buffers, angle table and primitives.
    void Init(Renderer_Z& renderer) override;
    /// clock += dt; every second call the cylinder rebuild, then the fragment update.
    void Update(float dt) override;
    void Draw(DrawContext& context, int32_t index) override;
    void ReleaseBuffers() override;

    /// Adds an instance: a position and a rotation (x, y, z, w) to the pending lists.
    void AddInstance(const Vec3f& position, const Float4& rotation);
    /// The cylinder vertices from the axis curve, when the camera is within reach of an instance.
    bool RebuildCylinder(float dt);
    void UpdateFragments(float dt);
    /// The axis curve at parameter s, relative to the base.
    Vec3f AxisPoint(float s) const;
    /// Radius of ring i.
    float RingRadius(int32_t i) const;

    const std::vector<CylinderVertex>& Vertices() const { return vertices; }
    const std::vector<Fragment>& Fragments() const { return fragments; }
    /// The fragment's alpha at its last update.
    const std::vector<float>& FragmentAlphas() const { return fragmentAlphas; }
    int32_t IndicesWritten() const { return indicesWritten; }
    /// Cylinder rebuilds and draw records since creation.
    int32_t rebuildCount = 0;
    int32_t drawCount = 0;

    const bool big;
    SpecialEffectsManager_G* effects;
    Tuning tuning;
    float clock = 0.0f;
    float spinPhase = 0.0f;
    float spinRate = 0.05f;
    float wobbleT = 0.0f;
    Vec3f previousWobble[2];
    Vec3f nextWobble[2];
    Vec3f blended[2];
    Vec3f topOffset;
    float twist = 0.0f;
    float secondTwist = 0.0f;
    float strength = 1.0f;
    float alpha = 1.0f;
    float ground[4] = {};
    uint8_t built = 0;
    uint8_t drawn = 0;
    uint8_t skipNext = 0;
    float height = 400.0f;
    float wobbleAmplitude = 2.0f;
    VertexBuffer_Z* fragmentBuffer = nullptr;
    PrimitiveRecord* fragmentRecord = nullptr;

private:
    void StartWobbleSegment();
    void WriteCylinderBuffer();
    void WriteFragmentBuffer();
    void DrawCylinder(Renderer_Z& r, const Vec3f& at, const Vec3f& camera);
    void DrawFragments(Renderer_Z& r, const Vec3f& at, const Vec3f& camera);

    std::vector<float> angleTable;     ///< (sine, cosine) pairs
    std::vector<CylinderVertex> vertices;
    std::vector<Fragment> fragments;
    std::vector<float> fragmentAlphas;
    std::vector<FragmentVertex> fragmentVertices;
    int32_t indicesWritten = 0;
};
