/*
 * Runs the jets from listing to splash. A scan of the world's tree gives each jet node a fixed
 * particle pool and two rings of effects made in advance, so a frame's step spawns no effects.
 * Update then takes each jet through emission first and simulation second; a head whose ray hits
 * stops and passes the hit to Splash, which washes the node and starts effects. Nodes, materials
 * and effects are held as handles and resolved at each use, since they may be gone.
 */
#include "game/items/LiquidFlow_G.h"

#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/maths/FastRandom.h"
#include "engine/maths/ScalarMath.h"
#include "engine/maths/Segment.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NearestRayHit.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/AgentParam.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLiquidTwoPi = 6.28f;
constexpr float kLiquidNearZeroSq = 1e-6f;
/// Washing: each hit adds this share of the pool.
constexpr float kLiquidWashPerPool = 100.0f;

/// Two unit vectors perpendicular to the unit direction d and to each other.
void LiquidPerpendiculars(const Vec3f& d, Vec3f& b1, Vec3f& b2)
{
    // The helper axis must not lie along d, or the cross product shrinks to nothing and cannot be
    // normalised. Y serves until d.y reaches 0.9 either way; a jet pointing straight up or down
    // takes X.
    const Vec3f helper = std::fabs(d.y) < 0.9f ? Vec3f(0.0f, 1.0f, 0.0f) : Vec3f(1.0f, 0.0f, 0.0f);
    b1 = Vec3f::Cross(helper, d);
    b1.Normalize();
    b2 = Vec3f::Cross(d, b1);
}

/// The point's drag accumulator, velocity and position after dt; the displacement.
Vec3f MoveLiquidPoint(LiquidTrackPoint& point, const LiquidJetParams& p, float dt)
{
    // Drag builds up in an accumulator, which then changes the velocity together with gravity.
    // Adding the displacement to the position is left to the caller, because the head's move must
    // first be tested by a ray.
    point.drag -= point.velocity * (p.drag * dt);
    point.velocity += (point.drag + Vec3f(0.0f, -p.gravity, 0.0f)) * dt;
    return point.velocity * dt;
}

Node_Z* LiquidNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

} // namespace

int32_t LiquidEmissionCount(int32_t particleCount, float lifetime, float dt, float r)
{
    if (particleCount < 1 || !(lifetime > 0.0f) || !(dt > 0.0f))
        return 0;
    // A pool of 100 with a lifetime of 1.2 s and a dt of 0.016 gives x = 1.33: one particle, and a
    // second when r is at most 0.33. Over many frames the fractions average out to the wanted
    // rate.
    const float x = static_cast<float>(particleCount) / lifetime * dt;
    // Negated so that a NaN also ends here, before the conversion to an integer. A frame as long
    // as the lifetime refills the whole pool.
    if (!(x < static_cast<float>(particleCount)))
        return particleCount;
    int32_t k = TruncToInt(x);
    const float remainder = x - static_cast<float>(k);
    if (remainder > 0.01f && r <= remainder)
        ++k;
    return std::min(k, particleCount);
}

LiquidFlow_G::~LiquidFlow_G()
{
    ClearJets();
}

void LiquidFlow_G::Init()
{
    ManipulatorSceneDraw_Z::Init();
}

void LiquidFlow_G::Reinit()
{
    // Only the wash records go, so an object's next hit reads its amount afresh and counts from 0;
    // the jets and their effects stay.
    washed.clear();
}

bool LiquidFlow_G::Mark()
{
    if (!ManipulatorSceneDraw_Z::Mark())
        return false;
    for (const LiquidJet& jet : jets) {
        for (const Handle_Z effect : jet.jetSplashes)
            if (BaseObject_Z* object = effect.Get())
                object->Mark();
        for (const Handle_Z effect : jet.dirtSplashes)
            if (BaseObject_Z* object = effect.Get())
                object->Mark();
    }
    return true;
}

void LiquidFlow_G::Start()
{
    if (!IsActive())
        Activate();
}

FastRandom& LiquidFlow_G::Random()
{
    return random != nullptr ? *random : ownRandom;
}

void LiquidFlow_G::ScanWorld(Handle_Z worldHandle)
{
    world = worldHandle;
    const auto* resolved = dynamic_cast<const World_Z*>(worldHandle.Get());
    if (resolved != nullptr)
        Scan(resolved->GetRoot(), false);
}

