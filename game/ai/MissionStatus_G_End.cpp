/*
 * Decides when a race is won or lost, records its result, and takes the race down when the player
 * leaves. Setup turns the scenario into lists of bit masks; offline, a racing frame then refreshes
 * a shared word of condition bits from the racers and the clock, and tests the win list before the
 * lose list. The frame that leaves the racing state writes result, career points and end screen.
 * Quitting then returns the state to idle and resets drivers, weather, props and road marks. The
 * host may be null, so its uses are guarded or rest on a caller's check.
 */
#include "game/agents/ZoneValueSet.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/MissionStatus_G.h"
#include "game/ai/RaceStatusHost.h"
#include "engine/agents/ABC_Agent.h"
#include "engine/scene/Node_Z.h"
#include "game/items/ItemAgents.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/weather/WeatherManager_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Height is left out: a racer on a bridge straight above another is at distance 0 from it.
float EndGroundDistance(const Vec3f& a, const Vec3f& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

constexpr uint32_t kAllBits = ~0u;
constexpr float kEndScreenSeconds = 20.0f;
// The map's notice after leaving a race offline, and how long it shows.
constexpr int32_t kQuitMapNotice = 2;
constexpr float kQuitMapNoticeSeconds = 5.0f;
// A leaderboard report's grid holds at most this many racers; its time stamps have 40 bits.
constexpr int32_t kMaxLeaderboardGrid = 255;
constexpr uint64_t kMaxFinishStamp = (uint64_t{1} << 40) - 1;
// The race that lends the player another vehicle.
constexpr const char* kLentVehicleRace = "TTCsaltlake";

/// The race's name is wanted, ASCII case folded.
bool IsRaceNamed(const MissionInfo& race, const char* wanted)
{
    // strnlen stops at the array's size, so a name that fills the array without a terminating zero
    // is not read past its end. Comparing lengths first keeps a mere prefix from matching.
    const size_t length = strnlen(race.name, sizeof(race.name));
    if (length != std::strlen(wanted))
        return false;
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < length; ++i)
        if (fold(race.name[i]) != fold(wanted[i]))
            return false;
    return true;
}

/// The entry becomes free: a race list reads a record without a name as unused.
void ClearRaceName(MissionInfo& race)
{
    std::memset(race.name, 0, sizeof(race.name));
}

} // namespace

// The entry keeps negate and timed at 0, so it holds as soon as its bits are set. Bits within one
// mask must hold together, while separate entries are alternatives: 0x401 asks for both 0x400 and
// 0x1.
void MissionStatus_G::AddWinCondition(uint32_t mask)
{
    ConditionEntry entry;
    entry.mask = mask;
    winConditions.push_back(entry);
}

void MissionStatus_G::AddLoseCondition(uint32_t mask)
{
    ConditionEntry entry;
    entry.mask = mask;
    loseConditions.push_back(entry);
}

// Reads scenario and racerCount, so both must be set before the call. leadDistance and catchTarget
// start out of reach, which keeps bits 0x8 and 0x1000 clear in scenarios that do not lower them.
void MissionStatus_G::SetupEndConditions()
{
    winConditions.clear();
    loseConditions.clear();
    caught.clear();
    conditionScratchA = conditionScratchB = 0;
    catchCount = 0;
    leadDistance = 1e16f;
    catchTarget = 100000000;
    timeLimited = 0;
    switch (scenario) {
    case 3:
        // Won by finishing (0x400) ranked first (0x1). Lost by a knock-out (0x200), by finishing
        // without the win once some racer's state is above 3 (0x402), or when the time limit runs
        // out (0x4).
        AddWinCondition(0x401);
        AddLoseCondition(0x200);
        AddLoseCondition(0x402);
        AddLoseCondition(0x4);
        break;
    case 4:
    case 5:
        timeLimited = 1;
        AddWinCondition(0x2);
        AddLoseCondition(0x4);
        break;
    case 11:
        AddWinCondition(0x400);
        AddLoseCondition(0x2);
        AddLoseCondition(0x4);
        break;
    case 12:
        AddWinCondition(0x400);
        AddLoseCondition(0x4);
        break;
    case 13:
        timeLimited = 1;
        // With racerCount at 0 the target is met at once, since catchCount also starts at 0.
        catchTarget = racerCount;
        AddWinCondition(0x1000);
        AddLoseCondition(0x4);
        break;
    case 14:
        leadDistance = 300.0f;
        AddWinCondition(0x8);
        AddLoseCondition(0x2);
        AddLoseCondition(0x80);
        break;
    default:
        // Scenarios 1, 2 and 6 to 10: the common race to the finish.
        AddWinCondition(0x401);
        AddLoseCondition(0x402);
        AddLoseCondition(0x4);
        break;
    }
}

