/*
 * Shows the gates of generated races and offers a race to the player who stands at its start.
 * Races are known by their row in one list, and the start grid and gate index store the same rows,
 * so the three must be filled and reset together. Collect reports gate objects to the
 * visible-object list: the active race's gates and checkpoints, or the nearby starts while no race
 * is on. Update finds the start zone the player is in and drives the offer's state machine up to
 * starting the race. Both depend on the race service and do nothing without it.
 */
#include "game/gps/GeneratedOfflineVisibleObject.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/LocalPlayer.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

using EntryList = VisibleObjectMgr_G::VisibleEntryList;
using Entry = VisibleObjectMgr_G::VisibleEntry;

// Also the answer when no hub callback is set, so that races then start directly.
constexpr int32_t kNoHub = 3;
constexpr int32_t kStartedListWord = 7;

float HorizontalDistanceSq(const Vec3f& a, const Vec3f& b)
{
    // Height is left out, so standing above or below a start still counts as near it.
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

float PostOffsetFloor()
{
    const ParameterStore* parameters = GetParameterStore();
    return parameters != nullptr ? parameters->Get(GeneratedOfflineVisibleObject::kPostOffsetParameter) : 0.0f;
}

Quat RotationOf(const RaceOrientation& orientation)
{
    return Quat::FromRotationVector(orientation.rotation);
}

// The node of key when its entry is spawned; 0 otherwise.
uint16_t SpawnedNode(EntryList& list, uint32_t key)
{
    // Index 0 ends the chain, which is why it can also serve as "not found".
    for (uint16_t i = list.Head(); i != 0; i = list.At(i).next)
        if (list.At(i).key == key)
            return list.At(i).entry->spawned != 0 ? i : 0;
    return 0;
}

// Every key spawned: all are marked reported for the frame (what looking them up does).
template <size_t N>
bool KeepSpawned(EntryList& list, const uint32_t (&keys)[N])
{
    uint16_t nodes[N];
    // Nothing is marked until every key has passed. If one object is missing, the caller reports
    // the whole group again and the missing one gets another chance to spawn.
    for (size_t i = 0; i < N; ++i)
        if ((nodes[i] = SpawnedNode(list, keys[i])) == 0)
            return false;
    for (const uint16_t node : nodes)
        list.At(node).stale = 0;
    return true;
}

} // namespace

// Null means that the kind has no object of its own, and ReportGate then spawns nothing.
const char* GeneratedOfflineVisibleObject::KindObject(int32_t kind)
{
    switch (kind) {
    case 3:
    case 4:
        return "MISSIONSTARTMIDDLE";
    case kLeftPost:
        return "MISSIONSTARTLEFT";
    case kRightPost:
        return "MISSIONSTARTRIGHT";
    case kFinishMiddle:
        return "MISSIONFINISHMIDDLE";
    case kLeftFlag:
        return "CHECKPOINT_FLAG_LEFT";
    case kRightFlag:
        return "CHECKPOINT_FLAG_RIGHT";
    case kLeftFlag2:
        return "CHECKPOINT_FLAG_LEFT02";
    case kRightFlag2:
        return "CHECKPOINT_FLAG_RIGHT02";
    case kLeftLight:
    case kRightLight:
        return "CHECKPOINT_FLAG_LIGHT";
    default:
        return nullptr;
    }
}

GeneratedOfflineVisibleObject::~GeneratedOfflineVisibleObject() = default;

void GeneratedOfflineVisibleObject::ResetRaceList()
{
    // The grid and gates hold row numbers, which mean nothing once the list is emptied, so all of
    // them are reset together.
    startGrid.Release();
    startGrid.Init(-kStartGridExtent, -kStartGridExtent, kStartGridExtent, kStartGridExtent, kStartGridCell);
    gates.Clear();
    races.clear();
    // Visible entries keep raw pointers to their race, and a growing list would move the rows.
    // Within the reserved count they stay in place.
    races.reserve(kReservedRaces);
    describedCount = 0;
    totalCount = 0;
}

