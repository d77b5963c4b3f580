/*
 * Runs one race as a state machine, from preparation through start wait, teleport and intro to
 * racing and the won or lost result. Update is the frame entry: StepStates calls the handler of
 * the current state, a handler moves on through SetState, and EnterState does the one-time work of
 * the new state. The surrounding game is reached through host, which may be null; the code then
 * skips the call or uses stored values. The other methods mostly answer questions about the race
 * or fill the HUD slots, reading the racers list in ranking order.
 */
#include "game/ai/MissionStatus_G.h"

#include "engine/kernel/DynamicsSwitches.h"
#include "engine/scene/UpdateGroups.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/RaceStatusHost.h"
#include "game/items/ItemAgents.h"
#include "game/weather/WeatherManager_G.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Distance in the ground plane: height is left out, so a point straight above another is at
// distance 0.
float StatusGroundDistance(const Vec3f& a, const Vec3f& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Music categories of scenarios 4 and 5 (and race mode 3): none without checkpoints, else by
// whether checkpoints give time.
int32_t TimeTrialMusic(const MissionStatus_G& status)
{
    if (status.checkpoints.GetCount() == 0)
        return 1;
    // A non-empty bonus list is enough for 5, even if its entries are zero; the values are not
    // looked at.
    return status.checkpointBonus > 0.0f || !status.checkpointBonuses.empty() ? 5 : 6;
}

} // namespace

void MissionStatus_G::Init()
{
    ObjectGame_Z::Init();
    timeInState = 0.0f;
    // Assigned directly first, so the SetState call below finds no change and returns early: the
    // entry work of kIdle, such as evaluating conditions and resetting the HUD result, does not
    // run during Init.
    state = kIdle;
    SetState(kIdle);
    focusTimer = 0.0f;
    positionAtBegin = Vec3f();
    conditions = 0;
    rank = 0;
    racerCount = 0;
    racerKind = 0;
    quitFlag = 0;
    lastOption = 0;
    settleClock = 0.0f;
    for (WeatherBlock& block : weatherBlocks)
        block = WeatherBlock();
    todProgress = 0.0f;
    scenario = 1;
    // No race is selected: with a host, GetCurrentMission answers null for a negative index.
    currentRace = -1;
    levelAtStart = 0;
}

void MissionStatus_G::Reinit()
{
    checkpoints.Clear();
}

void MissionStatus_G::Update(float dt)
{
    const bool busy = host != nullptr && host->WorldStreamBusy();
    // Seconds since the world stream was last busy; one busy frame starts the count again. It is
    // updated before StepStates because StartWait reads it, and it keeps running while the game is
    // paused.
    settleClock = busy ? 0.0f : settleClock + dt;
    StepStates(dt);
    trace.Sample(*this);
    if (waitFrames >= 0) {
        // The count drops only while the run is still going on. A wait of 3 leaves 2, then 1, then
        // 0 and ends on the third update; -1 afterwards means that no wait is active. Frames are
        // counted even when the states are paused.
        const bool done = IsRaceRunDone() || --waitFrames <= 0;
        if (done)
            waitFrames = -1;
        // Other holders (cut-scene scripts) release the hold when they end: it is set again
        // every frame while the race run goes on.
        if (host != nullptr)
            host->HoldScripts(!done);
    }
}

void MissionStatus_G::WaitRaceEnd(int32_t maxFrames)
{
    // At least one frame: a negative count would read as no wait in Update, and the hold set below
    // would not be released there.
    waitFrames = std::max(maxFrames, 1);
    if (host != nullptr)
        host->HoldScripts(true);
}

bool MissionStatus_G::IsRaceRunDone() const
{
    // The run is done when the race has ended and each driver is either retired or finished. A
    // missing manipulator or a switched-off autopilot counts as ended too, whatever the state, and
    // with no manipulator there are no drivers left to wait for.
    const auto* ai = dynamic_cast<const IAManipulator_G*>(drivers.Get());
    const bool ended = state == kIdle || state == kWon || state == kLost || ai == nullptr || ai->autopilotActive == 0;
    if (!ended)
        return false;
    for (int32_t i = 0; ai != nullptr && i < ai->DriverCount(); ++i)
        if (ai->Driver(i).retired == 0 && !ai->Driver(i).progress.IsFinished())
            return false;
    return true;
}

