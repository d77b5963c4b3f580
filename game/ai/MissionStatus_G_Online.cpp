/*
 * Takes an online race from its replicated OnlineRaceObject to the moment the player stands on the
 * grid. CheckOnlineRace vets the received values, and StartOnlineRace copies them into the mission
 * state and keeps the object's net id in raceObject. The later steps find the object again through
 * OnlineRace() by that id, so they depend on StartOnlineRace having stored it. BeginOnlineRace
 * then hands start, finish and stamp to BeginRace, OnlineTeleport waits behind a black screen for
 * the shared start time, and PlaceOnOnlineGrid moves the player to the grid slot.
 */
#include "game/ai/IAManipulator_G.h"
#include "game/ai/MissionStatus_G.h"
#include "game/ai/RaceStatusHost.h"
#include "game/gps/OnlineRaceObject.h"
#include "engine/kernel/Log_Z.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>
#include <cstdio>

namespace {

// A replicated byte holds 0 to 255; the count of points comes in one.
constexpr int32_t kMostByte = 255;
// The online start waits this long for the synchronised start at most.
constexpr float kMostTeleportSeconds = 25.0f;
// Earlier than this before the start (ms) the level's fade is held a little longer.
constexpr int64_t kFadeHoldMilliseconds = 500;
constexpr float kFadeHoldSeconds = 0.25f;
// The screen comes back from black this fast once the race begins.
constexpr float kStartFadeSeconds = 0.2f;

bool Finite(const Vec2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

// Refuses only values that are present and bad. A read that returns false is passed over, so an
// incomplete object can pass, and callers must still test their own reads. The text in why is set
// only when the result is false.
bool MissionStatus_G::CheckOnlineRace(const OnlineRaceObject& race, const char*& why)
{
    Vec2f point;
    if (race.StartPoint(point) && !Finite(point)) {
        why = "start point not finite";
        return false;
    }
    int32_t count = 0;
    if (race.CheckpointCount(count)) {
        // At least one point is required because the last point serves as the finish: later code
        // reads index count - 1.
        if (count < 1 || count > kMostByte) {
            why = "checkpoint count out of range";
            return false;
        }
        for (int32_t i = 0; i < count; ++i) {
            if (race.CheckpointPoint(i, point) && !Finite(point)) {
                why = "checkpoint point not finite";
                return false;
            }
        }
    }
    for (int32_t b = 0; b < OnlineRaceObject::kByteCount; ++b) {
        int32_t value = 0;
        if (race.ReadByte(static_cast<OnlineRaceObject::Byte>(b), value) && (value < 0 || value > kMostByte)) {
            why = "a byte member out of range";
            return false;
        }
    }
    return true;
}

// The reads that can refuse the race all come before the first change of state, so a false return
// leaves a running race as it was. The optional bytes are read later and may be absent.
bool MissionStatus_G::StartOnlineRace(const OnlineRaceObject& race)
{
    const char* why = "";
    if (!CheckOnlineRace(race, why)) {
        LogF(kLogChannel, 0, ">? online race object %u: %s; no race started", race.NetId(), why);
        return false;
    }
    uint64_t stamp = 0;
    int32_t count = 0;
    // The stamp is only tested for presence here; BeginOnlineRace reads it again. The count has
    // passed CheckOnlineRace, so it lies in 1 to 255 and can size the vector.
    if (!race.StartStamp(stamp) || !race.CheckpointCount(count))
        return false;
    std::vector<Vec2f> points(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        if (!race.CheckpointPoint(i, points[static_cast<size_t>(i)]))
            return false;
    // Only an offline race is quit here. When online is already set, the fields below are simply
    // overwritten.
    if (IsRunning() && online == 0)
        QuitMission(false);
    const auto* ai = dynamic_cast<const IAManipulator_G*>(drivers.Get());
    GenWorldTerrain_Z* world = ai != nullptr ? ai->context.World().world : nullptr;
    scenario = 1;
    timeLeft = timeLimit = 0.0f;
    raceObject = race.NetId();
    racerKind = 1;
    checkpoints.Clear();
    checkpointExtra.Clear();
    int32_t byte = 0;
    // Must come before the point loop, which picks each point's kind by scenario. Without this
    // byte the 1 set above stands.
    if (race.ReadByte(OnlineRaceObject::kScenario, byte))
        scenario = byte;
    if (race.ReadByte(OnlineRaceObject::kRaceMode, byte))
        raceMode = byte;
    Vec3f finish;
    for (int32_t i = 0; i < count; ++i) {
        // The replicated points are flat: their second component is the world's z. The height
        // comes from the terrain, or is 0 without a generated world.
        Vec3f at{points[static_cast<size_t>(i)].x, 0.0f, points[static_cast<size_t>(i)].y};
        at.y = world != nullptr ? world->GetBaseFractal(at) : 0.0f;
        // Each point gets a kind, the finish too, so this list is one longer than checkpoints: 4
        // points give 4 kinds, 3 checkpoints and the finish.
        checkpointExtra.Add(IsBajaScenario(scenario) ? 2 : 1);
        if (i + 1 == count)
            finish = at;
        else
            checkpoints.Add(at);
    }
    lapCount = race.ReadByte(OnlineRaceObject::kLaps, byte) ? byte : 0;
    // Both start at -1, which ApplyOnlineWeather takes as no value: if either is negative it
    // leaves the weather alone.
    int32_t hour = -1;
    int32_t weatherCode = -1;
    race.ReadByte(OnlineRaceObject::kHour, hour);
    race.ReadByte(OnlineRaceObject::kWeather, weatherCode);
    ApplyOnlineWeather(hour, weatherCode, Weather());
    // Without a host the racer's last known position is used.
    Vec3f position = ownRacer.position;
    Quat rotation;
    Vec3f velocity;
    if (host != nullptr)
        host->PlayerPose(position, rotation, velocity);
    static const RaceContext kNoContext;
    ownRacer.SetOnlineCourse(position, finish, ai != nullptr ? ai->context : kNoContext);
    racers.racers.Clear();
    racers.racers.Add(&ownRacer);
    // While this is set, UpdateRaceWeather returns at once, so the weather applied above is not
    // blended along the course.
    online = 1;
    SetState(kPrepare);
    checkpointBonuses.clear();
    if (host != nullptr) {
        host->ResetPilotAndRepair();
        // The names of players who left the lobby mean nothing in the race; the lists are reused.
        host->ClearDepartureNotices(false);
    }
    return true;
}

// Makes currentRace point at an entry of the host's race list, adding one if needed. With 40 races
// and a replicated index of 57, the new race is appended as entry 40 and currentRace becomes 40.
bool MissionStatus_G::SyncOnlineRaceIndex(const OnlineRaceObject& race)
{
    int32_t index = 0;
    if (!race.ReadByte(OnlineRaceObject::kRaceIndex, index))
        return false;
    currentRace = index;
    std::vector<MissionInfo>* list = host != nullptr ? host->RaceList() : nullptr;
    if (list != nullptr && index >= 0 && static_cast<size_t>(index) < list->size())
        return true;
    const char* why = "";
    if (list == nullptr || !race.DescriptionComplete() || !CheckOnlineRace(race, why))
        return false;
    // A race the level does not have: the race object's description makes a new one.
    MissionInfo made;
    int32_t count = 0;
    // The new race is filled completely before it is added, so a point that can't be read leaves
    // the list unchanged.
    if (!GetMissionObjectPoint(race, made.startPosition) || !race.CheckpointCount(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        Vec3f at;
        if (!GetMissionObjectPointArray(race, i, at))
            return false;
        if (i + 1 == count)
            made.endPosition = at;
        else
            made.checkpoints.Add(at);
    }
    // Growing the vector may move its elements: a pointer or reference to a MissionInfo taken from
    // the list earlier must not be used after this.
    list->push_back(std::move(made));
    currentRace = static_cast<int32_t>(list->size()) - 1;
    host->SetOnlineRaceAdded(true);
    return true;
}

// Looked up anew on each call rather than kept as a pointer. The result can be null, so callers
// test it.
const OnlineRaceObject* MissionStatus_G::OnlineRace() const
{
    return host != nullptr ? host->OnlineRace(raceObject) : nullptr;
}

// Does nothing until start, finish, stamp and count can all be read. The race length is the
// straight ground distance from start to finish: 300 m by 400 m gives 500.
void MissionStatus_G::BeginOnlineRace()
{
    const OnlineRaceObject* race = OnlineRace();
    Vec3f start;
    Vec3f finish;
    uint64_t stamp = 0;
    int32_t count = 0;
    if (race == nullptr || !GetMissionObjectPoint(*race, start) || !race->StartStamp(stamp)
        || !race->CheckpointCount(count) || count < 1 || !GetMissionObjectPointArray(*race, count - 1, finish))
        return;
    BeginRace(finish, start, true, std::hypot(finish.x - start.x, finish.z - start.z), stamp);
}

void MissionStatus_G::OnlineTeleport()
{
    if (host == nullptr)
        return;
    host->SetOnlineReady();
    // Tested before the race object is looked up, so a missing object can't keep the player
    // waiting past the limit.
    if (timeInState > kMostTeleportSeconds) {
        SetState(kIntro);
        host->FadeFromBlack(kStartFadeSeconds);
        return;
    }
    const OnlineRaceObject* race = OnlineRace();
    if (race == nullptr)
        return;
    uint64_t stamp = 0;
    // Read again on each call, so a start time changed on the race object is followed while
    // waiting.
    if (race->StartStamp(stamp) && stamp != raceStart)
        raceStart = stamp;
    host->HoldStartBlack();
    // Subtracted as signed numbers, because an unsigned difference would wrap to a huge value once
    // the start has passed. With the start at 10000, a clock of 9400 gives 600 and extends the
    // fade, 9600 gives 400 and just waits, and 10001 gives -1 and goes on to the intro.
    const auto early = static_cast<int64_t>(raceStart) - static_cast<int64_t>(host->ClockMilliseconds());
    if (early > kFadeHoldMilliseconds)
        host->ExtendLevelFade(kFadeHoldSeconds);
    if (early < 0) {
        SetState(kIntro);
        host->FadeFromBlack(kStartFadeSeconds);
    }
}

bool MissionStatus_G::GetOnlineGridPlace(Vec3f& position, Quat& rotation) const
{
    const OnlineRaceObject* race = OnlineRace();
    const auto* ai = dynamic_cast<const IAManipulator_G*>(drivers.Get());
    int32_t size = 0;
    int32_t slot = 0;
    MissionInfo course;
    Vec3f first;
    if (race == nullptr || ai == nullptr || host == nullptr || !host->OnlineGridSlot(size, slot)
        || !GetMissionObjectPoint(*race, course.startPosition))
        return false;
    // The start rotation is not replicated: the grid faces the first point.
    if (GetMissionObjectPointArray(*race, 0, first)) {
        // Yaw is measured from +z towards +x: a first point straight along +z gives 0, one
        // straight along +x gives about 1.571.
        const float yaw = std::atan2(first.x - course.startPosition.x, first.z - course.startPosition.z);
        course.startRotation.rotation = {0.0f, yaw, 0.0f};
    }
    const std::vector<AIStartSlot> grid = ai->BuildStartGrid(course, size);
    // The slot is checked against the grid actually built, which need not have the size asked for.
    // The output arguments are written only after this test.
    if (slot < 0 || slot >= static_cast<int32_t>(grid.size()))
        return false;
    position = grid[static_cast<size_t>(slot)].position;
    rotation = grid[static_cast<size_t>(slot)].orientation;
    return true;
}

void MissionStatus_G::PlaceOnOnlineGrid()
{
    Vec3f position;
    Quat rotation;
    if (host == nullptr || !GetOnlineGridPlace(position, rotation))
        return;
    const Vec3f v = Quat::RotateVector(rotation, {0.0f, 0.0f, 1.0f});
    // The TLP line takes another angle than the yaw above: facing +x gives 0 and facing +z gives
    // about -1.571.
    const float heading = std::atan2(-v.z, v.x);
    // A value from the network that is not finite would put the player nowhere.
    if (!std::isfinite(position.x) || !std::isfinite(position.z) || !std::isfinite(heading))
        return;
    host->ClosePauseMenu();
    char line[96];
    std::snprintf(line, sizeof(line), "TLP %f %f %f", static_cast<double>(position.x), static_cast<double>(position.z),
                  static_cast<double>(heading));
    host->ExecLine(line);
    if (const MissionInfo* mission = GetCurrentMission())
        host->EvaluateConditions(1, mission->name);
}