Game_Z* GeneratedOfflineVisibleObject::RegistryGame() const
{
    // Prefers the game of the manager last seen by Update; before that, or once that game is gone,
    // falls back to game 0.
    if (registry != nullptr && registry->GetGame().Get() != nullptr)
        return registry->ResolveGame();
    const GameManager_Z* games = gData.gameManager;
    return games != nullptr ? games->GetGame(0) : nullptr;
}

GenWorldTerrain_Z* GeneratedOfflineVisibleObject::GetGenWorld()
{
    // A found world is kept and not looked up again here, while a failed lookup is repeated on the
    // next call.
    if (genWorld != nullptr)
        return genWorld;
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    genWorld = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
    return genWorld;
}

RaceWorld GeneratedOfflineVisibleObject::World()
{
    RaceWorld out;
    out.world = GetGenWorld();
    auto* network = out.world != nullptr ? dynamic_cast<GwRoad_Z*>(out.world->roadNetwork.Get()) : nullptr;
    // The world's own network comes first; gateRoads only fills in when there is none.
    out.roads = network != nullptr ? &network->roads : gateRoads;
    return out;
}

void GeneratedOfflineVisibleObject::RegisterMission(const MissionInfo& race)
{
    // The row is worked out from the address, so race must be an element of the list itself. A
    // copy of one is ignored.
    if (races.empty() || &race < races.data() || &race >= races.data() + races.size())
        return;
    const auto row = static_cast<int32_t>(&race - races.data());
    AddMissionGates(row, race);
    startGrid.Insert(row, race.startPosition.x, race.startPosition.z);
}

void GeneratedOfflineVisibleObject::AddMissionGates(int32_t row, const MissionInfo& race)
{
    // Here gateRoads comes first, the reverse of World(), which is asked only when it is null.
    gates.AddMissionGates(row, race, gateRoads != nullptr ? gateRoads : World().roads);
}

bool GeneratedOfflineVisibleObject::IsClearOfRaceGates(float x, float, float z, float r) const
{
    // Gates are tested on the ground plane, so the height argument is unused.
    return gates.IsClear(x, z, r);
}

int32_t GeneratedOfflineVisibleObject::FindMissionIndexByName(const char* name) const
{
    if (name == nullptr)
        return -1;
    // The first match wins when names repeat, and case is ignored.
    for (size_t i = 0; i < races.size(); ++i)
        if (EqualsIgnoringCase(races[i].name, name))
            return static_cast<int32_t>(i);
    return -1;
}

MissionInfo* GeneratedOfflineVisibleObject::FindMissionByName(const char* name)
{
    const int32_t row = FindMissionIndexByName(name);
    // Points into the list, so it lasts only until the list is reset or its rows move.
    return row >= 0 ? &races[static_cast<size_t>(row)] : nullptr;
}

void GeneratedOfflineVisibleObject::ReportGate(EntryList& list, const Quat& rotation, const Vec3f& position,
                                               const char* name, const MissionInfo& race, int32_t index, int32_t side,
                                               int32_t kind, float width, int32_t keyIndex)
{
    // A separate key index lets finish posts have keys of their own while entry.index still holds
    // the real row.
    const uint16_t node = list.FindOrAdd(GateKey(side, kind, keyIndex >= 0 ? keyIndex : index), this);
    if (node == 0)
        return;
    Entry& entry = *list.At(node).entry;
    entry.kind = kind;
    entry.position = position;
    entry.rotation = rotation;
    entry.index = index;
    if (side != 0) {
        // Posts stand half the width from the middle, but never nearer than the floor parameter: a
        // width of 12 gives 6, or 8 if the floor is 8. Side 1 goes towards negative local x, side
        // 2 towards positive.
        float offset = std::max(width / 2.0f, PostOffsetFloor());
        if (side == 1)
            offset = -offset;
        entry.position = position + Quat::RotateVector(rotation, {offset, 0.0f, 0.0f});
    }
    // Half a turn about the vertical. The offset above used the unturned rotation, so the object
    // faces the other way without the posts changing sides.
    if (kind <= 8)
        entry.rotation = Quat::Mul(rotation, Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, std::numbers::pi_v<float>));
    entry.source = &race;
    // A name already in the entry is kept, an empty one clears it, and a long one is cut to the
    // buffer.
    if (name == nullptr || name[0] == '\0')
        entry.name[0] = '\0';
    else if (entry.name[0] == '\0')
        std::snprintf(entry.name, sizeof(entry.name), "%s", name);
    entry.yawOnly = 1;
    entry.keepRotation = 0;
    // Spawning is skipped when there is no game or no object name. The entry then stays unspawned,
    // so the gate is not taken as kept and a later report tries again.
    if (entry.spawned == 0) {
        const char* object = KindObject(kind);
        Game_Z* game = RegistryGame();
        if (object != nullptr && game != nullptr)
            entry.SpawnInstance(*game, NameKeyOf(object), true, false, false);
    }
    entry.heightOffset = kGateHeightOffset;
    entry.groundSnap = 1;
}