void MissionStatus_G::StepStates(float dt)
{
    if (GetDynamicsSwitches().paused != 0)
        return;
    timeInState += dt;
    // Repeats until a handler leaves the state alone, so several changes can happen in one frame.
    // Without a host, an offline race goes from kTeleport into kIntro and runs the intro handler
    // at once. Each handler gets the full dt again, and two states that kept switching to each
    // other would never leave this loop.
    for (;;) {
        const int32_t before = state;
        RunHandler(before, dt);
        if (state == before)
            break;
    }
}

void MissionStatus_G::RunHandler(int32_t s, float dt)
{
    switch (s) {
    case kPrepare:
        Prepare();
        break;
    case kStartWait:
        // The clock is put back to kStartingClock each frame of the wait and the teleport, so no
        // race time builds up before the start.
        raceTime = kStartingClock;
        StartWait();
        break;
    case kTeleport:
        raceTime = kStartingClock;
        Teleport();
        break;
    case kIntro:
        Intro(dt);
        break;
    case kRacing:
        Racing(dt);
        break;
    case kWon:
    case kLost: {
        // Clock and ranks go on after the result, so the other racers' standings still change. The
        // position starts from the last one stored in ownRacer, which is what remains in use
        // without a host.
        UpdateFinished(dt);
        Vec3f position = ownRacer.position;
        Vec3f velocity;
        Quat rotation;
        if (host != nullptr)
            host->PlayerPose(position, rotation, velocity);
        UpdateRaceClock(dt, position, velocity);
        UpdateRanks(dt, position);
        break;
    }
    default:
        break;
    }
}

void MissionStatus_G::SetState(int32_t newState)
{
    // Sent on each call, even when the state does not change.
    if (host != nullptr)
        host->ExecLine("PrintFreeMem");
    if (newState == state)
        return;
    timeInState = 0.0f;
    const int32_t old = state;
    // The racer starts from where the start held it: the vehicle is put there once more, so that
    // its trail from before the race is dropped and a recovery never takes it back there.
    Vec3f startAt;
    Quat startRotation;
    // Must come before the new state is stored: GetStartPose answers only from kStartWait to
    // kIntro, so after the assignment it would refuse and no respawn would be requested.
    if (old == kIntro && newState == kRacing && GetStartPose(startAt, startRotation))
        RequestPlayerRespawn(startAt, startRotation);
    state = newState;
    // Tied to leaving kIntro, not to entering kRacing: an intro that is broken off also restarts
    // the clock and clears the host's intro flag.
    if (old == kIntro)
        RaceStartAction();
    if (newState >= kIdle && newState <= kLost)
        EnterState(newState);
}

