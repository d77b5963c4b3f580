/*
 * Turns the world's points of interest into registry objects and rewards the player for reaching
 * them. Rebuild settles the order of the world's list and files it in the grid; Update and Collect
 * then ask the grid for indices near the player and read the records back from the list, so that
 * order must hold until the next Rebuild. The record's visited flag links the paths: Update or
 * CollectLiveryOnContact sets it, and ShowPoint reads it at a later Collect to animate a vista or
 * remove a livery vehicle.
 */
#include "game/gps/DiscoveryPointVisibleObject.h"

#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/Game_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/items/ItemCareer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using PointRecord = GenWorldTerrain_Z::PointOfInterest;

float PointDistanceSq(const Vec3f& a, const Vec3f& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

Node_Z* PointInstanceNode(Handle_Z instance)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(instance.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

void QueuePointMessage(int32_t kind, int32_t value)
{
    if (MessagesHUD* hud = GetPlayerMessagesHUD())
        hud->QueueMessage({kind, value, 0.0f});
}

} // namespace

GenWorldTerrain_Z* DiscoveryServices::World()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    return dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
}

bool DiscoveryServices::PlayerPosition(Vec3f& out)
{
    return GetLocalPlayerPosition(out);
}

// The grid is made once and never replaced: Rebuild refills this same object, so whoever holds
// SharedGrid sees the new points without being handed another reference.
DiscoveryPointVisibleObject::DiscoveryPointVisibleObject() : grid(std::make_shared<DiscoveryPointGrid>())
{
}

void DiscoveryPointVisibleObject::Reset(VisibleObjectMgr_G& manager)
{
    registry = &manager;
    elapsed = 0.0f;
    Rebuild();
}

uint32_t DiscoveryPointVisibleObject::KindFromIndex(size_t index)
{
    if (index % 2 == 1)
        return kBarrel;
    // A fixed mix of the position, so the same point gets the same kind at every rebuild.
    const uint32_t mixed = static_cast<uint32_t>(index) * 2654435761u;
    // The product wraps at 32 bits, and its upper half picks the kind. Position 4 gives
    // 2027808452, whose upper half is 30941; the remainder by 5 is 1, so the kind is 2, a vehicle
    // livery.
    return (mixed >> 16) % 5 + 1;
}

float DiscoveryPointVisibleObject::VistaOpacity(float distance)
{
    if (distance >= kFadeDistance)
        return 1.0f;
    // At 10 m the opacity is 0.5; at 2 m and nearer it rests at 0.1, so the object never vanishes
    // altogether.
    return std::max(std::min(distance * 0.05f, 1.0f), 0.1f);
}

bool DiscoveryPointVisibleObject::Rebuild()
{
    GenWorldTerrain_Z* world = Services().World();
    if (world == nullptr)
        return false;
    std::vector<PointRecord>& points = world->PointsOfInterest();
    // Sorting comes first because the grid stores list positions and KindFromIndex draws from
    // them. Points of kind 0 move to the front, and the stable sort keeps their relative order, so
    // the draw does not depend on how the sort treats equal kinds.
    std::stable_sort(points.begin(), points.end(),
                     [](const PointRecord& a, const PointRecord& b) { return a.kind < b.kind; });
    std::vector<DiscoveryPointGrid::Position> positions;
    positions.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        PointRecord& point = points[i];
        point.position.y = world->GetAltitude(point.position);
        // The drawn kind is written into the record, so a later Rebuild finds it set, sorts by it
        // and does not draw again.
        if (point.kind == kNone)
            point.kind = KindFromIndex(i);
        positions.push_back({point.position.x, point.position.z});
    }
    grid->Rebuild(positions);
    return true;
}

int32_t DiscoveryPointVisibleObject::QueryPoints(float x, float z, int32_t (&out)[DiscoveryPointGrid::kMaxQuery]) const
{
    return grid->QueryPoints(x, z, out);
}

bool DiscoveryPointVisibleObject::IsClearOfPoints(float x, float y, float z, float r) const
{
    return grid->IsClearOfPoints(x, y, z, r);
}

