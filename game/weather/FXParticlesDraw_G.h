#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"

#include <cstdint>
#include <memory>

class DrawContext;
class Renderer_Z;
class SpecialEffectsBaseEmitter_G;
class SpecialEffectsManager_G;
class VertexBuffer_Z;
struct SpecialEffectsParticle_G;

/// One batch of the particle drawer: a ring of up to 32 handed-over particles near each other,
/// their vertices in a buffer of its own, retired in birth order as their lives run out.
struct FxDrawerBatch {
    static constexpr int32_t kRingSize = 32;

    /// The first particle given to the batch, kept only as the batching key (never read through);
    /// null marks a free slot.
    const SpecialEffectsParticle_G* key = nullptr;
    float depth = 0.0f;               ///< along the camera's forward axis, written by Draw
    Vec3f centre;                     ///< the first particle's position
    float radius = 10.0f;
    int32_t ringStart = 0;            ///< 0..31
    int32_t count = 0;                ///< 0..32
    float deathTime[kRingSize] = {};  ///< on the batch clock, one per ring slot
    float batchClock = 0.0f;
    VertexBuffer_Z* vertexBuffer = nullptr;   ///< 32 particles x 4 vertices x 112 bytes
    /// The ring's one or two ranges (two once it wraps).
    PrimitiveRecord primitives[2];
};

/// Sorts batch pointers by increasing depth: quicksort, finishing runs of 7 or fewer with an
/// insertion sort.
void SortBatchesByDepth(FxDrawerBatch** batches, int32_t count);

/// The particle drawer: takes the particles of emitters that hand them over at birth, writes each
/// once into a batch of 32 near particles, and draws the batches of every view far to near while
/// the effect vertex program moves, turns, sizes and fades them from their birth values. A game
/// manager (update group 19) created by the game module; it activates itself with its first
/// particle. The effects manager's handle gives it its material table, constants and quad index
/// buffer. Main thread; seconds, metres.
class FXParticlesDraw_G : public ManipulatorSceneDraw_Z {
public:
    static constexpr int32_t kBatchCount = 256;
    static constexpr int32_t kVerticesPerParticle = 4;
    static constexpr uint16_t kVertexBytes = 112;
    static constexpr uint32_t kBatchBytes = FxDrawerBatch::kRingSize * kVerticesPerParticle * kVertexBytes;
    /// A particle joins a batch whose centre is nearer than this (squared).
    static constexpr float kJoinDistanceSq = 100.0f;
    static constexpr float kBatchRadius = 10.0f;
    /// Batches are drawn from -radius to radius + this along the view.
    static constexpr float kDrawDepth = 500.0f;
    /// The FX table entry the batches draw with, and the shader mode of their records (the 112-byte
    /// effect vertex).
    static constexpr int32_t kDrawMaterial = 47;
    static constexpr uint8_t kDrawLayer = 14;

    FXParticlesDraw_G();
    /// Gives every batch's buffer back to the renderer.
    ~FXParticlesDraw_G() override;

    /// Every batch free; 256 batches; the clock at 0.
    void Init() override;
    void Reinit() override;
    /// Ages the batches and retires their particles from the start of each ring; a batch left
    /// empty frees its buffer at once.
    void Update(float dt) override;
    /// Draws the batches in view, far to near; nothing while the effects are switched off ("FX").
    virtual void Draw(DrawContext& view);
    void AfterWorldDraw(DrawContext& context) override { Draw(context); }

    /// Takes a particle at its birth: into a near batch that the emitter may share, else a new
    /// batch; false (the particle dropped) when all 256 are in use or no buffer can be made.
    bool AddParticle(const SpecialEffectsParticle_G& particle, const SpecialEffectsBaseEmitter_G& emitter);

    int32_t UsedBatchCount() const;
    int32_t ParticleCount() const;
    /// Batches drawn by the last Draw.
    int32_t DrawnBatchCount() const { return drawnBatches; }

    /// The effects manager the batches draw with; when null, the one of the game module's handle.
    SpecialEffectsManager_G* effects = nullptr;
    std::unique_ptr<FxDrawerBatch[]> batches;
    int32_t batchCount = 0;
    int32_t highestBatch = 0;   ///< highest slot used so far
    float drawerClock = 0.0f;

private:
    void FreeBatch(FxDrawerBatch& batch);
    bool StartBatch(FxDrawerBatch& batch, int32_t slot, const SpecialEffectsParticle_G& particle);
    void Append(FxDrawerBatch& batch, const SpecialEffectsParticle_G& particle);
    void DrawBatch(Renderer_Z& renderer, SpecialEffectsManager_G& manager, FxDrawerBatch& batch);

    int32_t drawnBatches = 0;
    Renderer_Z* bufferRenderer = nullptr;   ///< the renderer that made the batch buffers
};