void MissionStatus_G::EnterState(int32_t newState)
{
    switch (newState) {
    case kIdle:
        if (host != nullptr) {
            if (const MissionInfo* mission = GetCurrentMission())
                host->EvaluateConditions(7, mission->name);
            host->SetHudResult(-1);
        }
        quitFlag = 0;
        // A race left before the vehicle took its respawn point moves nobody.
        playerRespawnPending = 0;
        break;
    case kPrepare:
        if (online != 0)
            PlaceOnOnlineGrid();
        break;
    // The teleport is preloaded one state ahead of the kTeleport entry that plays it, so the wait
    // gives it time. Online races skip both.
    case kStartWait:
        if (host != nullptr) {
            host->ExtendLevelFade(1.0f);
            if (online == 0)
                host->PreloadTeleport();
        }
        break;
    // The HUD goes off for the offline teleport and comes back on the kRacing entry, so it stays
    // off through the intro.
    case kTeleport:
        if (host != nullptr && online == 0) {
            host->ExecLine("SetHudsVisibleState OFF");
            host->PlayTeleport(returnPosition, returnRotation);
        }
        break;
    case kIntro:
        if (online != 0) {
            if (host != nullptr)
                host->SetOnlineReady();
            if (const MissionInfo* mission = GetCurrentMission())
                ownRacer.AttachToChain(1, *mission);
        }
        break;
    case kRacing:
        if (host != nullptr)
            host->ExecLine("SetHudsVisibleState ON");
        break;
    case kWon:
    case kLost:
        if (host != nullptr)
            host->SetHudResult(1);
        if (online == 0 && host != nullptr) {
            // The race is marked played whether won or lost. This goes through the host's list
            // because GetCurrentMission hands out a const pointer, so the index has to be checked
            // here again.
            std::vector<MissionInfo>* list = host->RaceList();
            if (list != nullptr && currentRace >= 0 && static_cast<size_t>(currentRace) < list->size())
                (*list)[static_cast<size_t>(currentRace)].result.played = 1;
        }
        break;
    default:
        break;
    }
}

void MissionStatus_G::Prepare()
{
    if (host == nullptr)
        return;
    const int32_t fade = host->LevelFadeState();
    // Any fade state other than 0 and 3 means waiting for a later frame; state 3 is prolonged so
    // that it does not run out meanwhile. The offline path makes no state change here, so the
    // handler simply repeats each frame.
    if (fade != 0 && fade != 3)
        return;
    if (fade == 3)
        host->ExtendLevelFade(1.0f);
    host->StopPlayerSounds();
    if (online != 0)
        BeginOnlineRace();
}

void MissionStatus_G::StartWait()
{
    // Both clocks must reach a second: the state has lasted that long and the stream has been
    // quiet that long. If the stream is busy until 2.5 s into the state, the teleport starts at
    // about 3.5 s.
    if (settleClock >= 1.0f && timeInState >= 1.0f) {
        SetState(kTeleport);
        return;
    }
    if (host != nullptr && host->LevelFadeState() == 3)
        host->ExtendLevelFade(1.0f);
}

void MissionStatus_G::Teleport()
{
    if (online != 0) {
        OnlineTeleport();
        return;
    }
    // Without a host nothing plays: the teleport is over at once.
    const int32_t cutscene = host != nullptr ? host->TeleportState() : RaceStatusHost::kNoCutscene;
    // No cut-scene counts the same as an ended one, so a teleport that has nothing to play cannot
    // hold up the race.
    if (cutscene == RaceStatusHost::kNoCutscene || cutscene == RaceStatusHost::kCutsceneEnded)
        SetState(kIntro);
}

void MissionStatus_G::Intro(float)
{
    const MissionInfo* mission = GetCurrentMission();
    // A mission with its tutorial flag set skips the wait and starts racing at once. With no
    // mission found, the normal intro time applies.
    if (mission == nullptr || mission->tutorialFlag == 0) {
        raceTime = kStartingClock;
        if (host != nullptr)
            host->SetIntroFlag(true);
        if (timeInState < kIntroSeconds)
            return;
    }
    SetState(kRacing);
}

void MissionStatus_G::RequestPlayerRespawn(const Vec3f& position, const Quat& rotation)
{
    // Holds a single request: a newer one replaces one not yet taken. TakePlayerRespawn clears the
    // mark, so each request is delivered once, and leaves its outputs untouched when nothing is
    // pending.
    playerRespawnPosition = position;
    playerRespawnRotation = rotation;
    playerRespawnPending = 1;
}

bool MissionStatus_G::TakePlayerRespawn(Vec3f& position, Quat& rotation)
{
    if (playerRespawnPending == 0)
        return false;
    playerRespawnPending = 0;
    position = playerRespawnPosition;
    rotation = playerRespawnRotation;
    return true;
}

