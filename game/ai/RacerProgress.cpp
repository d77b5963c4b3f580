/*
 * Follows each racer through the checkpoints and laps of a race and keeps the racers in race
 * order. A course set-up fills the record, AttachToChain and BuildGates add the path cursor and
 * the gates, and then Update tests the next checkpoint each frame, stores the split and refreshes
 * the remaining distance. RankRacers reads those results through IsAhead to sort the shared list,
 * leader first. The passed count ties it together: it selects the next checkpoint, the gate, the
 * split slot and the lap.
 */
#include "game/ai/RacerProgress.h"

#include "engine/collision/Segments2D.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SaveGame_Z.h"
#include "engine/maths/Quat.h"
#include "engine/text/TextTable.h"
#include "game/ai/AIDriver.h"
#include "game/ai/AiClasses.h"
#include "game/ai/PathCursorGates.h"
#include "game/vehicles/MVehicle_G.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kEarlySplit = 0.0001f;
// Set at the start of a race and counted down by dt in Update.
constexpr float kStartReactionDelay = 2.0f;
// The movement segment of the gate test reaches a tenth of the last step beyond the position.
constexpr float kCrossingReach = 0.1f;
constexpr float kOnlinePassedSq = 10.0f;
constexpr int32_t kPlayerNameText = 1262;
// Upper limit of the remaining distance, as a multiple of the straight-line estimate.
constexpr float kRemainingCap = 20.0f;
constexpr float kGateAxisEpsilon = 1e-6f;

float PlanarDistance(const Vec3f& a, const Vec3f& b)
{
    return Vec2f(a.x - b.x, a.z - b.z).Length();
}

void CopyName(char* to, const char* from)
{
    std::strncpy(to, from != nullptr ? from : "", RacerProgress::kNameBytes - 1);
    // strncpy leaves no terminator when the source fills the space, so the last byte is set here;
    // names keep at most 31 characters.
    to[RacerProgress::kNameBytes - 1] = '\0';
}

/// The unit x axis turned by a stored rotation vector, made unit when it is longer than 1e-6.
Vec3f GateAxis(const RaceOrientation& orientation)
{
    Vec3f axis = Quat::RotateVector(Quat::FromRotationVector(orientation.rotation), {1.0f, 0.0f, 0.0f});
    const float length = axis.Length();
    return length > kGateAxisEpsilon ? axis / length : axis;
}

// The gate runs half to each side of the point along the axis, seen from above: at x 10, z 20 with
// axis (1, 0, 0) and half 5, the ends are (15, 20) and (5, 20).
RacerProgress::Gate MakeGate(const Vec3f& at, const Vec3f& axis, float half)
{
    return {{at.x + axis.x * half, at.z + axis.z * half, at.x - axis.x * half, at.z - axis.z * half}};
}

} // namespace

void RacerProgress::Init(uint32_t given)
{
    // Only forgets the index. A record that is still on a chain needs Reset first, which removes
    // the cursor from the path manager.
    cursor = -1;
    pathCursor.ResetGates();
    pathCursor.finishReached = 0;
    name[0] = '\0';
    checkpoints.Free();
    gates.Free();
    splits.Free();
    remaining = kUnknownRemaining;
    unbound = 1;
    id = given;
}

void RacerProgress::Reset()
{
    if (cursor >= 0 && context != nullptr && context->paths != nullptr)
        context->paths->RemoveCursor(cursor);
    cursor = -1;
    pathCursor.ResetGates();
    pathCursor.gates.Free();
}

