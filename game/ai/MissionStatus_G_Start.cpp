/*
 * Sets up a race from a MissionInfo and carries its weather from start to finish. StartRace copies
 * the mission into the status fields, applies weather and time, creates the drivers and their
 * gates, then calls BeginRace, which resets the counters of the run and enters the first state.
 * Online races share BeginRace and use ApplyOnlineWeather for their weather. The link between
 * start and run is weatherBlocks: the Apply methods fill a start and an end value per quantity,
 * and UpdateRaceWeather blends between them as the player moves along an offline race.
 */
#include "game/ai/MissionStatus_G.h"

#include "game/ai/IAManipulator_G.h"
#include "game/ai/RaceStatusHost.h"
#include "game/weather/WeatherManager_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Bits of a mission's weatherScenario word. Between them lie two-bit table indices: bits 2-3 and
// 4-5 choose the start and end time, bits 12-13 and 14-15 the start and end fog.
constexpr uint32_t kTornadoBit = 0x1;
constexpr uint32_t kTimeBit = 0x2;
constexpr uint32_t kRainStartBit = 0x80;
constexpr uint32_t kRainEndBit = 0x100;
constexpr uint32_t kCloudStartBit = 0x200;
constexpr uint32_t kCloudEndBit = 0x400;
constexpr uint32_t kRaceWeatherBit = 0x800;
constexpr uint32_t kFogBit = 0x10000;
/// Gate radii of the start (metres): Baja races pass narrower gates.
constexpr float kBajaGateRadius = 15.0f;
constexpr float kGateRadius = 25.0f;
// The start's surroundings are built for a camera this high over the back of the grid.
constexpr float kSettleEyeHeight = 6.0f;

// Ignores height and returns the square, so limits compared with it must be squared too.
float StartGroundDistanceSq(const Vec3f& a, const Vec3f& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

/// Fills a block from an explicit option, else from the word's start and end values.
void TakeStartOption(MissionStatus_G::WeatherBlock& block, const RaceStartOption& option)
{
    // The option's own on flag is not looked at here; callers test it first.
    block.enabled = 1;
    block.start = option.from;
    block.end = option.to;
}

} // namespace