void MissionStatus_G::RaceStartAction()
{
    raceTime = 0.0f;
    if (host != nullptr) {
        // UpdateRaceClock measures race time from this stamp, so it has to be taken at the moment
        // the intro ends.
        raceStart = host->ClockMilliseconds();
        host->SetIntroFlag(false);
    }
}

void MissionStatus_G::Racing(float dt)
{
    Vec3f position = ownRacer.position;
    Vec3f velocity;
    Quat rotation;
    if (host != nullptr) {
        host->PlayerPose(position, rotation, velocity);
        if (host->PlayerRecovering())
            vehicleRecovered = 1;
        if (gpsHiddenRun != 0 && host->GpsArrowsShown())
            gpsHiddenRun = 0;
    }
    UpdateRaceWeather(Weather(), position);
    // The ranks may add checkpoint time and set the finish bit, so they are updated before the
    // conditions in the same frame.
    UpdateRaceClock(dt, position, velocity);
    UpdateRanks(dt, position);
    UpdateConditions(dt);
}

void MissionStatus_G::UpdateRaceClock(float dt, const Vec3f& playerPosition, const Vec3f& playerVelocity)
{
    if (host != nullptr) {
        // Subtracted as signed 64-bit values, so a start stamp ahead of the clock gives a negative
        // time instead of a huge one. 1500 ms become 1.5 s.
        const auto elapsed = static_cast<int64_t>(host->ClockMilliseconds()) - static_cast<int64_t>(raceStart);
        raceTime = static_cast<float>(elapsed) * 0.001f;
    }
    // Before the start there is no speed, and driven distance is not added up.
    if (raceTime < 0.0f) {
        averageSpeed = 0.0f;
        return;
    }
    distanceToEnd = StatusGroundDistance(playerPosition, endPoint);
    // The lower limit keeps the first frame from dividing by zero. With 300 driven in 20 s the
    // average is 15, and 450 still to go gives 30 s, provided kMinAverageSpeed is lower than 15.
    raceTime = std::max(raceTime, 0.01f);
    averageSpeed = std::max(distanceDriven / raceTime, kMinAverageSpeed);
    timeToEnd = distanceToEnd / averageSpeed;
    // Added last, so the average above covers the distance up to the previous frame.
    distanceDriven += playerVelocity.Length() * dt;
}

void MissionStatus_G::UpdateRanks(float dt, const Vec3f& playerPosition)
{
    // These defaults, first of one, are also the final answer online, where the method stops here.
    rank = 1;
    racerCount = 1;
    if (online != 0)
        return;
    if (const auto* ai = dynamic_cast<const IAManipulator_G*>(drivers.Get())) {
        int32_t retired = 0;
        for (int32_t i = 0; i < ai->DriverCount(); ++i)
            retired += ai->Driver(i).retired != 0 ? 1 : 0;
        // The player is the extra one: five drivers with two retired make four racers.
        racerCount = ai->DriverCount() - retired + 1;
    }
    ownRacer.position = playerPosition;
    const uint32_t result = ownRacer.Update(dt, online == 0);
    if (result == RacerProgress::kCheckpoint || result == RacerProgress::kLap) {
        timeLeft += checkpointBonus;
        // The per-checkpoint bonus comes on top of the flat one and is found by the count already
        // passed. With a flat 10 and bonuses 5 and 8, a count of 2 adds 18. A checkpoint beyond
        // the list adds only the flat part.
        const auto n = static_cast<size_t>(std::max(ownRacer.passed, 0));
        if (n >= 1 && n - 1 < checkpointBonuses.size())
            timeLeft += checkpointBonuses[n - 1];
    } else if (result == RacerProgress::kFinished) {
        conditions |= 0x2u;
    }
    // The player's rank is its place in the list, so the ranking must run before the search: index
    // 2 is rank 3. A player not in the list counts as first.
    RankRacers(racers);
    const int32_t index = FindPlayerRacerIndex(racers);
    rank = index >= 0 ? index + 1 : 1;
}

