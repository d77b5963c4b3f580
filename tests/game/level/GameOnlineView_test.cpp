// The running network game as the online containers and the race start read it: a scripted
// session of the session manager, its object table holding the race, the local player's car
// and game state, and another player's car.

#include "game/level/GameOnlineView.h"

#include "engine/kernel/NetPlayManager_Z.h"
#include "net/ComOwner_Z.h"
#include "net/ComWorld_Z.h"
#include "net/GameCar_G.h"
#include "net/GameMissions_G.h"
#include "net/GameRaceStatus_G.h"
#include "net/GameState_G.h"
#include "net/NetworkGameSessionManager_G.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// The game's three object kinds of the least online play by type; plain objects for others.
class OnlineTestWorld : public ComWorld_Z {
public:
    // The world creates its objects through this call, so the casts after CreateObject in this
    // fixture hold only for the types listed here. Other types fall back to the base class.
    std::unique_ptr<ComObj_Z> NewObject(uint8_t type) override
    {
        switch (type) {
        case GameCar_G::kType: return std::make_unique<GameCar_G>();
        case GameMissions_G::kType: return std::make_unique<GameMissions_G>();
        case GameState_G::kType: return std::make_unique<GameState_G>();
        case GameRaceStatus_G::kType: return std::make_unique<GameRaceStatus_G>();
        default: return ComWorld_Z::NewObject(type);
        }
    }
};

class OnlineViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sessions.game = &game;
        game.objects = &world;
        // This id must match the car created below with id 10, since the view finds the local car
        // by it.
        game.localCarId = 10;
        game.players = {{7, "Rival"}};
        auto* own = static_cast<GameCar_G*>(world.CreateObject(GameCar_G::kType, 10, 0));
        auto* state = static_cast<GameState_G*>(world.CreateObject(GameState_G::kType, 11, 0));
        // The owner marks what belongs to the local player. The rival's car with id 20 is left out
        // of it on purpose, as is the race.
        owner.AddObject(*own);
        owner.AddObject(*state);
        state->gridSize = 4;
        // Setting a value isn't enough: a field counts as arrived only once it has been marked,
        // which is why the untouched phase reads as not arrived later.
        state->MarkFieldChanged(&state->gridSize);
        auto* other = static_cast<GameCar_G*>(world.CreateObject(GameCar_G::kType, 20, 0));
        other->driverId = 7;
        other->MarkFieldChanged(&other->driverId);
        other->position[0] = 30.0f;
        // The position is an array, and marking it by its first element covers the whole of it.
        other->MarkFieldChanged(other->position);
        race = static_cast<GameMissions_G*>(world.CreateObject(GameMissions_G::kType, 40, 0));
    }

    NetworkGameSessionManager_G sessions;
    NetworkGameSession game;
    OnlineTestWorld world;
    // Declared after the world it refers to, so it is destroyed first.
    ComOwner_Z owner{&world};
    GameMissions_G* race = nullptr;
    GameOnlineView view;
};

} // namespace

