/*
 * Gives tornado and debris agents their movers and flags, and keeps the tornado registry in step
 * with which tornadoes are in a world. Init makes the mover by class name, after which the mover
 * does the visible work. Mother and small tornadoes differ here only in their mover, flags and
 * node limits. The debris mover asks for its effect at the camera on each update while a tornado
 * is in reach.
 */
#include "game/weather/TornadoAgents.h"

#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/TornadoQueries.h"
#include "game/weather/TornadoRegistry.h"
#include "game/weather/WeatherClasses.h"

namespace {

// The flag that Init clears on every tornado agent.
constexpr uint32_t kTornadoClearedFlags = 0x40000;

/// The node's two distance limits (its sounds' near and far ranges).
void SetTornadoNodeLimits(const Agent_Z& agent, float near, float far)
{
    if (auto* node = dynamic_cast<Node_Z*>(agent.GetNode().Get())) {
        node->userFloat0 = near;
        node->userFloat1 = far;
    }
}

} // namespace

TornadoAgent_G::~TornadoAgent_G()
{
    // Covers an agent destroyed while still in a world. After RemoveFromWorld this is a second
    // removal, so Remove has to accept an agent that is no longer listed.
    TornadoRegistry::Remove(this);
}

void TornadoAgent_G::Init()
{
    BaseAgent_G::Init();
    // MoverClass and InitFlags are virtual, so one Init serves the derived tornadoes too.
    MakeMove(MoverClass());
    ClearFlags(kTornadoClearedFlags);
    SetFlags(InitFlags());
    WakeUp();
}

void TornadoAgent_G::AddToWorld(Handle_Z worldHandle)
{
    BaseAgent_G::AddToWorld(worldHandle);
    TornadoRegistry::Add(this);
}

void TornadoAgent_G::RemoveFromWorld()
{
    TornadoRegistry::Remove(this);
    BaseAgent_G::RemoveFromWorld();
}

void MotherTornadoAgent_G::AddToWorld(Handle_Z worldHandle)
{
    TornadoAgent_G::AddToWorld(worldHandle);
    SetTornadoNodeLimits(*this, 500.0f, 1000.0f);
}

void SmallTornadoAgent_G::AddToWorld(Handle_Z worldHandle)
{
    TornadoAgent_G::AddToWorld(worldHandle);
    SetTornadoNodeLimits(*this, 501.0f, 1001.0f);
}

void IT_TornadoDebrisAgent::Init()
{
    BaseAgent_G::Init();
    MakeMove("IT_TornadoDebrisManipulator");
    ClearFlags(kClearedFlags);
    SetFlags(kSetFlags);
    WakeUp();
}

void IT_TornadoDebrisAgent::AddToWorld(Handle_Z worldHandle)
{
    BaseAgent_G::AddToWorld(worldHandle);
    ClearFlags(kClearedFlags);
    SetFlags(kSetFlags);
    WakeUp();
}

void IT_TornadoDebrisAgent::RemoveFromWorld()
{
    BaseAgent_G::RemoveFromWorld();
}

bool IT_TornadoDebrisManipulator::MakeEffectRequest(EffectRequest& out) const
{
    Vec3f camera;
    if (!GetLocalPlayerCameraPosition(camera) || GetNearestTornadoDistance(camera) > kReach)
        return false;
    // On a false return the caller's request is left untouched; from here on it is reset first, so
    // no old fields survive.
    out = EffectRequest{};
    out.key = NameKeyOf("FX_TornadeBaseBois");
    out.owner = GetOwner();
    out.position = camera;
    return true;
}

void IT_TornadoDebrisManipulator::Update(float)
{
    EffectRequest request;
    GameParticleMgr_G* particles = GameParticleMgr_G::Current();
    if (particles != nullptr && MakeEffectRequest(request))
        particles->PlayEffect(request, true);
}