bool GeneratedOfflineVisibleObject::GateKept(EntryList& list, int32_t row, int32_t posts, int32_t middle)
{
    // These must be the same keys that ShowGate reports, with the middle under the row and the
    // posts under their own index. Otherwise the gate would never count as kept.
    const uint32_t keys[3] = {GateKey(2, kLeftPost, posts), GateKey(0, middle, row), GateKey(1, kRightPost, posts)};
    return KeepSpawned(list, keys);
}

void GeneratedOfflineVisibleObject::ShowGate(EntryList& list, int32_t row, bool finish)
{
    const MissionInfo& race = races[static_cast<size_t>(row)];
    const int32_t middle = finish ? kFinishMiddle : kStartMiddle;
    // The finish posts would share the start posts' keys: they carry the finish bit instead.
    const int32_t posts = finish ? row | kFinishKeyBit : row;
    // A gate fully in place needs only its marks renewed, which saves the road lookup for its
    // width.
    if (GateKept(list, row, posts, middle))
        return;
    const Vec3f& at = finish ? race.endPosition : race.startPosition;
    const Quat rotation = RotationOf(finish ? race.endRotation : race.startRotation);
    // Keeps the posts apart even where the gate width comes out very small.
    const float width = std::max(GetRaceGateWidth(World(), race, at.x, at.z), kLeastStartWidth);
    if (finish) {
        ReportGate(list, rotation, at, nullptr, race, row, 1, kRightPost, width, posts);
        ReportGate(list, rotation, at, "Finish", race, row, 0, kFinishMiddle, width);
        ReportGate(list, rotation, at, nullptr, race, row, 2, kLeftPost, width, posts);
        return;
    }
    ReportGate(list, rotation, at, nullptr, race, row, 2, kLeftPost, width);
    ReportGate(list, rotation, at, race.name, race, row, 0, kStartMiddle, width);
    ReportGate(list, rotation, at, nullptr, race, row, 1, kRightPost, width);
}

void GeneratedOfflineVisibleObject::ReportPair(EntryList& list, const MissionInfo& race, int32_t i, int32_t rightKind,
                                               int32_t leftKind, float width)
{
    // Keyed by checkpoint number, not by race row. The kinds keep flags and lights of one
    // checkpoint apart.
    const uint32_t keys[2] = {GateKey(1, rightKind, i), GateKey(2, leftKind, i)};
    if (KeepSpawned(list, keys))
        return;
    const Vec3f& at = race.checkpoints[static_cast<uint32_t>(i)];
    // Checkpoints without a stored orientation get the default rotation.
    const Quat rotation = static_cast<uint32_t>(i) < race.orientations.GetCount()
                              ? RotationOf(race.orientations[static_cast<uint32_t>(i)])
                              : Quat();
    ReportGate(list, rotation, at, nullptr, race, i, 1, rightKind, width);
    ReportGate(list, rotation, at, nullptr, race, i, 2, leftKind, width);
}