// Refuses while a race is running. The order of the steps matters: the racer list must be complete
// before gates are built, and BeginRace resets fields that are set again after it.
bool MissionStatus_G::StartRace(int32_t raceIndex, uint64_t startMilliseconds, int32_t extraArg)
{
    if (IsRunning())
        return false;
    if (host != nullptr)
        host->LeaveFreeRideSession();
    std::vector<MissionInfo>* list = host != nullptr ? host->RaceList() : nullptr;
    // An index outside the list starts nothing: the console passes whatever number it was given.
    if (list == nullptr || raceIndex < 0 || static_cast<size_t>(raceIndex) >= list->size())
        return false;
    currentRace = raceIndex;
    // The hub that lists the race decides how a win counts and which end screen shows.
    hubKind = std::clamp(host->RaceHubKind(raceIndex), static_cast<int32_t>(kTutorialHub),
                         static_cast<int32_t>(kNoHub));
    // A reference into the host's list, used to the end of this method, so nothing called from
    // here may grow or reorder that list.
    const MissionInfo& mission = (*list)[static_cast<size_t>(raceIndex)];
    // The race start lies ten seconds after the given time: 5000 becomes 15000.
    const uint64_t stamp = startMilliseconds + 10000;
    checkpoints.Clear();
    for (const Vec3f& point : mission.checkpoints)
        checkpoints.Add(point);
    checkpointExtra.Clear();
    for (int32_t kind : mission.checkpointKinds)
        checkpointExtra.Add(kind);
    timeLeft = timeLimit = mission.timer;
    // A kept bonus other than zero takes the place of the mission's normal one.
    checkpointBonus = mission.keptCheckTimeBonus != 0.0f ? mission.keptCheckTimeBonus : mission.checkTimeBonus;
    scenario = mission.raceScenario;
    raceMode = mission.raceMode;
    lastOption = extraArg;
    racerKind = IsBajaScenario(scenario) ? 2 : 1;
    // Weather goes before time of day, because it calls ClearOverrides on the manager and the time
    // is forced as an override.
    ApplyWeatherOptions(mission, Weather());
    ApplyTimeOfDayOption(mission, Weather());
    lapCount = mission.hasLaps != 0 ? mission.lapCount : 0;
    // The length is bounded by the array, so a name that fills it without a closing zero is still
    // read correctly.
    missionName.assign(mission.name, strnlen(mission.name, sizeof(mission.name)));

    Vec3f playerPosition;
    Quat playerRotation;
    Vec3f playerVelocity;
    host->PlayerPose(playerPosition, playerRotation, playerVelocity);
    auto* ai = dynamic_cast<IAManipulator_G*>(drivers.Get());
    SettleWorldAtStart(mission);
    racers.racers.Clear();
    // The player is entered before PlaceDrivers hands the same list to CreateDrivers, and so comes
    // first in it.
    racers.racers.Add(&ownRacer);
    static const RaceContext kNoContext;
    ownRacer.SetCourse(playerPosition, mission, nullptr, RacerProgress::kPlayer, ai != nullptr ? ai->context : kNoContext);
    online = 0;
    PlaceDrivers(mission);
    host->StopPlayerSounds();
    FillGateSettings(scenario);
    // Runs after PlaceDrivers so that racers added to the list there get their gates as well. The
    // clamp keeps the kind within the three settings that FillGateSettings writes.
    for (RacerProgress* racer : racers.racers) {
        const GateSetting& setting = gateSettings[std::clamp(racer->kind, 0, 2)];
        racer->crossingMode = setting.crossingMode;
        racer->crossingRadius = setting.radius;
        if (setting.crossingMode == 1)
            racer->BuildGates(setting.radius, mission);
    }
    if (ai != nullptr && ai->autopilotActive != 0) {
        // The autopilot drives for player 0: its own progress crosses the gates as the player's does.
        RacerProgress& own = ai->autopilot.progress;
        const GateSetting& setting = gateSettings[RacerProgress::kPlayer];
        own.crossingMode = setting.crossingMode;
        own.crossingRadius = setting.radius;
        if (setting.crossingMode == 1)
            own.BuildGates(setting.radius, mission);
    }
    RevealRaceArea(mission.startPosition, mission.endPosition, mission.checkpoints);
    const bool begun = BeginRace(mission.endPosition, mission.startPosition, false, mission.length, stamp);
    ownRacer.AttachToChain(1, mission);
    if (scenario == IAManipulator_G::kSimpleScenario)
        CountStartCheckpoints();
    if (ai != nullptr)
        ai->AttachDrivers(mission);
    checkpointBonuses.assign(mission.checkpointTimeBonuses.begin(), mission.checkpointTimeBonuses.end());
    // Must follow BeginRace, which sets the clock to 0.
    raceTime = kStartClock;
    host->ResetPilotAndRepair();
    ++startCount;
    return begun;
}

void MissionStatus_G::CountStartCheckpoints()
{
    // A helicopter race may put checkpoints at its start: the player has passed those.
    constexpr float kStartReachSq = 25.0f;
    constexpr float kStartStep = 0.6f;
    // The last checkpoint is left out, so the start alone can't pass them all: with a total of 4,
    // indices 0 to 2 are tried.
    for (int32_t i = 0; i < ownRacer.checkpointTotal - 1; ++i) {
        Vec3f checkpoint;
        ownRacer.GetCheckpoint(i, checkpoint);
        // The limit is 5 m on the ground, squared. A checkpoint 3 m and 4 m away along the two
        // axes gives exactly 25 and is not counted.
        if (StartGroundDistanceSq(checkpoint, ownRacer.position) >= kStartReachSq)
            continue;
        // The flags are set again for each near checkpoint and followed by one update, so two near
        // checkpoints take two updates.
        ownRacer.forcedPassage = ownRacer.forcedCompanion = 1;
        ownRacer.Update(kStartStep, false);
    }
}