bool RacerProgress::Start(int32_t givenKind, AIDriver* givenOwner, const Vec3f& at)
{
    // Later starts keep the first kind and owner until Init sets unbound again.
    if (unbound != 0) {
        unbound = 0;
        kind = givenKind;
        owner = givenOwner;
    }
    checkpoints.Clear();
    remaining = kUnknownRemaining;
    passed = 0;
    crossingRadius = kStartRadius;
    lap = 0;
    // A player's name is not set here; GetName fills it on first use.
    if (kind == kAIDriver && owner != nullptr) {
        // The name is a text of the game's table: copied as text, never used as a format.
        const TextTable* texts = context != nullptr ? context->texts : nullptr;
        CopyName(name, texts != nullptr ? texts->GetText(owner->nameText) : "");
    } else if (kind == kHelicopter) {
        CopyName(name, "helico");
    }
    previousPosition = position = at;
    displacement = Vec3f();
    reactionDelay = kStartReactionDelay;
    state = kNothing;
    finished = 0;
    // A rank of -1 tells RankRacers that there is no earlier place, so the first ranking causes no
    // reaction.
    rank = -1;
    return true;
}

bool RacerProgress::SetCourse(const Vec3f& at, const MissionInfo& course, AIDriver* givenOwner, int32_t givenKind,
                              const RaceContext& given)
{
    // Must precede Start, which looks up the driver's name through the context.
    context = &given;
    Start(givenKind, givenOwner, at);
    // Replaces the position that Start took from at: the racer begins at the course's own start.
    position = previousPosition = course.startPosition;
    finishPosition = course.endPosition;
    startPosition = course.startPosition;
    for (uint32_t i = 0; i < course.checkpoints.GetCount(); ++i)
        checkpoints.Add(course.checkpoints[i]);
    const auto n = static_cast<int32_t>(checkpoints.GetCount());
    lapCount = course.lapCount;
    finishIndex = n;
    // The finish counts as the last passage of each lap. With 4 checkpoints and 3 laps there are 5
    // passages per lap and 15 in all, hence 15 splits.
    perLapCount = n + 1;
    // A lap count of 0 (or below) still runs the course once.
    checkpointTotal = std::max(lapCount * perLapCount, perLapCount);
    splits.SetCount(static_cast<uint32_t>(checkpointTotal), false, 0.0f);
    GetCheckpoint(0, nextCheckpoint);
    forcedPassage = 0;
    forcedCompanion = 0;
    ComputeCourseLength();
    return true;
}

void RacerProgress::SetOnlineCourse(const Vec3f& at, const Vec3f& finish, const RaceContext& given)
{
    context = &given;
    Start(kPlayer, nullptr, at);
    startPosition = at;
    finishPosition = finish;
    lapCount = 1;
    // With finish index 0 and one passage per lap, GetCheckpoint gives the finish for any index.
    finishIndex = 0;
    perLapCount = 1;
    checkpointTotal = 1;
    splits.SetCount(1, false, 0.0f);
    nextCheckpoint = finish;
    crossingMode = 2;
    forcedPassage = 0;
    forcedCompanion = 0;
    ComputeCourseLength();
}

// Measures one run from the start through the checkpoints to the finish, whatever the lap count.
void RacerProgress::ComputeCourseLength()
{
    const uint32_t n = checkpoints.GetCount();
    if (n == 0) {
        courseLength = PlanarDistance(startPosition, finishPosition);
        return;
    }
    courseLength = PlanarDistance(startPosition, checkpoints[0]) + PlanarDistance(checkpoints[n - 1], finishPosition);
    for (uint32_t i = 1; i < n; ++i)
        courseLength += PlanarDistance(checkpoints[i - 1], checkpoints[i]);
}

// Needs an earlier course set-up, which supplies the context and lapCount. The options and gates
// are filled in before AddCursor receives the path cursor, and a cursor from an earlier call is
// removed first so that it does not stay on the chain.
void RacerProgress::AttachToChain(uint8_t player, const MissionInfo& course)
{
    playerFlag = player;
    pathCursor.options.straightGaps = 1;
    pathCursor.options.profileRow = 6;
    pathCursor.options.profileColumn = 1;
    IAPathBlockManager* paths = context != nullptr ? context->paths : nullptr;
    if (paths == nullptr)
        return;
    InitCursorGates(pathCursor, course, lapCount, context->World());
    if (cursor >= 0)
        paths->RemoveCursor(cursor);
    cursor = paths->AddCursor(pathCursor);
    pathCursor.finishReached = 0;
    position = previousPosition = course.startPosition;
    UpdateRemaining();
}

