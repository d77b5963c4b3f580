#pragma once

#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"
#include "engine/scene/GeneratedGround.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/world/WorldHitRecords.h"

class DrawContext;
class World_Z;

/// The root of a world's generated terrain, as far as the engine asks it for heights. The
/// terrain generation derives from it and answers with its ground evaluator and altitude data;
/// this form has no terrain and answers 0. Owned by the class manager; main thread. World units.
class GenWorld_Z : public NodeObject_Z, public GeneratedGround {
public:
    /// Offset the ground evaluator reports before it has set one.
    static constexpr float kDefaultGroundOffset = 2.0f;
    /// Terrain-layer mask of every layer (bit n = terrain layer n).
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    /// Pass kinds under which the terrain counts what it draws.
    enum PassKind : int32_t { kMainPass = 0, kShadowPass = 1, kCubePass = 2 };

    GenWorld_Z();

    /// The ground height at (x, z) and, in offset, the part of it that lies below the ground.
    virtual float EvaluateGroundHeight(float x, float z, float& offset) const;
    /// The full terrain altitude at (x, z).
    virtual float ComputeTerrainAltitude(float x, float z) const;
    /// Sets up the context's lights for the world's draw and resets the layer mask to every layer
    /// and the pass kind to the main pass. This form has no daylight: the system data's default
    /// sun and sky light the context.
    virtual void SetLighting(DrawContext& context);
    /// World activation: starts generation paused unless the world is live. This form generates
    /// nothing and does nothing.
    virtual void StartPaused() {}
    /// World deactivation: stops generation and releases what it built. Nothing in this form.
    virtual void Stop() {}
    /// The world's per-frame work before it is drawn in the context (a context without a camera
    /// draws a frame without one). Nothing in this form.
    virtual void Update(DrawContext&) {}
    /// The generation work still pending (0 when the terrain is caught up). None in this form.
    virtual int32_t PendingGenerationWork() const { return 0; }
    /// The depth of water above the point (0 or more). This form is not generated: 0.
    virtual float WaterDepthAt(const Vec3f&) { return 0.0f; }
    /// The number of driving surfaces whose shares GetDrivingSurface gives.
    static constexpr int kDrivingSurfaces = 18;
    /// The driving surface under a wheel at point: the shares of the kDrivingSurfaces surfaces
    /// (tarmac, dirt road, earth, rock, stones, sand, grass, ice, snow), the ground colour and
    /// the depth of water. This form is not generated: zero shares and depth, colour unchanged.
    virtual void GetDrivingSurface(const Vec3f& point, float* shares, Float4& colour, float& depth);

    /// The ray (unit direction, length) against the terrain: writes the nearest terrain hit into
    /// record, with node and this world, when the record holds none or a farther one, and then
    /// answers true. This form has no terrain: false.
    virtual bool RayTest(Node_Z* node, const Segment& ray, RayHitRecord& record, uint32_t flags);
    /// Appends one element, tagged, for every terrain triangle the sphere touches; answers how
    /// many this call appended. This form has no terrain: 0.
    virtual uint32_t SphereTest(const Sphere& sphere, SphereContactList& list, uint32_t tag, uint32_t flags);
    /// The physics' ground contacts (vegetation, terrain, the water surface by flags). This form
    /// has no ground: false.
    bool CollideSphere(const Sphere& sphere, Vec3f& normal, float& depth, uint32_t flags) override;
    bool CollideBox(const Vec3f& centre, const Vec3f axes[3], Vec3f& normal, float& depth) override;
    /// The node queries' tests keep their own overloads beside the ground contacts.
    using NodeObject_Z::CollideBox;
    using NodeObject_Z::CollideSphere;

    /// The layers that the draw operation draws, and the pass they are counted under; the world's
    /// passes write both.
    uint32_t terrainLayerMask = kAllLayers;
    int32_t passKind = kMainPass;
    /// The picture brightness that the player's options set (0.5 to 2.0).
    float brightness = 1.0f;
    /// The three shading values the game copies in every frame, kept twice: the terrain reads
    /// one copy while the other is written.
    Vec3f shading[2] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};

    /// The generated world of the world, or null when it is not a generated world.
    static const GenWorld_Z* Of(const World_Z* world);
    static GenWorld_Z* Of(World_Z* world);
    /// 0 unless the world is generated; else its ground height under the point less the
    /// evaluator's offset, never below 0.
    static float GetHeightAt(const Vec3f& point, const World_Z* world);
    /// The full terrain altitude under the point for a generated world, else 0.
    static float GetHeightAtDetail(const Vec3f& point, const World_Z* world);
};