void MissionStatus_G::SettleWorldAtStart(const MissionInfo& mission)
{
    if (host == nullptr)
        return;
    // From above the back of the grid (two cars a row, 10 m apart), where player 0 starts,
    // looking at the start line.
    const Vec3f back = Quat::RotateVector(GetStartRotation(mission), {0.0f, 0.0f, -1.0f});
    // Two cars share a row and the division drops the remainder: 5 AI drivers give 5 / 2 + 1 = 3
    // rows, so the eye stands 30 m behind the start. A negative count is taken as 0.
    const float reach = IAManipulator_G::kRowSpacing * float(std::max(mission.aiCount, 0) / 2 + 1);
    const Vec3f eye = mission.startPosition + Vec3f(back.x, 0.0f, back.z) * reach + Vec3f(0.0f, kSettleEyeHeight, 0.0f);
    host->SettleWorldAround(mission.startPosition, eye);
}

void MissionStatus_G::PlaceDrivers(const MissionInfo& mission)
{
    auto* ai = dynamic_cast<IAManipulator_G*>(drivers.Get());
    if (ai != nullptr) {
        // Place and rotation are kept as the return point as well as given to the drivers, so they
        // are set even when the mission has no AI drivers.
        returnPosition = mission.startPosition;
        if (GenWorldTerrain_Z* world = ai->context.World().world)
            returnPosition.y = world->GetAltitude(returnPosition);
        returnRotation = GetStartRotation(mission);
        if (mission.aiCount != 0)
            ai->CreateDrivers(mission.aiCount, returnPosition, mission, racers, returnRotation);
    }
    // All three begin at the number of AI drivers, without the player: 5 drivers give 5.
    racerCount = rank = previousRank = mission.aiCount;
    RankRacers(racers);
}

// The table is indexed by racer kind. Kinds 0 and 1 follow the scenario, 15 m in a Baja race and
// 25 m otherwise, while kind 2 keeps 25 m. Mode 1 is what makes StartRace build gates.
void MissionStatus_G::FillGateSettings(int32_t raceScenario)
{
    const float radius = IsBajaScenario(raceScenario) ? kBajaGateRadius : kGateRadius;
    gateSettings[0] = {1, radius};
    gateSettings[1] = {1, radius};
    gateSettings[2] = {1, kGateRadius};
}

// Common entry for offline and online races. A false return comes before any field is touched, and
// happens only when a running race has its restart locked.
bool MissionStatus_G::BeginRace(const Vec3f& finish, const Vec3f& start, bool onlineRace, float length,
                                uint64_t startMilliseconds)
{
    if (IsRunning() && restartLock != 0)
        return false;
    vehicleRecovered = 0;
    gpsHiddenRun = 1;
    online = onlineRace ? 1 : 0;
    // An online start ends a pending invited join: quitting this race may go back to free ride.
    if (onlineRace && host != nullptr)
        host->ClearInviteJoin();
    // An online race first goes through the teleport state to wait for the shared start; an
    // offline one goes straight to the start wait.
    SetState(onlineRace ? kTeleport : kStartWait);
    startPoint = start;
    endPoint = finish;
    averageSpeed = 0.1f;
    distanceDriven = 1.0f;
    raceStart = startMilliseconds;
    distanceToEnd = length;
    timeToEnd = 0.0f;
    // The lock checked at the top is lifted here, so the new race can be begun again until
    // something sets it.
    restartLock = 0;
    raceTime = 0.0f;
    catchCount = -1;
    catchTarget = 0;
    conditions = 0;
    running = 1;
    const auto* ai = dynamic_cast<const IAManipulator_G*>(drivers.Get());
    const RaceWorld world = ai != nullptr ? ai->context.World() : RaceWorld();
    if (world.world != nullptr) {
        // Only the heights are replaced; without a world the caller's heights stay.
        // UpdateRaceWeather measures between these two points on the ground, so it doesn't depend
        // on them.
        startPoint.y = world.world->GetAltitude(startPoint);
        endPoint.y = world.world->GetBaseFractal(endPoint);
    }
    if (host != nullptr) {
        host->QueueLine("toff");
        host->ResetPlayerCountdown();
    }
    TakePlayerPosition(positionAtBegin);
    const MissionInfo* mission = GetCurrentMission();
    if (mission != nullptr)
        MarkRaceRoads(*mission);
    if (host != nullptr && mission != nullptr) {
        host->EvaluateConditions(6, mission->name);
        // Material names hold no spaces or dashes.
        std::string vignette = "VIGNETTAGE_" + missionName;
        // A mission named "Dry Lake-2" gives VIGNETTAGE_Dry_Lake_2.
        std::replace(vignette.begin(), vignette.end(), ' ', '_');
        std::replace(vignette.begin(), vignette.end(), '-', '_');
        host->SetVignette(vignette.c_str());
    }
    knockedOut = 0;
    SetupEndConditions();
    levelAtStart = host != nullptr ? host->CurrentLevelNumber() : 0;
    return true;
}