// Adds one gate per checkpoint in course order and the finish last, so that IndexInLap also
// indexes the gates. The old gates are cleared before any return, so none from an earlier race
// remain.
void RacerProgress::BuildGates(float radius, const MissionInfo& mission)
{
    crossingMode = 1;
    gates.Clear();
    const auto orientationOf = [&](uint32_t i) {
        return i < mission.orientations.GetCount() ? mission.orientations[i] : RaceOrientation();
    };
    if (mission.KindByte() == RaceDesc::kLevelRaceKind) {
        for (uint32_t i = 0; i < mission.checkpoints.GetCount(); ++i) {
            const float width = i < mission.checkpointGateWidths.GetCount() ? mission.checkpointGateWidths[i] : 0.0f;
            // The mission's width is used as the half length here, whereas the road width below is
            // halved first.
            gates.Add(MakeGate(mission.checkpoints[i], GateAxis(orientationOf(i)), width));
        }
        gates.Add(MakeGate(mission.endPosition, GateAxis(mission.endRotation), mission.endGateWidth));
        crossingRadius = radius;
        return;
    }
    const RaceWorld world = context != nullptr ? context->World() : RaceWorld();
    if (world.world == nullptr || world.roads == nullptr)
        return;
    float largest = 0.0f;
    const auto add = [&](const Vec3f& at, const RaceOrientation& orientation) {
        const float half = 0.5f * GetRaceGateWidth(world, mission, at.x, at.z);
        gates.Add(MakeGate(at, GateAxis(orientation), half));
        largest = std::max(largest, half);
    };
    for (uint32_t i = 0; i < mission.checkpoints.GetCount(); ++i)
        add(mission.checkpoints[i], orientationOf(i));
    add(mission.endPosition, mission.endRotation);
    // The radius covers the widest gate's half length, so the distance test does not reject a
    // crossing near a gate's end.
    crossingRadius = largest;
}

bool RacerProgress::HasPassedCheckpoint() const
{
    const float d = PlanarDistance(position, nextCheckpoint);
    switch (crossingMode) {
    case 0:
        return d <= crossingRadius;
    case 1: {
        // A cheap distance test ahead of the segment test; the helicopter skips it and may cross
        // at any distance.
        if (d > crossingRadius && kind != kHelicopter)
            return false;
        // Gates were not built (no generated world or roads): nothing counts as passed.
        const int32_t gate = IndexInLap();
        if (gate >= static_cast<int32_t>(gates.GetCount()))
            return false;
        const float* e = gates[static_cast<uint32_t>(gate)].ends;
        // After a step from x 10 to x 12 the tested segment runs from 10 to 12.2, so it overlaps
        // the next step's. This relies on previousPosition still holding the last frame's value.
        const Vec3f reach = position + (position - previousPosition) * kCrossingReach;
        return SegmentsCross2D({e[0], e[1]}, {e[2], e[3]}, {previousPosition.x, previousPosition.z}, {reach.x, reach.z});
    }
    case 2:
        // AI drivers never pass this way; the player's online target comes with the online races,
        // and until then no online passage counts.
        return false;
    default:
        return true;
    }
}

bool RacerProgress::GetCheckpoint(int32_t index, Vec3f& out) const
{
    // Wraps a race index into its lap: with 5 passages per lap, index 7 gives checkpoint 2 and
    // index 4 the finish. An index of 15 gives checkpoint 0 again, so asking one past a 3-lap race
    // is harmless.
    const int32_t k = perLapCount > 0 ? index % perLapCount : 0;
    if (k == finishIndex || k >= static_cast<int32_t>(checkpoints.GetCount()) || k < 0)
        out = finishPosition;
    else
        out = checkpoints[static_cast<uint32_t>(k)];
    return k == 0;
}

