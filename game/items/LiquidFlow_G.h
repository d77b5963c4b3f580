#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/FastRandom.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"

#include <cstdint>
#include <vector>

class DrawContext;
class Material_Z;
class Node_Z;
class Renderer_Z;
class UserDefine_Z;

/// What a "LIQUID_FLOW" node's parameter text sets, with the defaults a jet starts from. Sizes in
/// metres, speeds in metres per second, times in seconds, angles in radians.
struct LiquidJetParams {
    /// The most particles and splash effects a jet keeps: a larger count in the text is clamped,
    /// so that a level line cannot ask for an allocation of any size.
    static constexpr int32_t kMaxParticles = 4096;
    static constexpr int32_t kMaxSplashes = 64;

    int32_t particleCount = 0;        ///< "NBPARTICULES"; below 1 no pool
    int32_t splashCount = 0;          ///< "NBFXCOLLIDE"; below 1 no splashes
    float collideProbability = 1.0f;  ///< "COLLIDABLE"
    float speed = 5.0f;               ///< "SPEED"
    float gravity = 9.81f;            ///< "GRAVITY"
    float trailInterval = 0.1f;       ///< "TIMEBETWEENSUB"
    float drag = 0.01f;               ///< "FROTTEMENT"
    float startSize = 0.1f;           ///< "SIZESTART"
    float endSize = 0.2f;             ///< "SIZEEND"
    float spreadRadius = 0.02f;       ///< "RAYONDISPERSION"
    float spreadAngle = 0.1f;         ///< "ANGLEDISPERSION"
    float lifetime = 1.2f;            ///< "LIFETIME"; 0 or less is refused
    float speedRandomness = 0.1f;     ///< "RANDOMSPEED"
    float sizeRandomness = 0.1f;      ///< "RANDOMSIZE"
    NameKey_Z material = 0;           ///< "TEXTURE": the material's name key, 0 for none
};

/// Reads a jet's parameters from the node's own text, then the text of the object it shows (either
/// may be null) over the defaults in out. Integers for the two counts, floats for the rest, a
/// name for "TEXTURE". Values that are not finite numbers, a "LIFETIME" of 0 or less and counts
/// above the caps are not taken as they stand: each writes one log line naming the jet (where)
/// and the value, and the jet keeps its default (the counts their cap). False when a line was
/// refused or clamped.
bool ReadLiquidJetParams(UserDefine_Z* ownText, UserDefine_Z* objectText, const char* where, LiquidJetParams& out);

/// Particles emitted in a frame: x = count / lifetime × dt, its whole part, and one more when the
/// remainder is above 0.01 and the draw r (uniform in [0, 1)) is not above it; never more than the
/// pool holds. 0 without a pool or a positive lifetime.
int32_t LiquidEmissionCount(int32_t particleCount, float lifetime, float dt, float r);

/// One point of a particle's track: point 0 is the head (its stuck flag used), 1 to 4 its trail.
struct LiquidTrackPoint {
    uint8_t stuck = 0;
    /// Seconds; -1 for a trail point not started.
    float age = -1.0f;
    Vec3f position;
    Vec3f velocity;
    Vec3f drag;
};

/// One liquid particle of a jet's pool.
struct LiquidParticle {
    static constexpr int32_t kTrackPoints = 5;
    enum State : int32_t { kFree = 0, kFlying = 1 };

    int32_t state = kFree;
    uint8_t hit = 0;
    Vec3f hitPoint;
    Vec3f hitNormal;
    LiquidTrackPoint track[kTrackPoints];
    uint8_t collides = 1;
    float startSize = 0.0f;
    float endSize = 0.0f;
    float size = 0.0f;
    float alpha = 0.0f;
};

/// One jet: its node, its parameters, its fixed pool of particles and its two rings of splash
/// effects (particles agents, reused in turn).
struct LiquidJet {
    Handle_Z node;
    LiquidJetParams params;
    std::vector<LiquidParticle> particles;
    std::vector<Handle_Z> jetSplashes;
    std::vector<Handle_Z> dirtSplashes;
    /// The "TEXTURE" material; null handle for none.
    Handle_Z material;
    NameKey_Z jetSplashKey = 0;
    NameKey_Z dirtSplashKey = 0;
    int32_t emissionCursor = -1;
    int32_t jetSplashCursor = -1;
    int32_t dirtSplashCursor = -1;
};

/// An object that jets wash: its node, the amount its "WASHED" line gives, the wash it took.
struct WashedObject {
    Handle_Z node;
    float amount = 0.0f;
    float accumulated = 0.0f;
};

/// What a particle's ray found: the point, the surface normal there and the node hit.
struct LiquidRayHit {
    Vec3f point;
    Vec3f normal;
    Handle_Z node;
};

