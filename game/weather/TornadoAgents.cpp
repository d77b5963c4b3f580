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

void IT_TornadoDebrisManipulator::Update(float)
{
    Vec3f camera;
    if (!GetLocalPlayerCameraPosition(camera) || GetNearestTornadoDistance(camera) > kReach)
        return;
    GameParticleMgr_G* particles = GameParticleMgr_G::Current();
    if (particles == nullptr)
        return;
    EffectRequest request;
    request.key = NameKeyOf("FX_TornadeBaseBois");
    request.owner = GetOwner();
    request.position = camera;
    particles->PlayEffect(request, true);
}