// A mask of 0 never holds. A timed entry keeps its elapsed time when its bits drop out: with a
// delay of 3, matching for 2 s, pausing, then matching for 1 s more is enough.
bool MissionStatus_G::ConditionHolds(ConditionEntry& entry, uint32_t word, float dt)
{
    if (entry.mask == 0)
        return false;
    const uint32_t seen = entry.negate != 0 ? ~word : word;
    if ((seen & entry.mask) != entry.mask)
        return false;
    if (entry.timed == 0)
        return true;
    entry.elapsed += dt;
    return entry.elapsed >= entry.delay;
}

// An entry that asked for 0x4 alone is left with mask 0 and can no longer hold; it stays in the
// list.
void MissionStatus_G::DropTimeConditions(std::vector<ConditionEntry>& list)
{
    for (ConditionEntry& entry : list)
        entry.mask &= ~0x4u;
}

// A shorter time gives a higher score: 83.456 s is cut to 8345 hundredths and scores 2147475302.
uint32_t MissionStatus_G::ScoreFromTime(float time)
{
    // Times are finite and far below the score's range; anything else scores as no time at all.
    const double hundredths = std::trunc(static_cast<double>(time) * 100.0);
    // The range test is negated so that NaN, which fails every comparison, lands here too and
    // scores 0, as do times too long for the range. Negative times get the top score.
    if (!(hundredths >= 0.0 && hundredths <= 2147483647.0))
        return hundredths < 0.0 ? 2147483647u : 0u;
    return 2147483647u - static_cast<uint32_t>(hundredths);
}

