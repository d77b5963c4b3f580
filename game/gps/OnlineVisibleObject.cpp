#include "game/gps/OnlineGameView.h"
#include "game/gps/OnlineRaceObject.h"
#include "game/gps/RaceServices.h"
#include "game/gps/VisibleObjectContainer.h"

#include "game/agents/LocalPlayer.h"

namespace {

// Race states the watch reads: idle, the intro and the race itself.
constexpr int32_t kIdleState = 0;
constexpr int32_t kIntroState = 4;
constexpr int32_t kRacingState = 5;
// From this game state phase on the watch neither starts nor quits a race.
constexpr int32_t kLastWatchedPhase = 7;
constexpr int32_t kMoreThanRaceTypeLists = OnlineGameView::kRaceType;

/// The first race object of the table's type-4 list with its checkpoints, start stamp and start
/// point and a readable grid index; null when the table has no such list.
const OnlineRaceObject* FindRaceObject(OnlineGameView& online)
{
    if (online.TypeListCount() <= kMoreThanRaceTypeLists)
        return nullptr;
    const OnlineRaceObject* found = nullptr;
    online.ForEachRaceObject([&](const OnlineRaceObject& race) {
        int32_t count = 0;
        int32_t grid = 0;
        uint64_t stamp = 0;
        Vec2f start;
        if (!race.CheckpointCount(count) || !race.StartStamp(stamp) || !race.StartPoint(start)
            || !race.GridIndex(grid))
            return true;
        found = &race;
        return false;
    });
    return found;
}

} // namespace

void OnlineVisibleObject::Collect(VisibleObjectMgr_G::VisibleEntryList&, float)
{
    OnlineGameView* online = services != nullptr ? services->online : nullptr;
    RaceRunView* run = services != nullptr ? services->race : nullptr;
    Vec3f player;
    if (online == nullptr || run == nullptr || !online->HasObjectTable() || !GetLocalPlayerPosition(player))
        return;
    const OnlineRaceObject* race = nullptr;
    OnlineGameView::GameState state;
    if (online->HasLocalCar() && online->LocalGameState(state)) {
        if (state.phase.arrived && state.phase.value >= kLastWatchedPhase)
            return;
        if (state.further[0].arrived && state.further[1].arrived)
            race = FindRaceObject(*online);
    }
    if (race != nullptr) {
        int32_t started = 0;
        if (!race->ReadByte(OnlineRaceObject::kStarted, started))
            race->GridIndex(started);
        if (started == 0 && run->RaceState() == kIdleState && !run->QuitRequested()
            && online->PausePage() == OnlineGameView::kLobbyPage && run->SyncOnlineRaceIndex(*race))
            run->StartOnlineRace(*race);
        return;
    }
    const int32_t raceState = run->RaceState();
    if ((raceState != kIntroState && raceState != kRacingState) || !run->IsOnline())
        return;
    if (!online->IsEditedOnlineRace())
        online->PostAlert("online visible object detected mission lost", 1, 0);
    run->QuitRace();
}