// Marks the roads at the start, each checkpoint and the finish as one-way, in the direction their
// gate faces. Without a road store it does nothing.
void MissionStatus_G::MarkRaceRoads(const MissionInfo& mission)
{
    const auto* ai = dynamic_cast<const IAManipulator_G*>(drivers.Get());
    const RaceWorld world = ai != nullptr ? ai->context.World() : RaceWorld();
    // The road store exists only beside a generated world.
    if (world.roads == nullptr)
        return;
    // The race context reads the roads; the race start is the one writer of their direction marks.
    auto& roads = const_cast<StockRoads&>(*world.roads);
    // The gate's rotation turns +z into its facing, and only the x and z parts go to the road
    // store.
    const auto mark = [&roads](const Vec3f& at, const RaceOrientation& gate) {
        const Vec3f facing = Quat::RotateVector(Quat::FromRotationVector(gate.rotation), Vec3f{0.0f, 0.0f, 1.0f});
        roads.SetOneWay(Vec2f{at.x, at.z}, Vec2f{facing.x, facing.z});
    };
    mark(mission.startPosition, mission.startRotation);
    // There may be fewer orientations than checkpoints; the rest use a default one.
    for (uint32_t i = 0; i < mission.checkpoints.GetCount(); ++i)
        mark(mission.checkpoints[i], i < mission.orientations.GetCount() ? mission.orientations[i] : RaceOrientation());
    mark(mission.endPosition, mission.endRotation);
    // Done after the last mark, since costs cached earlier would not reflect the new directions.
    if (world.graph != nullptr)
        world.graph->ResetCostCache();
}

// Reveals one circle around the box that holds start, finish and all checkpoints. Its radius is
// half the box's diagonal plus 1000 m: a box of 3000 by 4000 m gives 2500 + 1000 = 3500. The
// result is false without a host.
bool MissionStatus_G::RevealRaceArea(const Vec3f& start, const Vec3f& finish, const DynArray_Z<Vec3f, 32>& points)
{
    // The limits start inverted, so the first point sets all four. This holds for coordinates
    // within 70000 m of the origin.
    float minX = 70000.0f, minZ = 70000.0f, maxX = -70000.0f, maxZ = -70000.0f;
    const auto grow = [&](const Vec3f& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    };
    grow(start);
    grow(finish);
    for (const Vec3f& p : points)
        grow(p);
    const float radius = 0.5f * std::hypot(maxX - minX, maxZ - minZ) + 1000.0f;
    return host != nullptr && host->RevealCircle(0.5f * (minX + maxX), 0.5f * (minZ + maxZ), radius);
}