// Expects the racing state on entry. The last test runs ApplyEnding whenever the state is another
// one, so a call from outside racing would write the ending again.
void MissionStatus_G::UpdateConditions(float dt)
{
    Vec3f player = ownRacer.position;
    // Online, none of these bits are refreshed; the word keeps what it held, apart from the
    // forced, wrecked and reset steps below.
    if (online == 0) {
        conditions = (conditions & ~0x1u) | (rank == 1 ? 0x1u : 0u);
        // The time runs down in every offline race, but bit 0x4 can only come on when timeLimited
        // is set.
        timeLeft -= dt;
        conditions = (conditions & ~0x4u) | (timeLimited != 0 && timeLeft <= 0.0f ? 0x4u : 0u);
        const int32_t index = FindPlayerRacerIndex(racers);
        // The list entry just before the player's; null when the player leads or has no index.
        const RacerProgress* ahead =
            index > 0 && static_cast<uint32_t>(index) <= racers.Count() ? racers.racers[static_cast<uint32_t>(index - 1)] : nullptr;
        const float aheadDistance = ahead != nullptr ? EndGroundDistance(ahead->position, player) : 0.0f;
        // Falling from 2 to 3 sets 0x20. Climbing from 3 to 2 sets 0x10 only if the racer now
        // ahead is within 10 m, so taking the lead never does. Neither bit is cleared in this
        // method.
        if (previousRank < rank)
            conditions |= 0x20u;
        else if (rank < previousRank && ahead != nullptr && aheadDistance < 10.0f)
            conditions |= 0x10u;
        previousRank = rank;
        conditions = (conditions & ~0x8u) | (ahead != nullptr && aheadDistance >= leadDistance ? 0x8u : 0u);
        conditions = (conditions & ~0x200u) | (knockedOut != 0 ? 0x200u : 0u);
        conditions = (conditions & ~0x400u) | (ownRacer.state == RacerProgress::kFinished ? 0x400u : 0u);
        // Bit 0x2 is only ever added here, so it outlasts the racer state that raised it.
        for (const RacerProgress* racer : racers.racers)
            if (racer != nullptr && racer->state > 3)
                conditions |= 0x2u;
        conditions = (conditions & ~0x1000u) | (catchCount >= catchTarget ? 0x1000u : 0u);
        conditions = (conditions & ~0x800u) | (rank <= 3 ? 0x800u : 0u);
        conditions = (conditions & ~0x2000u) | (EndGroundDistance(player, endPoint) <= 20.0f ? 0x2000u : 0u);
        // The differences are signed. With the player 2000 m from the finish, a racer at 1300 m
        // gives 700 and leaves 0x4000 clear, while one at 2100 m gives -100 and sets it. Without
        // other racers the start value keeps it clear.
        float nearest = 10000000.0f;
        const float playerToEnd = EndGroundDistance(player, endPoint);
        for (const RacerProgress* racer : racers.racers)
            if (racer != nullptr && racer->kind != RacerProgress::kPlayer)
                nearest = std::min(nearest, playerToEnd - EndGroundDistance(racer->position, endPoint));
        conditions = (conditions & ~0x4000u) | (nearest < 500.0f ? 0x4000u : 0u);
    }
    // Comes after the refresh above, which would otherwise overwrite the forced rank's bits, and
    // before the win check that is meant to see them.
    if (forcedEnd != 0) {
        forcedEnd = 0;
        rank = forcedRank;
        conditions = kAllBits;
    }
    if (host != nullptr && host->PlayerWrecked())
        conditions |= 0x80u;
    // The win list goes first because both lists can match: 0x403 satisfies 0x401 and 0x402.
    // SetState then moves the race out of kRacing, which skips the lose list.
    for (ConditionEntry& entry : winConditions) {
        if (ConditionHolds(entry, conditions, dt)) {
            if (host != nullptr)
                host->ExecLine("SetHudsVisibleState OFF");
            SetState(kWon);
            break;
        }
    }
    // Raised only after the win check, so these bits can trigger a loss but not a win in this
    // frame.
    if (resetConditions != 0) {
        resetConditions = 0;
        conditions = kAllBits;
    }
    if (state == kRacing) {
        for (ConditionEntry& entry : loseConditions) {
            if (ConditionHolds(entry, conditions, dt)) {
                if (host != nullptr)
                    host->ExecLine("SetHudsVisibleState OFF");
                SetState(kLost);
                break;
            }
        }
    }
    if (state != kRacing)
        ApplyEnding();
}

// Only an offline win changes scores, pays the career and saves. A missing race record skips the
// record's updates, but the end screen is still handled.
void MissionStatus_G::ApplyEnding()
{
    const bool won = state == kWon;
    std::vector<MissionInfo>* list = host != nullptr ? host->RaceList() : nullptr;
    MissionInfo* mission = list != nullptr && currentRace >= 0 && static_cast<size_t>(currentRace) < list->size()
                               ? &(*list)[static_cast<size_t>(currentRace)]
                               : nullptr;
    if (online != 0 || !won) {
        if (online == 0 && mission != nullptr)
            mission->previousResult = mission->result;
        lastWonIndex = 0;
        lastScore = 0;
    } else {
        lastWonIndex = currentRace;
        lastScore = ScoreFromTime(raceTime);
        if (mission != nullptr) {
            // The hub's step must precede the score updates below: ApplyCareerResult first copies
            // the old result into previousResult.
            if (hubKind == kCareerHub)
                ApplyCareerResult(*mission);
            else if (hubKind == kChallengeHub)
                ApplyChallengeResult(*mission);
            else if (hubKind == kTutorialHub)
                ApplyTutorialResult();
            RaceResultBlock& result = mission->result;
            // Scores improve upwards and ranks downwards, hence max for one and min for the other.
            result.bestScore = std::max(result.bestScore, lastScore);
            const auto newRank = static_cast<uint8_t>(std::clamp(rank, 0, 255));
            result.bestRank = std::min(result.bestRank, newRank);
            result.lastScore = lastScore;
            result.lastRank = newRank;
        }
        if (host != nullptr)
            host->ExecLine("SaveGameData");
        ++saves;
        // Reads the time back from the score, so the end screen shows the hundredths that were
        // stored: 83.456 becomes 83.45.
        raceTime = static_cast<float>(static_cast<double>(2147483647u - lastScore) * 0.01);
    }
    if (online != 0) {
        endScreen.message = won ? 35 : 36;
        endScreen.onlineByte = 1;
        endScreen.displayTime = kEndScreenSeconds;
        endScreen.menuInput = 0;
    } else {
        // Indexed by hub kind: tutorial, career, challenge, none. A won career race gives 6, a
        // lost challenge 9; the -1 of a lost tutorial leaves the message as it is.
        static constexpr int32_t kWonCodes[4] = {12, 6, 8, 10};
        static constexpr int32_t kLostCodes[4] = {-1, 7, 9, 11};
        const int32_t kind = std::clamp(hubKind, 0, 3);
        if (won && kind == kChallengeHub)
            endScreen.raceTime = raceTime;
        const int32_t code = won ? kWonCodes[kind] : kLostCodes[kind];
        // An online message whose display time has not run out is not replaced by an offline one.
        if (code >= 0 && (endScreen.onlineByte == 0 || endScreen.displayTime <= 0.0f)) {
            endScreen.message = code;
            endScreen.displayTime = kEndScreenSeconds;
            endScreen.onlineByte = 0;
            endScreen.menuInput = kind == kCareerHub ? 1 : 0;
        }
    }
    endScreen.raceTime = raceTime;
    // Far above ordinary ranks, so comparing against it does not read as a place lost.
    previousRank = 1000;
}