void LiquidFlow_G::Scan(Node_Z* root, bool remove)
{
    static const NameKey_Z kJetKey = NameKeyOf(kJetNodeName);
    // An explicit stack keeps a deep tree from deepening the call stack; children go before the
    // next sibling.
    std::vector<Node_Z*> pending;
    if (root != nullptr)
        pending.push_back(root);
    while (!pending.empty()) {
        Node_Z* node = pending.back();
        pending.pop_back();
        // The sibling is pushed before the child so that the child is popped first. The root's own
        // siblings are left out, being outside the tree asked for.
        if (node->nextSibling != nullptr && node != root)
            pending.push_back(node->nextSibling);
        if (node->firstChild != nullptr)
            pending.push_back(node->firstChild);
        if (node->GetNameKey() != kJetKey)
            continue;
        const Handle_Z handle = node->GetHandle();
        const auto listed = std::find_if(jets.begin(), jets.end(), [&](const LiquidJet& j) { return j.node == handle; });
        if (remove) {
            if (listed != jets.end()) {
                ReleaseSplashes(*listed);
                jets.erase(listed);
            }
        } else if (listed == jets.end()) {
            AddJet(*node);
        }
    }
}

void LiquidFlow_G::AddJet(Node_Z& node)
{
    LiquidJet jet;
    jet.node = node.GetHandle();
    jet.jetSplashKey = NameKeyOf(kJetSplashName);
    jet.dirtSplashKey = NameKeyOf(kDirtSplashName);
    char where[32];
    std::snprintf(where, sizeof where, "node %d", static_cast<int32_t>(node.GetNameKey()));
    ReadLiquidJetParams(OwnParamText(node), ObjectParamText(node), where, jet.params);
    // A negative count must not reach resize: cast to size_t it would become huge. The empty pool
    // then makes every later step and draw skip the jet.
    if (jet.params.particleCount > 0) {
        jet.particles.resize(static_cast<size_t>(jet.params.particleCount));
    }
    JetMaterial(jet);
    for (int32_t i = 0; i < jet.params.splashCount; ++i) {
        jet.jetSplashes.push_back(MakeSplashEffect(jet.jetSplashKey));
        jet.dirtSplashes.push_back(MakeSplashEffect(jet.dirtSplashKey));
    }
    jets.push_back(std::move(jet));
}

// A level may load its material libraries after its world has started: a name not found yet is
// looked up again at the next draw.
Material_Z* LiquidFlow_G::JetMaterial(LiquidJet& jet)
{
    if (auto* material = dynamic_cast<Material_Z*>(jet.material.Get()))
        return material;
    if (jet.params.material == 0 || gData.systemDatas == nullptr)
        return nullptr;
    jet.material = gData.systemDatas->FindMaterial(jet.params.material);
    auto* material = dynamic_cast<Material_Z*>(jet.material.Get());
    if (material != nullptr) {
        material->flags |= kJetMaterialFlag;
        material->UpdateFlags();
    }
    return material;
}

Handle_Z LiquidFlow_G::MakeSplashEffect(NameKey_Z key)
{
    Game_Z* game = gData.gameManager != nullptr ? gData.gameManager->GetGame(0) : nullptr;
    if (game == nullptr)
        return Handle_Z();
    const Handle_Z made = game->SpawnObject(key, NameKeyOf("ParticlesAgent_Z"), Handle_Z(), true);
    auto* agent = dynamic_cast<ParticlesAgent_Z*>(made.Get());
    if (agent == nullptr)
        return Handle_Z();
    agent->Sleep();
    agent->SetFlags(kSplashAgentFlags);
    agent->StopEmitter();
    agent->ResetParticles();
    return made;
}

void LiquidFlow_G::ReleaseSplashes(LiquidJet& jet)
{
    Game_Z* game = gData.gameManager != nullptr ? gData.gameManager->GetGame(0) : nullptr;
    for (std::vector<Handle_Z>* ring : {&jet.jetSplashes, &jet.dirtSplashes}) {
        for (const Handle_Z effect : *ring)
            if (game != nullptr && effect.Get() != nullptr)
                game->ReleaseObject(effect, false);
        ring->clear();
    }
}

void LiquidFlow_G::ClearJets()
{
    for (LiquidJet& jet : jets)
        ReleaseSplashes(jet);
    jets.clear();
}

// The parameter text is read only for a node of the washable type without a record; one that lacks
// the "WASHED" line gets no record and is read again at each hit. The pointer leads into the
// vector, so it holds only until the next record is added or the list is emptied.
WashedObject* LiquidFlow_G::FindWashed(Node_Z& node)
{
    if (node.object == nullptr || node.object->type != kWashableObjectType)
        return nullptr;
    const Handle_Z handle = node.GetHandle();
    for (WashedObject& record : washed)
        if (record.node == handle)
            return &record;
    char value[kParamWordBytes] = {};
    if (!GetAgentParam(&node, "WASHED", value, -1, nullptr, nullptr))
        return nullptr;
    washed.push_back({handle, std::strtof(value, nullptr), 0.0f});
    return &washed.back();
}