// Fills one block per quantity and forces its start value on the manager. An explicit mission
// option wins over the bits of the word. A quantity that is not used gets enabled = 0, which makes
// UpdateRaceWeather leave it alone.
void MissionStatus_G::ApplyWeatherOptions(const MissionInfo& mission, WeatherManager_G* manager)
{
    todProgress = 0.0f;
    // Stored before the early return, so the word is known even when there is no manager to apply
    // it to.
    startOptions = static_cast<uint32_t>(mission.weatherScenario);
    if (manager == nullptr || host == nullptr || host->RaceList() == nullptr)
        return;
    manager->ClearOverrides();
    const uint32_t word = startOptions;
    const bool raceWeather = (word & kRaceWeatherBit) != 0;
    WeatherBlock& wind = weatherBlocks[kWind];
    if (raceWeather || mission.wind.on != 0) {
        // Race weather without a wind option of its own means calm from start to finish.
        wind = {1, 0.0f, 0.0f};
        if (mission.wind.on != 0)
            TakeStartOption(wind, mission.wind);
        manager->ForceValue(WeatherManager_G::kForceWind, wind.start);
    } else {
        wind.enabled = 0;
    }
    WeatherBlock& rain = weatherBlocks[kRain];
    if (raceWeather || mission.rain.on != 0) {
        rain.enabled = 1;
        float value = 0.0f;
        if (mission.rain.on != 0) {
            TakeStartOption(rain, mission.rain);
            value = rain.start;
        } else if ((word & (kRainStartBit | kRainEndBit)) != 0) {
            // With only the rain start bit set, rain runs from 1 at the start to 0 at the finish;
            // with both bits it stays at 1.
            rain.start = (word & kRainStartBit) != 0 ? 1.0f : 0.0f;
            rain.end = (word & kRainEndBit) != 0 ? 1.0f : 0.0f;
            value = rain.start;
        } else {
            // Both ends get the same amount, so the blend along the race gives a constant value.
            rain.start = rain.end = manager->GetRainAmount();
        }
        manager->ForceValue(WeatherManager_G::kForceRain, value);
    } else {
        rain.enabled = 0;
    }
    WeatherBlock& snow = weatherBlocks[kSnow];
    if (raceWeather || mission.snow.on != 0) {
        snow = {1, 0.0f, 0.0f};
        if (mission.snow.on != 0) {
            TakeStartOption(snow, mission.snow);
            manager->ForceValue(WeatherManager_G::kForceSnow, snow.start);
        } else {
            // On without a value of its own: the weather keeps the snow it was forced to before.
            manager->overrides[WeatherManager_G::kForceSnow] = 1;
        }
    } else {
        snow.enabled = 0;
    }
    // Enabled for each mission, with or without an option, and never forced on the manager here.
    weatherBlocks[kEighth].enabled = 1;
    if (mission.eighthOption.on != 0)
        TakeStartOption(weatherBlocks[kEighth], mission.eighthOption);
    WeatherBlock& sand = weatherBlocks[kSand];
    // Sand has no bit in the word and doesn't follow the race weather bit: only the mission's own
    // option turns it on.
    if (mission.sand.on != 0) {
        TakeStartOption(sand, mission.sand);
        manager->ForceValue(WeatherManager_G::kForceSand, sand.start);
    } else {
        sand.enabled = 0;
    }
    WeatherBlock& cloud = weatherBlocks[kCloud];
    if (raceWeather || mission.cloud.on != 0) {
        cloud.enabled = 1;
        float value = 0.0f;
        if (mission.cloud.on != 0) {
            TakeStartOption(cloud, mission.cloud);
            value = cloud.start;
        } else if ((word & (kCloudStartBit | kCloudEndBit)) != 0) {
            // Same scheme as for rain: only the cloud end bit gives a sky that goes from 0 at the
            // start to 1 at the finish.
            cloud.start = (word & kCloudStartBit) != 0 ? 1.0f : 0.0f;
            cloud.end = (word & kCloudEndBit) != 0 ? 1.0f : 0.0f;
            value = cloud.start;
        } else {
            cloud.start = cloud.end = manager->GetCloudAmount();
        }
        manager->ForceValue(WeatherManager_G::kForceCloud, value);
    } else {
        cloud.enabled = 0;
    }
    WeatherBlock& fog = weatherBlocks[kFog];
    // Fog has its own bit and doesn't need the race weather bit.
    if ((word & kFogBit) != 0 || mission.fog.on != 0) {
        fog.enabled = 1;
        if (mission.fog.on != 0) {
            TakeStartOption(fog, mission.fog);
        } else {
            // The mask keeps each index in 0 to 3 and cuts off the higher bits. The word 0x16000
            // has the fog bit set and picks entry 2 for the start and entry 1 for the end.
            fog.start = kStartOptionFogs[(word >> 12) & 3];
            fog.end = kStartOptionFogs[(word >> 14) & 3];
        }
        manager->ForceValue(WeatherManager_G::kForceFog, fog.start);
    } else {
        fog.enabled = 0;
    }
    if ((word & kTornadoBit) != 0 || mission.tornado != 0) {
        manager->overrides[WeatherManager_G::kForceTornadoes] = 1;
        Vec3f d{mission.endPosition.x - mission.startPosition.x, 0.0f, mission.endPosition.z - mission.startPosition.z};
        // When start and finish share the same ground point there is no direction to normalise, so
        // +z stands in.
        if (!d.NormalizeXZ())
            d = Vec3f{0.0f, 0.0f, 1.0f};
        // A quarter turn of the course direction on the ground: (0, 0, 1) becomes (1, 0, 0). It is
        // flipped when the start's own right-hand axis points against the course.
        Vec3f side{d.z, 0.0f, -d.x};
        const Quat rotation = Quat::FromRotationVector(mission.startRotation.rotation);
        if (Vec3f::Dot(Quat::RotateVector(rotation, Vec3f{1.0f, 0.0f, 0.0f}), d) < 0.0f)
            side = side * -1.0f;
        const Vec3f forward = Quat::RotateVector(rotation, Vec3f{0.0f, 0.0f, 1.0f});
        TornadoRoute route;
        // The tornado's route runs beside the course, from 300 m ahead of the start to 300 m
        // beyond the finish, 100 m to one side. For an unrotated start at the origin and a finish
        // at z = 2000, it goes from (100, 0, 300) to (100, 0, 2300).
        route.start = mission.startPosition + forward * 300.0f + side * 100.0f;
        route.second = mission.endPosition + d * 300.0f + side * 100.0f;
        route.used = 1;
        manager->forcedRoutes.Add(route);
    }
}