// Summed in double so that the addition cannot wrap: 99999950 plus 100 gives 99999999. Fractions
// are cut, and negative points stop at 0.
void MissionStatus_G::AddCareerPoints(float points)
{
    const double sum = static_cast<double>(careerPoints) + std::trunc(static_cast<double>(points));
    careerPoints = static_cast<uint32_t>(std::clamp(sum, 0.0, static_cast<double>(kMaxCareerPoints)));
}

// Medal levels run from 0, the best, to 2. The flags and lastMedal are written even when the
// method returns false.
bool MissionStatus_G::ApplyCareerResult(MissionInfo& mission)
{
    mission.previousResult = mission.result;
    if (online == 0) {
        if (vehicleRecovered == 0)
            wonWithoutRecovery = 1;
        if (gpsHiddenRun != 0)
            wonWithGpsHidden = 1;
    }
    // Called before the new medal is stored, so the record passed still holds the old bestMedal.
    if (host != nullptr)
        host->ShowRaceUnlocks(mission);
    RaceResultBlock& result = mission.result;
    const int32_t level = std::clamp(lastOption, 0, 2);
    result.lastMedal = level;
    if (level >= result.bestMedal)
        return false;
    result.bestMedal = level;
    ++improvedMedals;
    // A medal also pays the lesser ones not yet paid. A first win at level 1 pays rewards 1 and 2;
    // a later win at level 0 adds only reward 0.
    for (int32_t l = level; l <= 2; ++l) {
        if (result.medalPaid[l] != 0)
            continue;
        result.medalPaid[l] = 1;
        AddCareerPoints(mission.rewards[l]);
    }
    return true;
}

bool MissionStatus_G::ApplyChallengeResult(MissionInfo& mission)
{
    RaceResultBlock& result = mission.result;
    result.lastMedal = 0;
    challengeRewardGiven = 0;
    // A bestMedal of 0 marks the challenge as already won. challengeRewardGiven was cleared above,
    // so it speaks for this win only.
    if (result.bestMedal <= 0)
        return false;
    result.bestMedal = 0;
    if (result.medalPaid[0] == 0) {
        result.medalPaid[0] = 1;
        AddCareerPoints(mission.rewards[0]);
        challengeRewardGiven = 1;
    }
    return true;
}

bool MissionStatus_G::ApplyTutorialResult()
{
    return host != nullptr && host->RecordTutorialWin(currentRace);
}

// The caught list makes repeated contact with one car count once. A car that no driver owns is
// still counted, with -1 returned.
int32_t MissionStatus_G::OnCarCaught(const Handle_Z& vehicle)
{
    if (scenario != 13)
        return -1;
    if (std::find(caught.begin(), caught.end(), vehicle) != caught.end())
        return -1;
    int32_t index = -1;
    if (auto* ai = dynamic_cast<IAManipulator_G*>(drivers.Get())) {
        for (int32_t i = 0; i < ai->DriverCount() && index < 0; ++i)
            if (ai->Driver(i).vehicle == vehicle)
                index = i;
        ai->RetireDriverByVehicle(vehicle);
        MVehicle_G* car = index >= 0 ? ai->Driver(index).Vehicle() : nullptr;
        if (car != nullptr)
            for (ZoneValueSet& set : car->damage)
                AddDamageValues(set, 1.0f);
    }
    caught.push_back(vehicle);
    ++catchCount;
    return index;
}