// Kind 4 leaves before anything is shown or hidden, and kind 0 skips straight to the popping node.
// Kinds 1 and 2 choose between two flag models; other kinds get no flags but still a map mark, and
// lights when next.
void GeneratedOfflineVisibleObject::ShowCheckpoint(EntryList& list, const MissionInfo& race, int32_t i, int32_t next)
{
    const auto k = static_cast<uint32_t>(i);
    // The list of kinds may be shorter than the list of checkpoints; a missing kind counts as 0.
    const int32_t gateKind = k < race.checkpointKinds.GetCount() ? race.checkpointKinds[k] : 0;
    if (gateKind == 4)
        return;
    if (gateKind != 0) {
        const Vec3f& at = race.checkpoints[k];
        const float width = GetRaceGateWidth(World(), race, at.x, at.z);
        if (gateKind == 1)
            ReportPair(list, race, i, kRightFlag, kLeftFlag, width);
        else if (gateKind == 2)
            ReportPair(list, race, i, kRightFlag2, kLeftFlag2, width);
        // Lights come on top of the flags, at the same width and for the next checkpoint alone.
        if (i == next)
            ReportPair(list, race, i, kRightLight, kLeftLight, width);
        // Looked up on every pass, but filled in only while it is not spawned.
        const uint16_t node = list.FindOrAdd(GateKey(0, kMapMark, i), this);
        Entry* mark = node != 0 ? list.At(node).entry : nullptr;
        if (mark != nullptr && mark->spawned == 0) {
            mark->kind = kMapMark;
            mark->position = at;
            mark->rotation = k < race.orientations.GetCount() ? RotationOf(race.orientations[k]) : Quat();
            mark->heightOffset = kGateHeightOffset;
            mark->index = i;
            mark->source = &race;
            mark->name[0] = '\0';
            mark->yawOnly = 1;
            mark->keepRotation = 0;
            mark->groundSnap = 1;
        }
    }
    // Only the next checkpoint's own object shows; its descendants stay hidden.
    if (k < race.poppingNodes.GetCount())
        if (auto* node = dynamic_cast<Node_Z*>(race.poppingNodes[k].Get())) {
            // Hidden first whichever checkpoint it is, so one that has just been passed does not
            // stay visible.
            node->Hide(true);
            if (i == next)
                node->LinkSeads(false);
        }
}

void GeneratedOfflineVisibleObject::ShowRunningRace(EntryList& list, int32_t row)
{
    if (row < 0 || static_cast<size_t>(row) >= races.size() || GetGenWorld() == nullptr)
        return;
    const MissionInfo& race = races[static_cast<size_t>(row)];
    // A separate finish is shown only for a race without laps whose end lies far enough from its
    // start; otherwise the start gate is the only one.
    if (race.lapCount == 0 && race.shown != 0 &&
        HorizontalDistanceSq(race.startPosition, race.endPosition) > kFinishSeparation * kFinishSeparation)
        ShowGate(list, row, true);
    const auto count = static_cast<int32_t>(race.checkpoints.GetCount());
    // Without a race service the first checkpoint counts as next.
    const int32_t next = services.race != nullptr ? services.race->NextCheckpoint() : 0;
    for (int32_t i = 0; i < count; ++i)
        ShowCheckpoint(list, race, i, next);
    if (race.shown != 0)
        ShowGate(list, row, false);
}

void GeneratedOfflineVisibleObject::Collect(EntryList& list, float radius)
{
    RaceRunView* run = services.race;
    if (run == nullptr || !run->HasStatus())
        return;
    // While a race is on, only its own gates are shown, and the starts of other races are not
    // reported.
    if (!run->IsIdle()) {
        ShowRunningRace(list, run->MissionIndex());
        return;
    }
    Vec3f player;
    if (GetGenWorld() == nullptr || !GetLocalPlayerPosition(player))
        return;
    startGrid.BeginQuery(player.x, player.z, radius);
    // The grid keeps the position of its query, so nothing called in this loop may begin another
    // one on it.
    for (int32_t row = 0; startGrid.Next(row);) {
        if (row < 0 || static_cast<size_t>(row) >= races.size())
            continue;
        const MissionInfo& race = races[static_cast<size_t>(row)];
        // A taken race is left out, so its start gate is no longer reported once the race has been
        // started.
        if (race.taken == 0 && race.shown != 0)
            ShowGate(list, row, false);
    }
}