void MissionStatus_G::ApplyTimeOfDayOption(const MissionInfo& mission, WeatherManager_G* manager)
{
    // Set here again because ApplyOnlineWeather can call this method without ApplyWeatherOptions.
    startOptions = static_cast<uint32_t>(mission.weatherScenario);
    if (manager == nullptr || host == nullptr || host->RaceList() == nullptr)
        return;
    // The old override is dropped first, so a race without a time of its own does not keep the one
    // forced before.
    manager->overrides[WeatherManager_G::kForceTime] = 0;
    WeatherBlock& time = weatherBlocks[kTimeOfDay];
    if ((startOptions & kTimeBit) == 0 && mission.timeOfDay.on == 0) {
        time.enabled = 0;
        return;
    }
    time.enabled = 1;
    if (mission.timeOfDay.on != 0) {
        TakeStartOption(time, mission.timeOfDay);
    } else {
        // The word 0x26 has the time bit set and picks entry 1 for the start and entry 2 for the
        // end.
        time.start = kStartOptionTimes[(startOptions >> 2) & 3];
        time.end = kStartOptionTimes[(startOptions >> 4) & 3];
    }
    manager->ForceValue(WeatherManager_G::kForceTime, time.start);
}

// Weather codes 0 to 9 choose a preset and hours 0 to 23 a fixed time. Higher values of either
// fall back on the current mission's own options, each independently of the other. A negative
// value in either one leaves everything unchanged.
void MissionStatus_G::ApplyOnlineWeather(int32_t hour, int32_t weatherCode, WeatherManager_G* manager)
{
    // Wind, rain, snow, cloud and fog of the ten presets; start and end are equal.
    static constexpr float kPresets[10][5] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.3f, 0.0f},  {0.0f, 0.0f, 0.0f, 0.7f, 0.0f},
        {0.0f, 0.2f, 0.0f, 0.5f, 0.1f}, {0.0f, 0.5f, 0.0f, 0.8f, 0.4f},  {0.0f, 1.0f, 0.0f, 0.9f, 0.7f},
        {0.8f, 0.05f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.2f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.7f, 0.0f},
        {0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
    };
    if (hour < 0 || weatherCode < 0 || manager == nullptr)
        return;
    const MissionInfo* mission = GetCurrentMission();
    if (weatherCode <= 9) {
        const float* preset = kPresets[weatherCode];
        // The order must match the columns of kPresets. Code 3 thus gives rain 0.2, cloud 0.5 and
        // fog 0.1, with no wind or snow.
        const struct {
            WeatherQuantity quantity;
            WeatherManager_G::Override which;
        } blocks[] = {{kWind, WeatherManager_G::kForceWind},
                      {kRain, WeatherManager_G::kForceRain},
                      {kSnow, WeatherManager_G::kForceSnow},
                      {kCloud, WeatherManager_G::kForceCloud},
                      {kFog, WeatherManager_G::kForceFog}};
        for (int32_t i = 0; i < 5; ++i) {
            weatherBlocks[blocks[i].quantity] = {1, preset[i], preset[i]};
            manager->ForceValue(blocks[i].which, preset[i]);
        }
        weatherBlocks[kEighth].enabled = 1;
    } else if (mission != nullptr) {
        // This clears the manager's overrides, so the time of day has to be applied after it.
        ApplyWeatherOptions(*mission, manager);
    }
    if (hour <= 23) {
        // Time is a fraction of the day: hour 6 gives 0.25, hour 18 gives 0.75.
        const float day = static_cast<float>(hour) / 24.0f;
        weatherBlocks[kTimeOfDay] = {1, day, day};
        manager->ForceValue(WeatherManager_G::kForceTime, day);
    } else if (mission != nullptr) {
        ApplyTimeOfDayOption(*mission, manager);
    }
}

