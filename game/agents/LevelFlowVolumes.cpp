/*
 * Implements three trigger volumes: one that starts or offers a level change, one that tracks
 * which players stand in a map area, and one that keeps cut-scenes preloaded around a player's
 * visit. The first and last reach the game through VolumeServices and ignore entries when none is
 * installed. The cut-scene volume works with a manipulator that it creates itself: leaving starts
 * the manipulator's countdown, whose end calls back into the volume to unload, and a return before
 * that cancels it.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/VolumeAgents.h"
#include "game/agents/VolumeDelayedStart_G.h"
#include "game/agents/VolumeServices.h"

#include <cstdio>

namespace {

bool LevelFlowIsPlayer(Handle_Z agent)
{
    const auto* resolved = dynamic_cast<const Agent_Z*>(agent.Get());
    return resolved != nullptr && (resolved->kindFlags & AgentKindFlags::Player) != 0;
}

bool LevelFlowHasParam(const Agent_Z& agent, const char* keyword)
{
    return GetAgentParam(dynamic_cast<const Node_Z*>(agent.GetNode().Get()), keyword, nullptr, -1, nullptr, nullptr);
}

} // namespace

void ChangeLevelVolumeAgent_G::Init()
{
    notForDemo = 0;
    withMenu = 0;
}

// The level index is looked up anew on each call, after the base class has run. It stays -1
// without services or a node, and OnEnter then ignores everyone. A level that is already open
// shows its gate at once.
void ChangeLevelVolumeAgent_G::AddToWorld(Handle_Z worldHandle)
{
    ListedVolumeClass::AddToWorld(worldHandle);
    levelIndex = -1;
    VolumeServices* services = VolumeServices::Current();
    const auto* node = dynamic_cast<const Node_Z*>(GetNode().Get());
    if (services != nullptr && node != nullptr)
        levelIndex = services->FindLevelIndexOfNode(node->GetNameKey());
    if (LevelFlowHasParam(*this, "NOTFORDEMO"))
        notForDemo = 1;
    if (LevelFlowHasParam(*this, "WITHMENU"))
        withMenu = 1;
    if (levelIndex >= 0 && services != nullptr && services->IsLevelOpen(levelIndex))
        ShowGate();
}

// The "OPEN" gate volume under the node switches on; the closed gate's pieces disappear.
void ChangeLevelVolumeAgent_G::ShowGate()
{
    auto* node = dynamic_cast<Node_Z*>(GetNode().Get());
    if (node == nullptr)
        return;
    const NameKey_Z openKey = NameKeyOf("OPEN");
    // Only direct children are visited. A collision volume is never hidden, whatever its name, and
    // only one keyed "OPEN" has its agent activated.
    for (Node_Z* child = node->firstChild; child != nullptr; child = child->nextSibling) {
        if (dynamic_cast<CollisionVol_Z*>(child->object) != nullptr) {
            if (child->GetNameKey() == openKey)
                if (auto* gate = dynamic_cast<VolumeAgent_Z*>(child->ownerHandle.Get()))
                    gate->Activate();
            continue;
        }
        // UnlinkSeads runs only when the flag is newly set, so a second ShowGate leaves hidden
        // pieces alone.
        if ((child->GetFlags() & Node_Z::kHidden) == 0) {
            child->flags |= Node_Z::kHidden;
            child->UnlinkSeads();
        }
    }
}

void ChangeLevelVolumeAgent_G::OnEnter(Handle_Z moverAgent)
{
    VolumeServices* services = VolumeServices::Current();
    if (services == nullptr || levelIndex == -1 || !LevelFlowIsPlayer(moverAgent))
        return;
    if (withMenu != 0) {
        services->AskLevelChangeMenu(GetHandle(), levelIndex);
        return;
    }
    services->StartLevelChange(GetNode(), levelIndex);
}

void MapVolumeAgent_G::Init()
{
    VolumeAgent_Z::Init();
    for (uint8_t& inside : playerInside)
        inside = 0;
}

void MapVolumeAgent_G::Reset()
{
    VolumeAgent_Z::Reset();
    for (uint8_t& inside : playerInside)
        inside = 0;
}

void MapVolumeAgent_G::OnEnter(Handle_Z moverAgent)
{
    const int32_t index = VolumeDelayedStart_G::PlayerIndexOf(moverAgent);
    if (index >= 0)
        playerInside[index] = 1;
}

void MapVolumeAgent_G::OnReenter(Handle_Z moverAgent)
{
    // The base Reset, not this class's own, which would also clear the bytes of other players
    // still inside.
    VolumeAgent_Z::Reset();
    MapVolumeAgent_G::OnEnter(moverAgent);
}

void MapVolumeAgent_G::OnLeave(Handle_Z moverAgent)
{
    const int32_t index = VolumeDelayedStart_G::PlayerIndexOf(moverAgent);
    if (index >= 0)
        playerInside[index] = 0;
}

int32_t MapVolumeAgent_G::AreaId() const
{
    const CollisionVol_Z* volume = GetCollisionVolume();
    return volume != nullptr ? volume->TextId() : 0;
}

// The first three bounds are taken as a local point, moved to world space by the node and
// flattened: a world point of (10, 4, 7) gives (10, 0, 7). Without a volume the node's own origin
// is used.
Vec3f MapVolumeAgent_G::AreaPosition() const
{
    const auto* node = dynamic_cast<const Node_Z*>(GetNode().Get());
    if (node == nullptr)
        return Vec3f{};
    const CollisionVol_Z* volume = GetCollisionVolume();
    const Vec3f local = volume != nullptr ? Vec3f{volume->bounds[0], volume->bounds[1], volume->bounds[2]} : Vec3f{};
    const Vec3f centre = Mat4x4::TransformPoint(local, node->GetWorldMatrix());
    return Vec3f{centre.x, 0.0f, centre.z};
}

namespace {

// Calls each with the value of every "PRELOADRTC" line of the volume's parameter text, in order.
template <class Each>
void ForEachPreloadLine(const VolumeRTC_G& volume, Each each)
{
    const auto* node = dynamic_cast<const Node_Z*>(volume.GetNode().Get());
    char value[kParamWordBytes] = {};
    for (int32_t occurrence = 0; GetAgentParam(node, "PRELOADRTC", value, occurrence, nullptr, nullptr); ++occurrence)
        each(value);
}

} // namespace

// The manipulator keeps a raw pointer back to this volume. It is cleared here, or a countdown
// still running would call into a destroyed object.
VolumeRTC_G::~VolumeRTC_G()
{
    if (auto* move = dynamic_cast<VolumeRTCMove_G*>(manipulator.Get()))
        move->volume = nullptr;
}

void VolumeRTC_G::Init()
{
    VolumeAgent_Z::Init();
    preloaded = 0;
    ClassManager_Z* classes = gData.classManager;
    auto* move = classes != nullptr
                     ? dynamic_cast<VolumeRTCMove_G*>(classes->NewObjectAutoName("VolumeRTCMove_G").Get())
                     : nullptr;
    if (move != nullptr) {
        move->volume = this;
        manipulator = move->GetHandle();
    }
    const auto* node = dynamic_cast<const Node_Z*>(GetNode().Get());
    char value[kParamWordBytes] = {};
    if (GetAgentParam(node, "PRELOADRTC", value, -1, nullptr, nullptr))
        std::snprintf(name, sizeof(name), "%s", value);
}

// The volume holds the manipulator through a handle, so the mark is passed on explicitly.
bool VolumeRTC_G::Mark()
{
    const bool marked = VolumeAgent_Z::Mark();
    if (BaseObject_Z* move = manipulator.Get())
        move->Mark();
    return marked;
}

void VolumeRTC_G::Reset()
{
    VolumeAgent_Z::Reset();
    preloaded = 0;
}

void VolumeRTC_G::OnEnter(Handle_Z moverAgent)
{
    VolumeServices* services = VolumeServices::Current();
    if (services == nullptr || !LevelFlowIsPlayer(moverAgent))
        return;
    // A player back inside before the second is up keeps the cut-scenes: the pending unload goes,
    // whether or not they are still loaded.
    if (auto* move = dynamic_cast<VolumeRTCMove_G*>(manipulator.Get()); move != nullptr && move->unloadPending != 0) {
        move->unloadPending = 0;
        move->Deactivate();
    }
    // The flag survives a cancelled unload, so leaving and coming back in time does not request
    // the same cut-scenes twice.
    if (preloaded != 0)
        return;
    preloaded = 1;
    ForEachPreloadLine(*this, [services](const char* cutScene) { services->PreloadLevelRtc(cutScene); });
}

void VolumeRTC_G::OnLeave(Handle_Z moverAgent)
{
    auto* move = dynamic_cast<VolumeRTCMove_G*>(manipulator.Get());
    if (move == nullptr || !LevelFlowIsPlayer(moverAgent))
        return;
    // Each departure by a player restarts the full delay, even while the countdown runs; only
    // Activate is then skipped.
    move->unloadPending = 1;
    move->countdown = VolumeRTCMove_G::kUnloadDelay;
    if (!move->IsActive())
        move->Activate();
}

void VolumeRTC_G::UnloadCutScenes()
{
    if (VolumeServices* services = VolumeServices::Current())
        ForEachPreloadLine(*this, [services](const char* cutScene) { services->UnloadLevelRtc(cutScene); });
    // Cleared even without services, so the next entry preloads again.
    preloaded = 0;
}

void VolumeRTCMove_G::Init()
{
    Manipulator_Z::Init();
    unloadPending = 0;
}

void VolumeRTCMove_G::Update(float dt)
{
    // Reaching exactly 0 is not enough: with 0.5 left, a step of 0.5 waits for the next Update,
    // while a step of 0.75 unloads now.
    countdown -= dt;
    if (countdown >= 0.0f)
        return;
    unloadPending = 0;
    // The pointer is null once the volume has been destroyed; the manipulator then just stops.
    if (volume != nullptr)
        volume->UnloadCutScenes();
    Deactivate();
}