// Every check comes before the first write, so a rejected entry leaves the race's record
// unchanged. A new best stays recorded even if the writer then refuses the report.
bool MissionStatus_G::SendLeaderboardReport()
{
    RaceStatusHost::LeaderboardEntry entry;
    if (host == nullptr || !host->OnlineLeaderboardEntry(entry))
        return false;
    if (entry.gridSize <= 0 || entry.gridSize > kMaxLeaderboardGrid || entry.rank < 0 || entry.rank >= entry.gridSize)
        return false;
    if (entry.finishStamp == 0 || entry.finishStamp > kMaxFinishStamp)
        return false;
    std::vector<MissionInfo>* list = host->RaceList();
    if (list == nullptr || entry.raceIndex < 0 || static_cast<size_t>(entry.raceIndex) >= list->size())
        return false;
    RaceResultBlock& result = (*list)[static_cast<size_t>(entry.raceIndex)].result;
    uint8_t byte = entry.byte;
    if (entry.ownRace) {
        if (entry.finishStamp <= result.bestOnlineTime) {
            result.bestOnlineTime = entry.finishStamp;
            result.bestOnlineByte = entry.byte;
        } else {
            byte = result.bestOnlineByte;
        }
    }
    // In a grid of 8, rank 0 earns 70 points and rank 7 earns 0; the rank check above keeps this
    // from going negative.
    const int32_t points = (entry.gridSize - entry.rank - 1) * 10;
    return host->WriteLeaderboard(entry.board, entry.rank, entry.finishStamp, points, byte);
}

void MissionStatus_G::UpdateFinished(float)
{
    if (host != nullptr) {
        host->ResetPilotAndRepair();
        // The flag stays 0 after a failed report, so the next call tries again until one succeeds;
        // QuitMission clears it.
        if (online != 0 && leaderboardReported == 0 && host->OnlineRaceRanked())
            leaderboardReported = SendLeaderboardReport() ? 1 : 0;
        if (online == 0)
            ownRacer.PlayFinishAnimation();
        host->PlayEndCutscene();
    }
}