void DiscoveryPointVisibleObject::Update(VisibleObjectMgr_G&, float dt)
{
    elapsed += dt;
    DiscoveryServices& s = Services();
    Vec3f player;
    if (!s.PlayerPosition(player) || s.IsGameplaySuspended())
        return;
    GenWorldTerrain_Z* world = s.World();
    if (world == nullptr || !s.HasMissionStatus())
        return;
    std::vector<PointRecord>& points = world->PointsOfInterest();
    // The grid returns whole cells, far coarser than the touch distance, so each record is
    // measured again below. The index is checked against the list because the grid keeps its old
    // content when a Rebuild finds no world.
    for (int32_t index : grid->Query(player.x, player.z, kTouchQuery)) {
        if (index < 0 || static_cast<size_t>(index) >= points.size())
            continue;
        PointRecord& point = points[index];
        if (PointDistanceSq(point.position, player) >= kTouchSq || point.kind == kVehicleLivery)
            continue;
        int32_t messageKind = 0;
        int32_t messageValue = -1;
        if (point.kind == kVista && point.saveKey >= 0) {
            // Asked before the visited test, so a player standing on a vista asks again each
            // frame; an answer of -1 leaves the message kind at 0.
            const int32_t identifier = s.DiscoverVista(point.saveKey);
            if (identifier >= 0) {
                messageValue = identifier;
                messageKind = s.IsRaceRunning() ? kVistaRaceMessage : kVistaMessage;
            }
        }
        if (point.kind == kBarrel && point.visited == 0)
            s.AddDiscoveryBonus();
        // A point already visited is passed over rather than ending the search, so of two points
        // within reach the second gets its turn on the next frame.
        if (point.visited != 0)
            continue;
        point.visited = 1;
        // Without a messages page nothing is shown and nothing is saved.
        if (messageKind != 0 && GetPlayerMessagesHUD() != nullptr) {
            QueuePointMessage(messageKind, messageValue);
            s.RunLine("SaveGameData");
        }
        return;
    }
}

Game_Z* DiscoveryPointVisibleObject::RegistryGame() const
{
    // The game of the registry given to Reset comes first; the first game is the fallback, and the
    // result may be null.
    if (registry != nullptr && registry->GetGame().Get() != nullptr)
        return registry->ResolveGame();
    const GameManager_Z* games = gData.gameManager;
    return games != nullptr ? games->GetGame(0) : nullptr;
}

void DiscoveryPointVisibleObject::Collect(VisibleObjectMgr_G::VisibleEntryList& list, float radius)
{
    DiscoveryServices& s = Services();
    Vec3f player;
    GenWorldTerrain_Z* world = s.World();
    if (world == nullptr || !s.PlayerPosition(player))
        return;
    std::vector<PointRecord>& points = world->PointsOfInterest();
    for (int32_t index : grid->Query(player.x, player.z, radius)) {
        if (index < 0 || static_cast<size_t>(index) >= points.size())
            continue;
        PointRecord& point = points[index];
        // The low 28 bits carry the index and the top four the container's tag: index 5 gives
        // 0xF0000005. The key names a list position, not a point, so it may mean another point
        // after a Rebuild.
        const uint32_t key = (static_cast<uint32_t>(index) & 0x0FFFFFFFu) | kTag;
        VisibleObjectMgr_G::VisibleEntry& entry = *list.At(list.FindOrAdd(key, this)).entry;
        entry.kind = kKind;
        // This address lies inside the world's vector and is read again by CollectLiveryOnContact,
        // so the list must not be reallocated while an entry still holds it.
        entry.source = &point;
        entry.position = point.position;
        std::memcpy(entry.name, point.data, sizeof entry.name - 1);
        entry.name[sizeof entry.name - 1] = 0;
        entry.groundSnap = 1;
        ShowPoint(entry, point, PointDistanceSq(point.position, player));
    }
}