// Steps through the states 0 (prompt fading in), 1 (waiting for accept) and 3 (opening or
// starting), at most one per call. Setting stop tells Update to leave the remaining races alone
// for this frame.
void GeneratedOfflineVisibleObject::Offer(int32_t row, MissionInfo& race, RaceOfferHud& hud, bool& stop)
{
    RaceRunView& run = *services.race;
    RaceOfferHost& host = *services.host;
    switch (hud.state) {
    case 0:
        if (!IsGeneratedRaceAvailable(*this, World(), race))
            return;
        // The state moves on only when the fade has finished; until then each call merely keeps
        // the mission index on this race.
        if (!hud.FadeRuns()) {
            hud.ClearFade();
            hud.state = 1;
            host.SetMenuInputMode(false);
        }
        run.SetMissionIndex(row);
        return;
    case 1:
        if (host.IsGameplaySuspended() || !host.AcceptPressed())
            return;
        if (host.IsPauseMenuOpen() || (services.racesHeld != nullptr && services.racesHeld())) {
            stop = true;
            return;
        }
        run.SetMissionIndex(row);
        // A free ride session gets a warning instead of the race, and the state stays at 1, so
        // accept can be pressed again.
        if (host.InFreeRideSession()) {
            hud.popupFlag = 1;
            hud.popupKind = 2;
            host.ShowFreeRideWarning();
        } else if (!hud.FadeRuns()) {
            hud.ClearFade();
            hud.state = 3;
            host.SetMenuInputMode(false);
        }
        return;
    case 3: {
        // Without a manager or a level-state callback the level counts as being at rest.
        const bool atRest = registry == nullptr || registry->levelState == nullptr || registry->levelState() == 0;
        if (host.IsPauseMenuOpen() || !atRest) {
            stop = true;
            return;
        }
        const int32_t hub = services.raceHubKind != nullptr ? services.raceHubKind(race.sourceIndex) : kNoHub;
        // Hub races only open their page here and are not marked as taken.
        if (hub != kNoHub) {
            host.OpenRacePage(row);
            return;
        }
        // Marked before the start, so the offer and the gates already see it as taken when
        // StartRace runs.
        race.taken = 1;
        race.listWord = kStartedListWord;
        run.StartRace(row, host.GameClock());
        return;
    }
    default:
        return;
    }
}

void GeneratedOfflineVisibleObject::Update(VisibleObjectMgr_G& manager, float dt)
{
    // Stored ahead of the early returns, because spawning gates takes its game from here.
    registry = &manager;
    RaceRunView* run = services.race;
    if (run == nullptr || services.host == nullptr || !run->HasStatus() || !run->IsIdle())
        return;
    if (manager.levelState != nullptr && manager.levelState() != 0)
        return;
    Vec3f player;
    RaceOfferHud* hud = services.host->OfferHud();
    if (!GetLocalPlayerPosition(player) || hud == nullptr)
        return;
    // The timer runs on even when the running check below ends the update.
    hud->AdvanceTimer(dt);
    inStartZone = 0;
    if (run->IsRunning())
        return;
    const RaceWorld world = World();
    startGrid.BeginQuery(player.x, player.z, kOfferRadius);
    for (int32_t row = 0; startGrid.Next(row);) {
        if (row < 0 || static_cast<size_t>(row) >= races.size())
            continue;
        MissionInfo& race = races[static_cast<size_t>(row)];
        const float distanceSq = HorizontalDistanceSq(player, race.startPosition);
        const float size = GetGeneratedRaceMarkerSize(world, race);
        // The player must be within both the offer radius and the marker size. With a size of 6
        // and a larger radius, a squared distance of 25 passes and 36 does not. Written as a
        // negation, it also rejects a distance that is not a number.
        if (!(distanceSq < kOfferRadius * kOfferRadius && distanceSq < size * size))
            continue;
        inStartZone = 1;
        bool stop = false;
        Offer(row, race, *hud, stop);
        if (stop)
            return;
    }
}

void InitResultBlock(RaceResultBlock& block)
{
    block = RaceResultBlock();
}

void SetOptionLevel(RaceResultBlock& block, int32_t level)
{
    // Clamped before the narrowing cast: -1 becomes 0 instead of wrapping to 255, and 9 becomes 5.
    block.optionLevel = static_cast<uint8_t>(std::clamp(level, 0, 5));
}