const MissionInfo* MissionStatus_G::GetCurrentMission() const
{
    if (host == nullptr)
        return currentMission;
    const std::vector<MissionInfo>* list = host->RaceList();
    if (list == nullptr || currentRace < 0 || static_cast<size_t>(currentRace) >= list->size())
        return nullptr;
    // Points into the host's vector, so it must not be kept across a change of the list, which may
    // move the elements.
    return &(*list)[static_cast<size_t>(currentRace)];
}

bool MissionStatus_G::LevelChanged() const
{
    return host != nullptr && host->CurrentLevelNumber() != levelAtStart;
}

int32_t MissionStatus_G::GetRaceOutline(Vec3f* out) const
{
    if (!IsRunning())
        return 0;
    int32_t count = 0;
    const auto add = [&](const Vec3f& p) {
        // The caller's array needs room for kMaxOutline points. Start, checkpoints and end are
        // added in that order with height 0, so three checkpoints give five points; beyond the
        // limit the last ones are dropped, the end first.
        if (count < kMaxOutline)
            out[count++] = Vec3f{p.x, 0.0f, p.z};
    };
    add(startPoint);
    for (const Vec3f& checkpoint : checkpoints)
        add(checkpoint);
    add(endPoint);
    return count;
}

int32_t MissionStatus_G::GetMusicCategory() const
{
    if (!IsRunning())
        return 0;
    switch (scenario) {
    case 1:
    case 7:
        return 12;
    case 2:
        return 9;
    case 3:
        return 7;
    case 6:
    case 8:
        return 8;
    case 11:
        return 2;
    case 13:
        return 3;
    case 4:
    case 5:
        return TimeTrialMusic(*this);
    case 9: {
        // The entry for mode 3 only fills its slot, as that mode is answered by TimeTrialMusic.
        // The range test must stay ahead of the lookup.
        constexpr int32_t kByMode[7] = {12, 9, 7, -2, 8, 11, 4};
        if (raceMode < 0 || raceMode > 6)
            return -1;
        return raceMode == 3 ? TimeTrialMusic(*this) : kByMode[raceMode];
    }
    default:
        return -1;
    }
}

bool MissionStatus_G::GetRaceTarget(Vec3f& out) const
{
    if (!IsRunning() || online != 0)
        return false;
    out = endPoint;
    return true;
}

float MissionStatus_G::DistanceToRaceTarget(const Vec3f& point) const
{
    Vec3f target;
    // A result of 0 can mean either standing on the target or having none, as when online or not
    // running.
    return GetRaceTarget(target) ? StatusGroundDistance(point, target) : 0.0f;
}

int32_t MissionStatus_G::GetRacerBehindState() const
{
    const int32_t index = FindPlayerRacerIndex(racers);
    // The next entry in ranking order is the racer behind; 0 is answered when the player is last
    // or not listed.
    if (index < 0 || static_cast<uint32_t>(index) + 1 >= racers.Count())
        return 0;
    return static_cast<int32_t>(racers.racers[static_cast<uint32_t>(index) + 1]->state);
}

void MissionStatus_G::FillHudRacers()
{
    const int32_t index = FindPlayerRacerIndex(racers);
    const auto at = [this](int32_t i) -> const RacerProgress* {
        return i >= 0 && static_cast<uint32_t>(i) < racers.Count() ? racers.racers[static_cast<uint32_t>(i)] : nullptr;
    };
    // The slots are the racer directly ahead, the leader if that is someone else, the player, and
    // the racer behind. A player in third place gets entries 1, 0, 2 and 3; in second place the
    // leader is already the one ahead, so slot 1 stays null.
    const RacerProgress* ahead = index > 0 ? at(index - 1) : nullptr;
    const RacerProgress* leader = index > 0 ? at(0) : nullptr;
    hudRacers[0] = ahead;
    hudRacers[1] = leader != ahead ? leader : nullptr;
    hudRacers[2] = at(index);
    hudRacers[3] = index >= 0 ? at(index + 1) : nullptr;
}