// Snow is not among the blended quantities: it stays as it was forced at the start. Online races
// are left out, so their weather remains as applied.
void MissionStatus_G::UpdateRaceWeather(WeatherManager_G* manager, const Vec3f& playerPosition)
{
    if (online != 0 || manager == nullptr)
        return;
    const float whole = StartGroundDistanceSq(startPoint, endPoint);
    // Progress is the squared distance ratio, as the weather has always moved along a race.
    const float e = whole == 0.0f ? 0.0f : std::min(1.0f, StartGroundDistanceSq(startPoint, playerPosition) / whole);
    const float f = 1.0f - e;
    const struct {
        WeatherQuantity quantity;
        WeatherManager_G::Override which;
    } blended[] = {{kWind, WeatherManager_G::kForceWind},
                   {kRain, WeatherManager_G::kForceRain},
                   {kCloud, WeatherManager_G::kForceCloud},
                   {kSand, WeatherManager_G::kForceSand},
                   {kFog, WeatherManager_G::kForceFog}};
    for (const auto& b : blended) {
        const WeatherBlock& block = weatherBlocks[b.quantity];
        // Rain from 1 to 0 is thus 0.75 at e = 0.25. These values also move back if the player
        // returns towards the start.
        if (block.enabled != 0)
            manager->ForceValue(b.which, f * block.start + e * block.end);
    }
    const WeatherBlock& time = weatherBlocks[kTimeOfDay];
    if (time.enabled != 0) {
        // Unlike the weather, the time never runs backwards: the furthest progress is kept.
        // ApplyWeatherOptions sets it back to 0 for a new race.
        todProgress = std::max(todProgress, e);
        manager->ForceValue(WeatherManager_G::kForceTime, (1.0f - todProgress) * time.start + todProgress * time.end);
    }
}

// Appends to the text without clearing it, and returns true in each case. Time and fog bits are
// not described: a word with only the fog bit adds nothing.
bool MissionStatus_G::FormatStartOptions(uint32_t word, std::string& text)
{
    if (word == 0)
        text += "Global time & weather";
    if ((word & kTornadoBit) != 0)
        text += "Tornado ";
    if ((word & kRaceWeatherBit) == 0)
        return true;
    const bool rainStart = (word & kRainStartBit) != 0;
    const bool rainEnd = (word & kRainEndBit) != 0;
    const bool cloudStart = (word & kCloudStartBit) != 0;
    const bool cloudEnd = (word & kCloudEndBit) != 0;
    // Rain takes precedence, so cloud bits are named only when no rain bit is set. 0x880 gives
    // "rain at start", and 0x801 gives "Tornado sunny".
    if (rainStart || rainEnd)
        text += rainStart && rainEnd ? "rain" : rainStart ? "rain at start" : "rain at end";
    else if (cloudStart && cloudEnd)
        text += "cloudy";
    else if (!cloudStart && !cloudEnd)
        text += "sunny";
    else
        text += cloudStart ? "cloudy at start" : "cloudy at end";
    return true;
}