// Sums the straight legs from the given point through each passage not yet made, over all laps
// left; 0 once every passage is made.
float RacerProgress::EstimateRemaining(const Vec3f& from) const
{
    float total = 0.0f;
    Vec3f at = from;
    for (int32_t i = passed; i < checkpointTotal; ++i) {
        Vec3f next;
        GetCheckpoint(i, next);
        total += PlanarDistance(at, next);
        at = next;
    }
    return total;
}

void RacerProgress::UpdateRemaining()
{
    const int32_t scenario = context != nullptr && context->status != nullptr ? context->status->Scenario() : -1;
    // These two scenarios use the straight-line estimate alone and need no cursor.
    if (scenario == 11 || scenario == 13) {
        remaining = EstimateRemaining(position);
        return;
    }
    // Without a cursor the old value stays, which is kUnknownRemaining after a start.
    if (cursor < 0 || context == nullptr || context->paths == nullptr)
        return;
    const Vec2f at{position.x, position.z};
    const float chain = context->paths->GetRemainingDistance(cursor, &at, true);
    const float estimate = EstimateRemaining(position);
    // Keeps the chain distance between the estimate and 20 times it. For an estimate of 100, a
    // chain value of 80 becomes 100 and one of 5000 becomes 2000.
    remaining = std::min(std::max(chain, estimate), kRemainingCap * estimate);
}

float RacerProgress::GetChainRemaining() const
{
    if (cursor < 0 || context == nullptr || context->paths == nullptr)
        return 0.0f;
    return context->paths->GetRemainingDistance(cursor, nullptr, true);
}

uint32_t RacerProgress::Update(float dt, bool early)
{
    // Also keeps the split index below in range. The stored state is left alone, so a finished
    // racer still counts as finished although this returns kNothing.
    if (passed >= checkpointTotal)
        return kNothing;
    MissionStatus_G* status = context != nullptr ? context->status : nullptr;
    if (cursor >= 0 && context->paths != nullptr) {
        pathCursor.holdPoint = {nextCheckpoint.x, nextCheckpoint.z};
        pathCursor.holdAtPoint = playerFlag;
        context->paths->MoveCursor(cursor, {position.x, position.z}, 0.0f);
    }
    uint32_t result = kNothing;
    if (HasPassedCheckpoint() || forcedPassage != 0) {
        // A forced passage counts for one checkpoint only.
        forcedPassage = 0;
        if (status != nullptr)
            status->lastPasser = this;
        if (checkpointTotal != 0) {
            const float clock = status != nullptr ? status->RaceClock() : 0.0f;
            // Stored before passed goes up, so the first passage fills slot 0. An early racer's
            // 62.5 becomes 62.4999, which puts it ahead of another with the same clock.
            splits[static_cast<uint32_t>(passed)] = early ? clock - kEarlySplit : clock;
        }
        ++passed;
        GetCheckpoint(passed, nextCheckpoint);
        result = kCheckpoint;
        // With 5 passages per lap and 3 laps, the 5th and 10th passages return kLap and the 15th
        // finishes the race. The lap then steps back from 3 to 2, the index of the last lap.
        if (passed % perLapCount == 0) {
            ++lap;
            if (lap >= lapCount) {
                lap = lapCount - 1;
                remaining = 0.0f;
                state = kFinished;
                finished = 1;
                return kFinished;
            }
            result = kLap;
        }
    }
    // Runs after the passage, so the distance is measured to the new next checkpoint.
    if (state < kFinished)
        UpdateRemaining();
    displacement = position - previousPosition;
    // Must follow HasPassedCheckpoint and the displacement, which both need the old position.
    previousPosition = position;
    reactionDelay -= dt;
    state = result;
    return result;
}