void MissionStatus_G::FillHudPair()
{
    FillHudRacers();
    hudPair[0] = hudRacers[0];
    const int32_t index = FindPlayerRacerIndex(racers);
    // Unlike slot 1 of hudRacers, the leader is given even when it is also the one ahead, so for a
    // player in second place both entries are the same racer.
    hudPair[1] = index > 0 ? racers.racers[0] : nullptr;
}

void MissionStatus_G::FillSplitPair(int32_t index)
{
    hudPair[0] = hudPair[1] = nullptr;
    if (index < 0)
        return;
    float last = 0.0f;
    float first = 0.0f;
    for (const RacerProgress* racer : racers.racers) {
        if (racer == nullptr || racer->kind == RacerProgress::kPlayer ||
            static_cast<uint32_t>(index) >= racer->splits.GetCount())
            continue;
        const float split = racer->splits[static_cast<uint32_t>(index)];
        // A split of zero or less is passed over as not set. Splits of 31, 28, 0 and 35 put the
        // racer with 35 in entry 0, the latest, and the one with 28 in entry 1, the earliest. A
        // lone racer fills both, and on a tie the first found stays.
        if (split <= 0.0f)
            continue;
        if (hudPair[0] == nullptr || split > last) {
            hudPair[0] = racer;
            last = split;
        }
        if (hudPair[1] == nullptr || split < first) {
            hudPair[1] = racer;
            first = split;
        }
    }
}

void MissionStatus_G::GetCheckpointOrEnd(int32_t i, Vec3f& out) const
{
    // Any index outside the list, negative ones included, gives the end point, so the index after
    // the last checkpoint leads to the finish.
    out = i >= 0 && static_cast<uint32_t>(i) < checkpoints.GetCount() ? checkpoints[static_cast<uint32_t>(i)] : endPoint;
}

float MissionStatus_G::DistanceToEnd(const Vec3f& point) const
{
    return StatusGroundDistance(point, endPoint);
}

bool MissionStatus_G::IsPlayerVehicleAllowed() const
{
    const MissionInfo* mission = GetCurrentMission();
    return host != nullptr && mission != nullptr && host->PlayerVehicleAllowed(*mission, online != 0);
}

bool MissionStatus_G::GetStartPose(Vec3f& position, Quat& rotation) const
{
    // Relies on the numeric order of the states: from kStartWait up to kIntro.
    if (state < kStartWait || state > kIntro)
        return false;
    if (host != nullptr)
        host->ResetPlayerCountdown();
    // Before the race clock runs, a cut-scene that holds the player places it.
    if (raceTime <= 0.0f && host != nullptr && host->FindCutScenePlayerPose(position, rotation))
        return true;
    position = returnPosition;
    rotation = returnRotation;
    return true;
}

void MissionStatus_G::UpdateFocus(float dt)
{
    const auto* ai = dynamic_cast<const IAManipulator_G*>(drivers.Get());
    if (ai == nullptr)
        return;
    // The position follows the first racer or the player according to the choice of an earlier
    // call; a new choice made below takes effect on the next one. If the player's pose is
    // unavailable, the previous position stays.
    if (focusIndex >= 0 && racers.Count() > 0 && racers.racers[0] != nullptr) {
        positionAtBegin = racers.racers[0]->position;
    } else {
        TakePlayerPosition(positionAtBegin);
    }
    if (focusTimer > 0.0f) {
        focusTimer -= dt;
        return;
    }
    // Looks at the leader only when the player is not first and there are drivers; -1 stands for
    // the player. The choice then holds for kFocusSeconds, so a quick change of rank does not make
    // it flicker.
    focusIndex = rank <= 1 || ai->DriverCount() == 0 ? -1 : 0;
    focusTimer = kFocusSeconds;
}

