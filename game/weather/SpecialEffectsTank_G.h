#pragma once

#include "engine/maths/Vec3f.h"
#include "game/agents/Game_SoundMgr.h"

#include <cstdint>

class Renderer_Z;
class VertexBuffer_Z;
struct Float4;
struct PrimitiveRecord;

/// A fixed-capacity pool of weather particles around the camera, the base of the weather tanks. The effects manager owns the tanks of its list: it updates each once a frame and
/// either writes its particles into the shared stream (own buffer 0, by geometry kind) or draws
/// the tank's own vertex buffer with the constants the tank fills. Main thread; seconds, metres.
/// The virtual operations keep their slot order.
class SpecialEffectsTank_G {
public:
    /// Geometry kinds of shared-stream tanks: sprites, oriented billboards, two kinds of ribbon.
    static constexpr uint8_t kSprites = 1;
    static constexpr uint8_t kOrientedBillboards = 2;
    static constexpr uint8_t kRibbons = 3;
    static constexpr uint8_t kRibbonsB = 4;

    SpecialEffectsTank_G();
    SpecialEffectsTank_G(const SpecialEffectsTank_G&) = delete;
    SpecialEffectsTank_G& operator=(const SpecialEffectsTank_G&) = delete;

    virtual void ResetParticle(int32_t index);
    /// Releases the own vertex buffer through the renderer and frees the primitive record.
    virtual ~SpecialEffectsTank_G();
    virtual void Stop();
    /// capacity = active = count, running, then ResetAll.
    virtual void Start(int32_t count);
    /// ResetParticle of every active slot.
    virtual void ResetAll();
    /// time += dt; wind drift += dt x wind.
    virtual void Update(float dt);
    /// The particle array by geometry kind (SpecialEffectsParticle_G for 1 and 2,
    /// SpecialEffectsRibbon_G for 3 and 4), or null.
    virtual void* GetParticles();
    /// Makes and fills the own vertex buffer, points the primitive record at it, clears rebuild.
    virtual void BuildVertexBuffer(Renderer_Z& renderer);
    /// active = capacity x k, truncated.
    virtual void SetIntensity(float k);
    virtual void SetPosition(const Vec3f& v);
    /// The vertex constants of the own-buffer draw (a packet of type 9).
    virtual void FillShaderConstants(Float4* registers);
    /// Stops the tank and gives its own vertex buffer back to the renderer; the next draw builds it again.
    void StopAndReleaseBuffer();

    int32_t capacity = 0;
    int32_t active = 0;
    uint8_t running = 0;
    uint8_t geometryKind = kSprites;
    float time = 0.0f;
    Vec3f position;
    Vec3f wind;                      ///< metres per second, given by the weather each frame
    Vec3f windDrift;
    float viewDistance = 30.0f;
    int32_t spare = 0;
    int32_t drawLayer = 31;
    uint8_t rebuild = 1;
    uint8_t ownBuffer = 1;
    /// Its magnitude is the depth key of the tank's records; negative draws it additively.
    float drawBias = 0.0f;
    int32_t fxMaterial = -1;
    VertexBuffer_Z* vertexBuffer = nullptr;
    PrimitiveRecord* primitiveRecord = nullptr;   ///< owned; list of 4 x capacity vertices, stride 40
    int32_t ribbonMode = 0;
    /// Looping voices of the game sound manager that the kind keeps.
    SoundVoiceRef soundVoices[2];
};