// A member that has not arrived makes its reader return false instead of handing out a default
// that looks like real data.
TEST_F(OnlineViewTest, TheRaceObjectsMembersCountOnlyOnceTheyHaveArrived)
{
    ASSERT_TRUE(view.HasObjectTable());
    // The lists are indexed by type, so a highest type of 8 needs nine of them, counted from 0.
    EXPECT_EQ(view.TypeListCount(), 9) << "lists up to the game state's type 8";
    const OnlineRaceObject* seen = view.FindRaceObject(40);
    ASSERT_NE(seen, nullptr);
    uint64_t stamp = 0;
    int32_t count = 0;
    Vec2f point;
    int32_t byte = 0;
    EXPECT_FALSE(seen->StartStamp(stamp));
    EXPECT_FALSE(seen->CheckpointCount(count));
    EXPECT_FALSE(seen->CheckpointPoint(0, point));
    EXPECT_FALSE(seen->ReadByte(OnlineRaceObject::kHour, byte));
    Time40_Z start;
    start.Set(123456);
    // Write stores the value and marks it in one go. The pointer in seen was taken earlier and
    // still shows the new values, so it reads the live object and not a copy.
    race->Write(race->startTime, start);
    race->Write(race->checkpointCount, uint8_t{2});
    race->WriteCheckpoint(1, 5.0f, -6.0f);
    race->Write(race->hour, uint8_t{13});
    race->Write(race->raceIndex, uint16_t{300});
    ASSERT_TRUE(seen->StartStamp(stamp));
    EXPECT_EQ(stamp, 123456u);
    ASSERT_TRUE(seen->CheckpointCount(count));
    EXPECT_EQ(count, 2);
    // The count says two points, but they arrive one by one, so a caller has to check each point
    // as well as the count.
    EXPECT_FALSE(seen->CheckpointPoint(0, point)) << "point 0 has not arrived";
    ASSERT_TRUE(seen->CheckpointPoint(1, point));
    EXPECT_FLOAT_EQ(point.y, -6.0f);
    ASSERT_TRUE(seen->ReadByte(OnlineRaceObject::kHour, byte));
    EXPECT_EQ(byte, 13);
    ASSERT_TRUE(seen->ReadByte(OnlineRaceObject::kRaceIndex, byte));
    // 300 does not fit in a byte: despite its name, the reader returns this 16-bit field in full.
    EXPECT_EQ(byte, 300);

    int32_t visited = 0;
    view.ForEachRaceObject([&](const OnlineRaceObject& r) {
        EXPECT_EQ(r.NetId(), 40u);
        // Returning true asks for the next object. The limit of 10 only keeps a faulty walk from
        // running on; one race exists, so one visit is expected.
        return ++visited < 10;
    });
    EXPECT_EQ(visited, 1);
    world.DeleteObject(40);
    EXPECT_EQ(view.FindRaceObject(40), nullptr);
}

// The local car, the game state and the table walk depend on the current session, so all of them
// fail cleanly once it is gone.
TEST_F(OnlineViewTest, TheLocalGameStateAndTheCarsComeFromTheSessionsTable)
{
    EXPECT_TRUE(view.HasLocalCar());
    EXPECT_EQ(view.LocalNetId(), 10u);
    OnlineGameView::GameState state;
    ASSERT_TRUE(view.LocalGameState(state));
    EXPECT_TRUE(state.gridSize.arrived);
    EXPECT_EQ(state.gridSize.value, 4);
    EXPECT_FALSE(state.phase.arrived);
    std::vector<OnlineGameView::TableObject> cars;
    view.ForEachObject([&](const OnlineGameView::TableObject& o) {
        if (o.type == OnlineGameView::kCarType)
            cars.push_back(o);
    });
    ASSERT_EQ(cars.size(), 2u);
    // The walk promises no order between the two cars, so the rival is picked by its id.
    const OnlineGameView::TableObject& other = cars[0].id == 20 ? cars[0] : cars[1];
    EXPECT_TRUE(other.hasPosition);
    EXPECT_FLOAT_EQ(other.position.x, 30.0f);
    EXPECT_FALSE(other.hasRotation);
    ASSERT_TRUE(other.driver.arrived);
    std::string name;
    // Names are looked up by driver id, here 7, and not by the car's id of 20.
    EXPECT_TRUE(view.PlayerName(other.driver.value, name));
    EXPECT_EQ(name, "Rival");
    EXPECT_FALSE(view.PlayerName(99, name));

    view.PostAlert("online visible object detected mission lost", 1, 0);
    ASSERT_EQ(sessions.alerts.size(), 1u);
    EXPECT_EQ(sessions.alerts[0].kind, 1);

    // Without a session the view must report nothing, although the world and its objects still
    // exist.
    sessions.game = nullptr;
    EXPECT_FALSE(view.HasObjectTable());
    EXPECT_FALSE(view.HasLocalCar());
    EXPECT_FALSE(view.LocalGameState(state));
}