void MissionStatus_G::EndRace(int32_t rankIndex)
{
    for (int i = 0; i < 2; ++i)
        raceEnd.progress[i] = raceEnd.progressLast[i] > 0 ? raceEnd.progressLast[i] : 0;
    raceEnd.finished = 1;
    raceEnd.runningFlag = 0;
    raceEnd.state = RaceEnd::kEndedState;
    raceEnd.rankIndex = rankIndex;
}

void MissionStatus_G::TakePlayerPosition(Vec3f& out) const
{
    Vec3f position;
    Quat rotation;
    Vec3f velocity;
    if (host != nullptr && host->PlayerPose(position, rotation, velocity))
        out = position;
}

WeatherManager_G* MissionStatus_G::Weather() const
{
    // Null when nothing is attached or the object is of another type.
    return dynamic_cast<WeatherManager_G*>(weather.Get());
}

std::string RaceStatusText(const MissionStatus_G& status)
{
    char line[512];
    std::string text;
    // One buffer serves each line in turn. snprintf stops at 511 characters, so a very long
    // mission name shortens the rest of its line, line break included.
    std::snprintf(line, sizeof(line),
                  "  race state %d in state %.3f settle %.3f race %d name %s scenario %d mode %d laps %d recovered %d "
                  "gps hidden %d\n",
                  status.state, static_cast<double>(status.timeInState), static_cast<double>(status.settleClock),
                  status.currentRace, status.missionName.c_str(), status.scenario, status.raceMode, status.lapCount,
                  status.vehicleRecovered, status.gpsHiddenRun);
    text += line;
    std::snprintf(line, sizeof(line),
                  "  race clock %.3f driven %.2f to end %.2f time to end %.2f average %.2f rank %d of %d\n",
                  static_cast<double>(status.raceTime), static_cast<double>(status.distanceDriven),
                  static_cast<double>(status.distanceToEnd), static_cast<double>(status.timeToEnd),
                  static_cast<double>(status.averageSpeed), status.rank, status.racerCount);
    text += line;
    std::string options;
    MissionStatus_G::FormatStartOptions(status.startOptions, options);
    std::snprintf(line, sizeof(line), "  race options 0x%X %s\n", status.startOptions, options.c_str());
    text += line;
    // Names are matched to weatherBlocks by index, so a change to the block order has to be made
    // here as well.
    static const char* const kBlockNames[MissionStatus_G::kWeatherCount] = {"sand", "cloud", "wind", "eighth",
                                                                            "rain", "snow",  "time", "fog"};
    for (int32_t i = 0; i < MissionStatus_G::kWeatherCount; ++i) {
        const MissionStatus_G::WeatherBlock& block = status.weatherBlocks[i];
        if (block.enabled == 0)
            continue;
        std::snprintf(line, sizeof(line), "  race weather %s %.3f %.3f\n", kBlockNames[i],
                      static_cast<double>(block.start), static_cast<double>(block.end));
        text += line;
    }
    std::snprintf(line, sizeof(line), "  race conditions 0x%X gates %d %.1f %d %.1f %d %.1f\n", status.conditions,
                  status.gateSettings[0].crossingMode, static_cast<double>(status.gateSettings[0].radius),
                  status.gateSettings[1].crossingMode, static_cast<double>(status.gateSettings[1].radius),
                  status.gateSettings[2].crossingMode, static_cast<double>(status.gateSettings[2].radius));
    text += line;
    // The last figure is a static counter, shared by all objects, not a value of this race.
    std::snprintf(line, sizeof(line),
                  "  race end hub %d won %d score %u career %u medals %d reward %d saves %d screen %d %.2f input %d "
                  "time %.2f restart lock %d decor resets %d\n",
                  status.hubKind, status.lastWonIndex, status.lastScore, status.careerPoints, status.improvedMedals,
                  status.challengeRewardGiven, status.saves, status.endScreen.message,
                  static_cast<double>(status.endScreen.displayTime), status.endScreen.menuInput,
                  static_cast<double>(status.endScreen.raceTime), status.restartLock != 0 ? 1 : 0,
                  IT_DECORDYNMESH_G::resetAllCalls);
    text += line;
    return text;
}