// False does not mean that the race still runs: the late returns come after the state has gone
// idle. The mission flag and quit count change even when no race ran.
bool MissionStatus_G::QuitMission(bool giveBack)
{
    // An online race already counts as running in kPrepare, the state its set-up enters; an
    // offline one does not.
    const bool raceRuns = online != 0 ? state != kIdle : state != kIdle && state != kPrepare;
    if (!raceRuns && missionFlag == 0)
        return false;
    missionFlag = 0;
    ++quitCount;
    lastQuitKeptVehicle = giveBack ? 1 : 0;
    WeatherManager_G* forced = Weather();
    if (forced != nullptr)
        forced->RemoveAllTornadoes();
    if (!raceRuns || (host != nullptr && host->RaceList() == nullptr)) {
        if (forced != nullptr)
            forced->ClearOverrides();
        return false;
    }
    running = 0;
    leaderboardReported = 0;
    if (host != nullptr && online != 0)
        LeaveOnlineRace(*host->RaceList());
    else if (host != nullptr)
        host->ShowMapNotice(kQuitMapNotice, kQuitMapNoticeSeconds);
    if (host != nullptr)
        host->CloseFogOfWar();
    // Leaving a race puts the props it pushed around and the decor it broke back as placed.
    IT_DECORDYNMESH_G::ResetAll();
    ResetAllDynamicProps();
    if (host != nullptr)
        host->QueueLine("ton");
    quitFlag = 1;
    // Stays null without a host, so a non-null mission below also proves that the host is there.
    MissionInfo* mission = nullptr;
    if (std::vector<MissionInfo>* list = host != nullptr ? host->RaceList() : nullptr)
        if (currentRace >= 0 && static_cast<size_t>(currentRace) < list->size())
            mission = &(*list)[static_cast<size_t>(currentRace)];
    // Only the race that lends the player a vehicle gives the player's own back.
    if (giveBack && mission != nullptr && IsRaceNamed(*mission, kLentVehicleRace))
        host->GiveLentVehicleBack();
    if (mission != nullptr) {
        // Its start gate is offered again; its popping checkpoints go back into hiding.
        mission->taken = 0;
        for (const Handle_Z& handle : mission->poppingNodes)
            if (auto* node = dynamic_cast<Node_Z*>(handle.Get()))
                node->Hide(true);
    }
    if (forced != nullptr) {
        forced->ClearOverrides();
        forced->forcedRoutes.Clear();
    }
    SetState(kIdle);
    restartLock = ~0u;
    auto* ai = dynamic_cast<IAManipulator_G*>(drivers.Get());
    if (ai != nullptr)
        ai->ResetDrivers();
    ownRacer.Reset();
    conditions = 0;
    timeLimited = 0;
    racerKind = 0;
    if (host != nullptr) {
        ResetFlaggedAgents(host->WorldRoot());
        host->CloseMapPage();
    }
    // An online result still on display survives the quit; anything else is wiped.
    if (endScreen.onlineByte == 0 || endScreen.displayTime <= 0.0f) {
        endScreen.message = -1;
        endScreen.displayTime = 0.0f;
        endScreen.menuInput = 0;
    }
    const RaceWorld world = ai != nullptr ? ai->context.World() : RaceWorld();
    if (world.roads == nullptr)
        return false;
    if (mission != nullptr) {
        // The race context reads the roads; the quit clears the marks the start wrote.
        auto& roads = const_cast<StockRoads&>(*world.roads);
        roads.ClearOneWay(Vec2f{mission->startPosition.x, mission->startPosition.z});
        for (const Vec3f& checkpoint : mission->checkpoints)
            roads.ClearOneWay(Vec2f{checkpoint.x, checkpoint.z});
        roads.ClearOneWay(Vec2f{mission->endPosition.x, mission->endPosition.z});
    }
    // Done after the one-way marks are cleared, so costs cached while they stood are dropped.
    if (world.graph != nullptr)
        world.graph->ResetCostCache();
    return host == nullptr || host->ResumeFreePlay();
}

// The caller must have checked the host and the list. The added flag is cleared along with the
// name, so a later quit does not free the entry again.
void MissionStatus_G::LeaveOnlineRace(std::vector<MissionInfo>& list)
{
    if (host->OnlineRaceAdded()) {
        // The race made for this online game gives its entry back to the list.
        if (currentRace >= 0 && static_cast<size_t>(currentRace) < list.size())
            ClearRaceName(list[static_cast<size_t>(currentRace)]);
        host->SetOnlineRaceAdded(false);
    }
    host->RestoreVehicleChoice();
    host->JoinFreeRideAfterRace();
    host->ClearDepartureNotices(true);
    host->ClearOnlineRaceStatus();
}

// Parents are reset before their children. For a root with children A and B, where A has child A1,
// the order is root, A, A1, B.
int32_t MissionStatus_G::ResetFlaggedAgents(Node_Z* root)
{
    // The whole tree is walked, however deep: a fixed stack of pending nodes would leave agents
    // deep in a large world as they were.
    int32_t reset = 0;
    // Holds raw pointers while agents are being reset, so a Reset must not delete a node still
    // waiting here.
    std::vector<Node_Z*> pending;
    if (root != nullptr)
        pending.push_back(root);
    while (!pending.empty()) {
        Node_Z* node = pending.back();
        pending.pop_back();
        // The sibling is pushed before the child so that the child is popped first. The root's own
        // siblings are left out, as they lie outside the tree asked for.
        if (node->nextSibling != nullptr && node != root)
            pending.push_back(node->nextSibling);
        if (node->firstChild != nullptr)
            pending.push_back(node->firstChild);
        // Tested after the pushes, so a node without the flag is skipped but its children are
        // still visited.
        if ((node->GetFlags() & Node_Z::kDescendantDirty) == 0)
            continue;
        if (auto* agent = dynamic_cast<ABC_Agent*>(node->ownerHandle.Get())) {
            agent->Reset();
            ++reset;
        }
    }
    return reset;
}