/// The liquid jets of the running world: streams of particles from every node named "LIQUID_FLOW",
/// flying under gravity and drag with a short trail, splashing where they hit and washing the
/// objects whose parameters hold "WASHED" (they fade, then hide). Each particle is drawn as a
/// camera-facing ribbon through the renderer's immediate 3D strips. One game manager that the game
/// module creates at start-up and hands each world start; main thread; metres and seconds.
class LiquidFlow_G : public ManipulatorSceneDraw_Z {
public:
    /// The node name of a jet and the effects of its splashes.
    static constexpr const char* kJetNodeName = "LIQUID_FLOW";
    static constexpr const char* kJetSplashName = "FX_SPLASHJET";
    static constexpr const char* kDirtSplashName = "FX_SPLASHDIRT";
    /// The object type that washable nodes show.
    static constexpr uint16_t kWashableObjectType = 5;
    /// A washed node's alpha never falls below this before it hides.
    static constexpr float kLowestWashAlpha = 0.1f;
    /// The flags a splash effect gets when it starts.
    static constexpr uint32_t kSplashAgentFlags = 0x60000;
    /// Material flag of the jets' materials.
    static constexpr uint32_t kJetMaterialFlag = 0x8000;

    ~LiquidFlow_G() override;
    /// Registers with the manipulator manager.
    void Init() override;
    /// Empties the washed-object list.
    void Reinit() override;
    /// Every jet's step.
    void Update(float dt) override;
    void AfterWorldDraw(DrawContext& context) override;
    bool Mark() override;

    /// Activates the manipulator unless it is active.
    void Start();
    /// Keeps the world and scans its root node for jets.
    void ScanWorld(Handle_Z worldHandle);
    /// Walks the tree under root depth first (children before the next sibling): a jet node not
    /// listed yet is read and listed; with remove its record is deleted instead. A listed node met
    /// again is skipped and the walk goes on.
    void Scan(Node_Z* root, bool remove);
    /// Frees every jet's pool, releases its splash effects and empties the list (a level's end).
    void ClearJets();
    /// The washed-object record of a node, made on its first hit; null when it does not wash.
    WashedObject* FindWashed(Node_Z& node);
    /// A particle of a jet with that many particles hit the node: its wash grows by 100 / count;
    /// 1 − wash / amount at 0 or less hides the node, else the node's alpha becomes that, at
    /// least 0.1. False when the node does not wash.
    bool Wash(Node_Z& node, int32_t particleCount);

    /// One jet's step over dt: emission, then every flying particle.
    void StepJet(LiquidJet& jet, float dt);
    /// Emits count particles from the jet's nozzle into the next slots of its pool, flying or not.
    void EmitParticles(LiquidJet& jet, int32_t count);
    /// Moves every flying particle of the jet over dt: trail, ray, splash and washing.
    void SimulateParticles(LiquidJet& jet, float dt);
    /// Queues every jet's ribbons for a camera at eye.
    void DrawRibbons(Renderer_Z& renderer, const Vec3f& eye);

    const std::vector<LiquidJet>& Jets() const { return jets; }
    std::vector<LiquidJet>& Jets() { return jets; }
    const std::vector<WashedObject>& Washed() const { return washed; }
    Handle_Z GetWorld() const { return world; }

    /// The generator of the emission and the particles' spread: the manager's own unless a caller
    /// sets another. Not the engine's shared one, whose sequence the AI drivers' choices follow.
    FastRandom* random = nullptr;
    /// Rays cast since the start (one per colliding, flying, unstuck particle and frame).
    int64_t raysCast = 0;

protected:
    /// The particle's ray from origin along displacement through its world's spatial grid; false
    /// without a hit.
    virtual bool CastParticleRay(const LiquidJet& jet, const Vec3f& origin, const Vec3f& displacement,
                                 LiquidRayHit& out);
    /// A splash effect of the effect library, made in the current game; a null handle when none.
    virtual Handle_Z MakeSplashEffect(NameKey_Z key);
    /// Wakes the effect, places it at the point turned by the orientation and starts it.
    virtual void StartSplash(Handle_Z effect, const Vec3f& at, const Quat& orientation);
    /// Appends the jet of the node, read from its parameters.
    virtual void AddJet(Node_Z& node);

private:
    void Emit(LiquidJet& jet, const Node_Z& node);
    void Simulate(LiquidJet& jet, LiquidParticle& particle, float dt);
    void Splash(LiquidJet& jet, const LiquidRayHit& hit);
    static void ReleaseSplashes(LiquidJet& jet);
    /// The jet's "TEXTURE" material, looked up (and prepared: flag 0x8000) until it is found.
    static Material_Z* JetMaterial(LiquidJet& jet);
    FastRandom& Random();

    Handle_Z world;
    FastRandom ownRandom;
    std::vector<LiquidJet> jets;
    std::vector<WashedObject> washed;
};