const char* RacerProgress::GetName()
{
    if (kind != kPlayer)
        return name;
    // The name is kept once found, so later calls do not look it up again; Init empties it.
    if (name[0] == '\0' && gData.saveManager != nullptr)
        CopyName(name, gData.saveManager->GetGamerName());
    if (name[0] == '\0')
        CopyName(name, gTextTable.GetText(kPlayerNameText));
    return name;
}

float RacerProgress::GateWidth(int32_t gate) const
{
    if (gate < 0 || gate >= static_cast<int32_t>(gates.GetCount()))
        return 0.0f;
    const float* e = gates[static_cast<uint32_t>(gate)].ends;
    return Vec2f(e[0] - e[2], e[1] - e[3]).Length();
}

// Serves as the order for std::sort, so it must be strict: a racer compared with itself gives
// false. Finished racers come before running ones, a last split of 61.2 beats 61.9, and 300 metres
// left beats 450.
bool RacerProgress::IsAhead(const RacerProgress& a, const RacerProgress& b)
{
    if (a.IsFinished() != b.IsFinished())
        return a.IsFinished();
    const float va = a.IsFinished() ? a.LastSplit() : a.remaining;
    const float vb = b.IsFinished() ? b.LastSplit() : b.remaining;
    if (va != vb)
        return va < vb;
    return a.id < b.id;
}

// Drops the first matching pointer and keeps the order of the rest; the racer itself is not
// deleted.
void RacerList::Remove(const RacerProgress* racer)
{
    for (uint32_t i = 0; i < racers.GetCount(); ++i) {
        if (racers[i] == racer) {
            racers.RemoveAt(i);
            return;
        }
    }
}

// Ranks come from the list as the previous call sorted it, so a change of place shows one call
// later. Finished racers are skipped and keep their last rank. The sort comes last because the
// loop uses list positions as ranks and to find neighbours.
void RankRacers(RacerList& list)
{
    list.rankChanged = 0;
    int32_t count = 0;
    const auto n = static_cast<int32_t>(list.racers.GetCount());
    for (int32_t j = 0; j < n; ++j) {
        RacerProgress& racer = *list.racers[uint32_t(j)];
        if (racer.IsFinished()) {
            ++count;
            continue;
        }
        const int32_t old = racer.rank;
        racer.rank = j;
        if (old == -1 || old == j)
            continue;
        // A racer that fell from 1 to 2 reacts to the one now just ahead, at 1; one that rose from
        // 3 to 2 reacts to the one now just behind, at 3.
        const int32_t neighbour = j > old ? j - 1 : j + 1;
        // After a racer has been removed, the place behind may no longer exist: moving from 3 to 2
        // in a list of 3 has no neighbour at 3.
        if (neighbour < 0 || neighbour >= n)
            continue;
        NotifyRankChange(*list.racers[uint32_t(neighbour)], racer, j - old);
        list.rankChanged = 1;
    }
    list.finishedCount = count;
    if (n > 1) {
        RacerProgress** first = &list.racers[0];
        std::sort(first, first + n,
                  [](const RacerProgress* a, const RacerProgress* b) { return RacerProgress::IsAhead(*a, *b); });
    }
}

// The index is a place in the current order and holds only until the list is sorted or changed.
int32_t FindPlayerRacerIndex(const RacerList& list)
{
    for (uint32_t i = 0; i < list.racers.GetCount(); ++i)
        if (list.racers[i] != nullptr && list.racers[i]->kind == RacerProgress::kPlayer)
            return static_cast<int32_t>(i);
    return -1;
}

RacerProgress* FindPlayerRacer(const RacerList& list)
{
    const int32_t index = FindPlayerRacerIndex(list);
    return index < 0 ? nullptr : list.racers[uint32_t(index)];
}

// Stops at the first running racer, so one that finished further down since the last sort is not
// counted yet.
int32_t CountFinishedAtHead(const RacerList& list)
{
    int32_t count = 0;
    while (count < static_cast<int32_t>(list.racers.GetCount()) && list.racers[uint32_t(count)]->IsFinished())
        ++count;
    return count;
}