// Being of the right type is not enough: the race status must also belong to the local owner.
// Object 21 is never added to it, so it stays untouched throughout.
TEST_F(OnlineViewTest, TheLocalPlayerIsMarkedReadyOnItsOwnRaceStatusOnly)
{
    EXPECT_FALSE(view.MarkLocalReady()) << "no race status yet";
    auto* others = static_cast<GameRaceStatus_G*>(world.CreateObject(GameRaceStatus_G::kType, 21, 0));
    EXPECT_FALSE(view.MarkLocalReady()) << "another player's race status is not ours";
    auto* own = static_cast<GameRaceStatus_G*>(world.CreateObject(GameRaceStatus_G::kType, 12, 0));
    owner.AddObject(*own);
    ASSERT_TRUE(view.MarkLocalReady());
    EXPECT_EQ(own->ready, 1);
    EXPECT_TRUE(own->IsFieldSet(&own->ready)) << "marked changed, so it is sent";
    EXPECT_EQ(own->before, 0);
    EXPECT_EQ(others->ready, 0);

    // Both statuses get values other than zero first, so it shows that only the local one is
    // cleared.
    own->before = 3;
    others->ready = 1;
    ASSERT_TRUE(view.ClearLocalRaceStatus());
    EXPECT_EQ(own->ready, 0);
    EXPECT_EQ(own->before, 0);
    // Clearing must mark the bytes too, or the zeros would not be sent to the other players.
    EXPECT_TRUE(own->IsFieldSet(&own->before)) << "both bytes marked changed";
    EXPECT_EQ(others->ready, 1);
}

// The first byte is enough alone. The second byte, an accepted invitation and a given session
// being joined each count only while a network object exists.
TEST_F(OnlineViewTest, AnInviteJoinIsPendingByItsBytesOrTheNetworkObjectsJoin)
{
    struct Case {
        const char* what;
        uint8_t first;
        uint8_t second;
        uint8_t netObject;
        uint8_t joining;
        uint8_t accepted;
        bool pending;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 1, 0, 0, false},
        {"the first byte, without a network object", 1, 0, 0, 0, 0, true},
        {"the second byte needs a network object", 0, 1, 0, 0, 0, false},
        {"the second byte", 0, 1, 1, 0, 0, true},
        {"an accepted invitation", 0, 0, 1, 0, 1, true},
        {"an accepted invitation without a network object", 0, 0, 0, 0, 1, false},
        {"a given session being joined", 0, 0, 1, 1, 0, true},
    };
    NetPlayManager_Z netPlay;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every input is written anew for each case, so nothing carries over from the row before.
        sessions.inviteJoin[0] = c.first;
        sessions.inviteJoin[1] = c.second;
        sessions.hasNetObject = c.netObject;
        sessions.joiningGivenSession = c.joining;
        netPlay.invitationAccepted = c.accepted;
        EXPECT_EQ(IsInviteJoinPending(sessions, &netPlay), c.pending);
    }
    // The bytes are cleared because either of them could report a join without asking the net-play
    // manager.
    sessions.inviteJoin[0] = sessions.inviteJoin[1] = 0;
    sessions.hasNetObject = 1;
    sessions.joiningGivenSession = 0;
    EXPECT_FALSE(IsInviteJoinPending(sessions, nullptr)) << "no net-play manager reports nothing";
}

// LeaveSession only files a request. The state itself is left for the session thread to change, so
// a caller can't expect to have left when the call returns.
TEST_F(OnlineViewTest, LeavingTheSessionAsksTheSessionThreadForStateOne)
{
    sessions.state = NetworkGameSessionManager_G::kFreeRideState;
    sessions.requestedState = 0;
    sessions.LeaveSession();
    EXPECT_EQ(sessions.requestedState, 1);
    EXPECT_EQ(sessions.state, NetworkGameSessionManager_G::kFreeRideState) << "the session thread moves it";
}
