#include "game/weather/TornadoAgents.h"

#include "engine/kernel/NameKey_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/TornadoQueries.h"
#include "game/weather/WeatherClasses.h"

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