void DiscoveryPointVisibleObject::ShowPoint(VisibleObjectMgr_G::VisibleEntry& entry, PointRecord& point,
                                            float distanceSq)
{
    // A farther point stays reported in the list, but no object is spawned or updated for it.
    if (distanceSq > kShowSq)
        return;
    Game_Z* game = RegistryGame();
    auto spawn = [&](const char* name, bool collision, bool active) {
        if (entry.spawned == 0 && game != nullptr)
            entry.SpawnInstance(*game, NameKeyOf(name), collision, active, false);
    };
    DiscoveryServices& s = Services();
    switch (point.kind) {
    case kPilotLivery:
        spawn("IT_PILOTLIVERY_DYN", false, false);
        entry.yawOnly = 0;
        break;
    case kVehicleLivery:
        // CollectLiveryOnContact only marks the point; the taken vehicle is removed here, on the
        // next pass that shows it.
        if (point.visited != 0) {
            entry.DespawnInstance(game);
            break;
        }
        entry.yawOnly = 0;
        if (entry.spawned != 0 || game == nullptr)
            break;
        if (!s.HasVehicleCatalogue()) {
            spawn("IT_LIVERY", false, false);
            break;
        }
        entry.SpawnInstance(*game, s.VehicleObjectKey(point.vehicleIndex), true, false, true);
        // Reached only in the pass that spawned the vehicle, since a spawned entry leaves the case
        // above, so the livery is applied once per object.
        if (entry.IsInstanceLive())
            s.DressLiveryVehicle(point, entry.instance);
        break;
    case kVista:
        if (entry.spawned == 0) {
            spawn("IT_DISCOVERY", false, true);
            // The animation belongs to the object, so a newly spawned one must be allowed to start
            // it again even if the point was visited long ago.
            point.animationStarted = 0;
        }
        entry.yawOnly = 1;
        if (point.visited == 0 || !entry.IsInstanceLive())
            break;
        if (point.animationStarted == 0) {
            if (auto* agent = dynamic_cast<AnimatedAgent_Z*>(entry.instance.Get())) {
                AnimRequest request;
                request.animation = agent->FindAnim(kVistaAnimation);
                if (request.animation.Get() != nullptr)
                    agent->StartAnimOnPlayer(request, 0);
            }
            // Set even when no animation was found, so the lookup is made once per object and not
            // at every pass.
            point.animationStarted = 1;
        }
        if (Node_Z* node = PointInstanceNode(entry.instance))
            node->extraFactors[3] = VistaOpacity(std::sqrt(distanceSq));
        break;
    case kTruckRespawn:
        spawn("CAMIONHUB_RESPAWN", false, false);
        entry.yawOnly = 0;
        break;
    case kBarrel:
        spawn("IT_YURN01", false, false);
        entry.yawOnly = 0;
        break;
    default:
        break;
    }
}

bool DiscoveryPointVisibleObject::CollectLiveryOnContact(VisibleObjectMgr_G::VisibleEntryList& list, Handle_Z instance)
{
    for (uint16_t i = list.Head(); i != 0; i = list.At(i).next) {
        const VisibleObjectMgr_G::VisibleEntryList::Node& node = list.At(i);
        const VisibleObjectMgr_G::VisibleEntry& entry = *node.entry;
        // The container test must stand before the cast below: only entries filed by this
        // container have a PointRecord as their source.
        if (node.container != this || entry.source == nullptr || entry.spawned == 0 || !entry.IsInstanceLive() ||
            entry.instance != instance)
            continue;
        auto& point = *const_cast<PointRecord*>(static_cast<const PointRecord*>(entry.source));
        if (point.kind != kVehicleLivery)
            continue;
        // A repeated contact still counts as answered, but brings no second message or save.
        if (point.visited != 0)
            return true;
        point.visited = 1;
        DiscoveryServices& s = Services();
        // Without a save key the hub is not asked and no message is queued, yet the point stays
        // taken and the game is saved.
        const int32_t identifier = point.saveKey >= 0 ? s.CollectHubLivery(point.saveKey) : -1;
        if (identifier >= 0)
            QueuePointMessage(s.IsRaceRunning() ? kLiveryRaceMessage : kLiveryMessage, identifier);
        // The taken livery is saved at once, as a vista is, so that it is not lost on exit.
        s.RunLine("SaveGameData");
        return true;
    }
    return false;
}