bool LiquidFlow_G::Wash(Node_Z& node, int32_t particleCount)
{
    WashedObject* record = FindWashed(node);
    if (record == nullptr || particleCount < 1)
        return false;
    // With a pool of 50 each hit adds 2. Against an amount of 40 the first hit leaves w at 0.95,
    // the 19th gives 0.05 and is held at 0.1, and the 20th hides the node.
    record->accumulated += kLiquidWashPerPool / static_cast<float>(particleCount);
    const float w = 1.0f - record->accumulated / record->amount;
    // An amount of 0 or less (or not a number) leaves nothing to wash: hidden at its first hit.
    if (!(w > 0.0f)) {
        node.Hide(false);
        return true;
    }
    node.extraFactors[3] = std::max(w, kLowestWashAlpha);
    return true;
}

void LiquidFlow_G::Update(float dt)
{
    for (LiquidJet& jet : jets)
        StepJet(jet, dt);
}

void LiquidFlow_G::StepJet(LiquidJet& jet, float dt)
{
    const Node_Z* node = LiquidNodeOf(jet.node);
    if (node == nullptr || jet.particles.empty())
        return;
    const LiquidJetParams& p = jet.params;
    // The same sum as in LiquidEmissionCount, so both agree on whether a draw is needed. A skipped
    // draw passes 1, which adds no particle.
    const float x = static_cast<float>(p.particleCount) / p.lifetime * dt;
    const float remainder = x - std::trunc(x);
    // The draw is made only when the remainder can make a particle, as the emission rule reads it.
    const float r = remainder > 0.01f ? Random().Next() : 1.0f;
    EmitParticles(jet, LiquidEmissionCount(p.particleCount, p.lifetime, dt, r));
    SimulateParticles(jet, dt);
}

void LiquidFlow_G::EmitParticles(LiquidJet& jet, int32_t count)
{
    const Node_Z* node = LiquidNodeOf(jet.node);
    if (node == nullptr || jet.particles.empty())
        return;
    for (int32_t i = 0; i < count; ++i)
        Emit(jet, *node);
}

void LiquidFlow_G::SimulateParticles(LiquidJet& jet, float dt)
{
    for (LiquidParticle& particle : jet.particles)
        if (particle.state == LiquidParticle::kFlying)
            Simulate(jet, particle, dt);
}

void LiquidFlow_G::Emit(LiquidJet& jet, const Node_Z& node)
{
    const LiquidJetParams& p = jet.params;
    const auto size = static_cast<int32_t>(jet.particles.size());
    // The cursor starts at -1, so the first particle takes slot 0. After the last slot it wraps
    // and overwrites the oldest particle, even one still flying; this is what ends particles that
    // never hit anything.
    jet.emissionCursor = (jet.emissionCursor + 1) % size;
    LiquidParticle& particle = jet.particles[static_cast<size_t>(jet.emissionCursor)];

    const Vec3f origin = node.GetWorldMatrix().Translation();
    const Vec3f d = Quat::RotateVector(node.worldRotation, Vec3f(0.0f, 0.0f, 1.0f));
    Vec3f b1;
    Vec3f b2;
    LiquidPerpendiculars(d, b1, b2);
    FastRandom& random = Random();
    // One draw sets both the offset and the tilt, so a particle that starts further out also
    // leaves at a wider angle: r1 = 0.5 with the defaults starts 0.01 m off the axis and tilts by
    // 0.05 rad.
    const float r1 = random.Next();
    const float phi = random.Next() * kLiquidTwoPi;
    const Vec3f u = b1 * std::cos(phi) + b2 * std::sin(phi);

    LiquidTrackPoint& head = particle.track[0];
    head = LiquidTrackPoint();
    head.position = origin + u * (r1 * p.spreadRadius);
    Vec3f direction = d + u * std::tan(r1 * p.spreadAngle);
    if (direction.LengthSq() > kLiquidNearZeroSq)
        direction.Normalize();
    head.velocity = direction * ((random.Next() * p.speedRandomness + 1.0f) * p.speed);
    const float f = random.Next() * p.sizeRandomness + 1.0f;
    particle.startSize = p.startSize * f;
    particle.endSize = p.endSize * f;
    particle.size = particle.startSize;
    particle.alpha = 1.0f;
    head.age = 0.0f;
    particle.state = LiquidParticle::kFlying;
    particle.hit = 0;
    particle.collides = random.Next() < p.collideProbability ? 1 : 0;
    // Each trail point is a copy of the finished head, so this comes last. When its turn comes it
    // flies much the same path from the nozzle, later than the head.
    for (int32_t i = 1; i < LiquidParticle::kTrackPoints; ++i) {
        particle.track[i] = head;
        particle.track[i].age = -1.0f;
    }
}

void LiquidFlow_G::Simulate(LiquidJet& jet, LiquidParticle& particle, float dt)
{
    const LiquidJetParams& p = jet.params;
    LiquidTrackPoint& head = particle.track[0];
    head.age += dt;
    // An older particle keeps its end size; age alone does not free it.
    const float t = std::min(head.age / p.lifetime, 1.0f);
    particle.size = particle.startSize + (particle.endSize - particle.startSize) * t;

    Vec3f displacement;
    if (head.stuck == 0)
        displacement = MoveLiquidPoint(head, p, dt);
    for (int32_t i = 1; i < LiquidParticle::kTrackPoints; ++i) {
        LiquidTrackPoint& point = particle.track[i];
        if (point.age < 0.0f) {
            // Point i starts once the head's age reaches i + 1 intervals: at 0.1 s each, point 1
            // at 0.2 s and point 4 at 0.5 s. Later points start later still, so the loop can stop
            // at the first one not due.
            if (head.age - static_cast<float>(i) * p.trailInterval < p.trailInterval)
                break;
            point.age = 0.0f;
        }
        point.position += MoveLiquidPoint(point, p, dt);
        point.age += dt;
        // A stuck head frees its particle once the first trail point has gone through the surface.
        if (i == 1 && head.stuck != 0 && Vec3f::Dot(point.position - particle.hitPoint, particle.hitNormal) < 0.0f)
            particle.state = LiquidParticle::kFree;
    }

    LiquidRayHit hit;
    // The ray runs from the position before the move along this frame's displacement, so a fast
    // particle cannot jump through a thin surface between two frames.
    if (particle.collides != 0 && head.stuck == 0) {
        ++raysCast;
        if (CastParticleRay(jet, head.position, displacement, hit)) {
            particle.hit = 1;
            particle.hitPoint = hit.point;
            particle.hitNormal = hit.normal;
            // The head stays where it was before this step, while the stored hit point and normal
            // let the trail run on into the surface.
            head.stuck = 1;
            Splash(jet, hit);
            return;
        }
    }
    head.position += displacement;
}

void LiquidFlow_G::Splash(LiquidJet& jet, const LiquidRayHit& hit)
{
    const Quat orientation = Quat::FromTwoVectors(Vec3f(0.0f, 1.0f, 0.0f), hit.normal);
    // Steps through a ring and reuses its oldest effect: a ring of 3 gives slots 0, 1, 2, 0. The
    // ring must not be empty, or the modulo divides by zero.
    const auto next = [](std::vector<Handle_Z>& ring, int32_t& cursor) {
        cursor = (cursor + 1) % static_cast<int32_t>(ring.size());
        return ring[static_cast<size_t>(cursor)];
    };
    Node_Z* node = LiquidNodeOf(hit.node);
    // Wash comes before the ring test so that the object is washed even when the jet has no dirt
    // splashes. A hit that washes can start both a dirt and a jet splash.
    if (node != nullptr && Wash(*node, jet.params.particleCount) && !jet.dirtSplashes.empty())
        StartSplash(next(jet.dirtSplashes, jet.dirtSplashCursor), hit.point, orientation);
    if (!jet.jetSplashes.empty())
        StartSplash(next(jet.jetSplashes, jet.jetSplashCursor), hit.point, orientation);
}

void LiquidFlow_G::StartSplash(Handle_Z effect, const Vec3f& at, const Quat& orientation)
{
    auto* agent = dynamic_cast<ParticlesAgent_Z*>(effect.Get());
    if (agent == nullptr)
        return;
    agent->WakeUp();
    agent->SetFlags(kSplashAgentFlags);
    agent->PlaceAt(at, orientation);
    agent->StartParticles();
}

bool LiquidFlow_G::CastParticleRay(const LiquidJet& jet, const Vec3f& origin, const Vec3f& displacement,
                                   LiquidRayHit& out)
{
    const Node_Z* node = LiquidNodeOf(jet.node);
    NodeWorld* grid = node != nullptr ? NodeWorld::Get(node->worldIndex) : nullptr;
    const float length = displacement.Length();
    // A displacement that is not a finite length would send the query over the whole grid.
    if (grid == nullptr || !(length > 0.0f) || !std::isfinite(length) || !std::isfinite(origin.LengthSq()))
        return false;
    Segment ray;
    ray.origin = origin;
    ray.direction = displacement / length;
    ray.length = length;
    const MoveHit nearest = NearestRayHit(*grid, ray, kGroundRayMasks);
    if (nearest.valid == 0)
        return false;
    out.point = nearest.ray.point;
    out.normal = nearest.ray.normal;
    // A hit without a node still counts: Splash then washes nothing but can start the jet splash.
    out.node = nearest.node != nullptr ? nearest.node->GetHandle() : Handle_Z();
    return true;
}
