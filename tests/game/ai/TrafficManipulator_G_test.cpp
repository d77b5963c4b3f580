// The road traffic: circuits of the cells around the player, the traffic clock, the five nearest
// candidates and their vehicle agents.

#include "game/ai/TrafficManipulator_G.h"
#include "engine/agents/MovingAgent_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "game/ai/HubElement.h"
#include <algorithm>
#include <iterator>

#include "engine/kernel/Globals.h"
#include "engine/kernel/ServiceSwitches.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr uint8_t kRoadType = 11;   // ROUTE_SIMPLE, a type that circuits use

/// Square rings of road, their graph and a traffic manager whose player stands where a test puts
/// it, facing +z; vehicle agents are made by the test's class manager.
class TrafficTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        SetUpRoadTypes(colour, colour, colour);
        classes->RegisterClass("BaseObject_Z", "MVehicle_G", &Construct<MVehicle_G>);
        traffic->playerFixed = true;
        traffic->player.present = true;
        traffic->spawnVehicle = [this] {
            ++made;
            return refuse > 0 ? (--refuse, Handle_Z()) : classes->NewObjectAutoName("MVehicle_G");
        };
        TrafficSwitch = 1;
    }
    void TearDown() override
    {
        TrafficSwitch = 1;
        traffic.reset();
        classes.DeleteAll();
    }
    template <class T> static BaseObject_Z* Construct() { return new T(); }

    /// A square ring of four roads with its lower left corner at (x, z) and that perimeter.
    void AddRing(float x, float z, float perimeter)
    {
        const float side = perimeter / 4.0f;
        const Vec2f a{x, z}, b{x + side, z}, c{x + side, z + side}, d{x, z + side};
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, a}}) {
            // Roads of at most 1000 units with points at most 100 apart, as the store packs them.
            const int32_t roads = static_cast<int32_t>(std::ceil((to - from).Length() / 1000.0f));
            for (int32_t r = 0; r < roads; ++r) {
                const Vec2f start = from + (to - from) * (float(r) / float(roads));
                const Vec2f end = from + (to - from) * (float(r + 1) / float(roads));
                const int32_t steps = static_cast<int32_t>(std::ceil((end - start).Length() / 100.0f));
                std::vector<Vec2f> points;
                for (int32_t s = 0; s <= steps; ++s)
                    points.push_back(start + (end - start) * (float(s) / float(steps)));
                int32_t count = static_cast<int32_t>(points.size());
                ASSERT_GE(store.AddRoad(points.data(), count, kRoadType), 0);
            }
        }
    }
    void Bind()
    {
        store.BuildGrid(true);
        store.LinkJunctions();
        graph->Bind(&store);
    }
    /// A ring of 2400 around the player at (1000, 900) and one 8000 east of it.
    void AddNearRings()
    {
        AddRing(700.0f, 700.0f, 2400.0f);
        AddRing(8700.0f, 700.0f, 2400.0f);
        Bind();
        PlayerAt(1000.0f, 900.0f);
    }
    RaceWorld World() { return {nullptr, &store, graph.get()}; }
    void Frame(float dt = 0.1f)
    {
        traffic->trafficClock.Set(traffic->trafficClock.Get() + static_cast<uint64_t>(std::lround(dt * 1000.0f)));
        traffic->UpdateTraffic(World(), dt);
    }
    void PlayerAt(float x, float z) { traffic->player.position = Vec3f(x, 0.0f, z); }
    int32_t Realized() const
    {
        int32_t n = 0;
        for (const TrafficVehicleRecord& record : traffic->records)
            n += record.free == 0 ? 1 : 0;
        return n;
    }

    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    TestClassManager classes;
    StockRoads store;
    std::unique_ptr<RoadGraph> graph = std::make_unique<RoadGraph>();
    std::unique_ptr<TrafficManipulator_G> traffic = std::make_unique<TrafficManipulator_G>();
    int32_t made = 0;
    int32_t refuse = 0;
};

TEST(TrafficCircuits, OneVehicleForEach600UnitsOfCircuitFromOneToSixteen)
{
    struct Case {
        float length;
        int32_t vehicles;
    };
    const Case cases[] = {{300.0f, 1}, {1000.0f, 1}, {1200.0f, 2}, {5000.0f, 8}, {9700.0f, 16}, {40000.0f, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(TrafficManipulator_G::VehiclesForLength(c.length), c.vehicles);
    }
}

TEST_F(TrafficTest, EachCellAroundThePlayerTakesTheCircuitOfItsBoxWithItsVehicles)
{
    // A ring of 1000 in cell (0, 0) lies in the boxes of the four cells whose two-cell boxes hold
    // it; a ring of 9700 in cell (1, 1) in those of (0, 0), (0, 1), (1, 0) and (1, 1).
    AddRing(100.0f, 100.0f, 1000.0f);
    AddRing(2100.0f, 2100.0f, 9700.0f);
    Bind();
    PlayerAt(1000.0f, 1000.0f);
    Frame();
    struct Case {
        int32_t i, j;
        float length;
        int32_t vehicles;
    };
    const Case cases[] = {{-1, -1, 1000.0f, 1}, {-1, 0, 1000.0f, 1}, {1, 1, 9700.0f, 16}, {-2, -2, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + " " + std::to_string(c.j));
        const TrafficCellSlot& cell = traffic->cells[TrafficManipulator_G::SlotOfCell(c.i, c.j)];
        EXPECT_EQ(cell.key, TrafficManipulator_G::KeyOfCell(c.i, c.j));
        EXPECT_EQ(cell.vehicleCount, c.vehicles);
        if (c.vehicles > 0) {
            EXPECT_NEAR(cell.circuit.loop.length, c.length, 1.0f);
        }
    }
}

TEST_F(TrafficTest, TheSameClockTimeGivesEveryVehicleTheSamePlaceOnEachVisit)
{
    AddRing(2100.0f, 2100.0f, 9700.0f);
    Bind();
    PlayerAt(3000.0f, 3000.0f);
    traffic->trafficClock.Set(123456);
    Frame(0.0f);
    Frame(0.0f);
    const TrafficCellSlot& cell = traffic->cells[TrafficManipulator_G::SlotOfCell(1, 1)];
    ASSERT_EQ(cell.vehicleCount, 16);
    Vec2f first[16];
    for (int32_t k = 0; k < 16; ++k)
        first[k] = cell.places[k].Position();
    // Away until the cache holds other cells in those slots, then back at the same clock time.
    PlayerAt(11000.0f, 11000.0f);
    Frame();
    EXPECT_NE(cell.key, TrafficManipulator_G::KeyOfCell(1, 1));
    PlayerAt(3000.0f, 3000.0f);
    traffic->trafficClock.Set(123456);
    Frame(0.0f);
    Frame(0.0f);
    for (int32_t k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(cell.places[k].Position().x, first[k].x, 1e-3f);
        EXPECT_NEAR(cell.places[k].Position().y, first[k].y, 1e-3f);
    }
    // Vehicles are spaced along the circuit: a sixteenth of it apart.
    EXPECT_NEAR(std::fmod(traffic->VehicleDistance(cell, TrafficManipulator_G::SlotOfCell(1, 1), 1)
                              - traffic->VehicleDistance(cell, TrafficManipulator_G::SlotOfCell(1, 1), 0) + 9700.0f,
                          9700.0f),
                9700.0f / 16.0f, 1.0f);
}

TEST_F(TrafficTest, AtMostFiveAgentsDriveBesideTheRoadAt17AndTwoCellsOfOneCachePlaceReplaceEachOthersVehicles)
{
    // A ring of 2400 around the player is the circuit of the four cells whose boxes hold it: 16
    // points, of which the five nearest ahead are realized. The ring 8000 east lies in the cells
    // of the same cache places.
    AddNearRings();
    for (int32_t frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_EQ(Realized(), 5);
    for (const TrafficVehicleRecord& record : traffic->records) {
        ASSERT_EQ(record.free, 0);
        const Vec2f g = record.place->Position();
        // Left of the way of travel, half the paved half width (7.5 for this road type: 3.75) from
        // its middle; the blend toward the point ahead moves it a little on the ring's corners.
        const float lane = record.direction.x * (record.position.z - g.y) - record.direction.z * (record.position.x - g.x);
        EXPECT_GT(lane, 2.5f);
        EXPECT_LT(lane, 5.0f);
        const auto* vehicle = dynamic_cast<const MVehicle_G*>(record.vehicle.Get());
        ASSERT_NE(vehicle, nullptr);
        EXPECT_NEAR(vehicle->velocity.Length(), 17.0f, 0.01f);
    }
    EXPECT_EQ(made, 5);
    // Over to the other ring: the cells of the first lose their slots and their vehicles.
    PlayerAt(9000.0f, 900.0f);
    Frame();
    EXPECT_EQ(traffic->cells[TrafficManipulator_G::SlotOfCell(-1, -1)].key, TrafficManipulator_G::KeyOfCell(3, -1));
    for (const TrafficVehicleRecord& record : traffic->records)
        if (record.free == 0) {
            EXPECT_GT(record.position.x, 9000.0f) << "a vehicle of the replaced cells was kept";
        }
}

TEST_F(TrafficTest, SwitchingTrafficOffRemovesItsVehiclesAndOnBringsThemBackAnAgentNotMadeIsTriedNextFrame)
{
    AddNearRings();
    Frame();   // the cells take their circuits
    refuse = 5;
    Frame();
    EXPECT_EQ(Realized(), 0);
    EXPECT_EQ(made, 5) << "each candidate asked once";
    Frame();
    EXPECT_EQ(Realized(), 5) << "tried again the next frame";
    TrafficSwitch = 0;
    Frame();
    EXPECT_EQ(Realized(), 0);
    EXPECT_EQ(traffic->cells[TrafficManipulator_G::SlotOfCell(0, 0)].key, TrafficCellSlot::kEmptyKey);
    TrafficSwitch = 1;
    Frame();
    Frame();
    EXPECT_EQ(Realized(), 5);
}

TEST(TrafficCandidates, TheLargestOfSixSquaredDistancesIsRefusedOrEvictedTiesToTheLaterSlot)
{
    struct Case {
        float offer;
        int32_t slot;
    };
    // Empty slots hold 1e24: the first five offers fill them from the last. Then the slots hold
    // 100 300 200 400 500 (slots 0 to 4 in reverse order of the offers).
    const Case cases[] = {{500.0f, 4}, {400.0f, 3}, {200.0f, 2}, {300.0f, 1}, {100.0f, 0},
                          {600.0f, -1},   // larger than every slot
                          {500.0f, 4},    // as large as the largest: it takes that slot
                          {50.0f, 4},     // evicts 500
                          {400.0f, 3},    // 400 in slot 3 is the largest now; equal takes it
                          {350.0f, 3},    // evicts that 400
                          {350.0f, 3},    // as large as the largest: slot 3 again
                          {351.0f, -1}, {1000.0f, -1}};
    TrafficManipulator_G traffic;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        EXPECT_EQ(traffic.OfferCandidate(c.offer), c.slot);
    }
}

TEST(TrafficCandidates, APointIsOfferedWithin450OfThePlayerAnd350OfThePoint225Ahead)
{
    struct Case {
        Vec2f q;
        bool offered;
    };
    // The player at the origin facing +z: the look-ahead point is (0, 225).
    const Case cases[] = {{{0.0f, 440.0f}, true},   {{0.0f, 460.0f}, false}, {{0.0f, -100.0f}, true},
                          {{0.0f, -130.0f}, false}, {{300.0f, 200.0f}, true}, {{350.0f, 280.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.q.x) + " " + std::to_string(c.q.y));
        EXPECT_EQ(TrafficManipulator_G::IsNearPoint(c.q, {0.0f, 0.0f}, {0.0f, 225.0f}), c.offered);
    }
}

TEST(TrafficClock, TheTrafficClockNeverRunsBackwardAndAGameClockASecondAndAHalfBehindResetsTheTraffic)
{
    struct Step {
        uint64_t game;
        uint64_t after;
        bool reset;
    };
    const Step steps[] = {
        {5000, 5000, false},   // unset: takes the game clock
        {5000, 5010, false},   // a frame that did not move it: 10 ms on
        {6000, 6000, false},
        {5500, 6010, false},   // half a second behind: the traffic clock holds, 10 ms on
        {5010, 6020, false},   // exactly a second behind the traffic clock's 6010
        {4500, 4500, true},    // 1.52 s behind: the traffic starts again from the game clock
        {4600, 4600, false},
    };
    TrafficManipulator_G traffic;
    traffic.fresh = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.game);
        traffic.cells[0].key = 1;
        Time40_Z game;
        game.Set(step.game);
        traffic.UpdateClock(game);
        EXPECT_EQ(game.Get(), step.after) << "written back into the game clock";
        EXPECT_EQ(traffic.trafficClock.Get(), step.after);
        EXPECT_EQ(traffic.cells[0].key == TrafficCellSlot::kEmptyKey, step.reset);
    }
}

TEST(TrafficClock, AHeldCircuitWaitsThenCatchesUpAtUpTo27Over17AndAtTripleSpeedOutOfSight)
{
    TrafficCircuit circuit;
    RoadLoop loop;
    loop.length = 1700.0f;
    circuit.Start(loop);
    Time40_Z game;
    game.Set(10000);
    circuit.AdvanceClock(game, 0.1f);
    EXPECT_EQ(circuit.clock.Get(), 10000u) << "in step it takes the game clock";
    circuit.catchUp = TrafficCircuit::CatchUp::Held;
    for (int32_t frame = 0; frame < 100; ++frame) {
        game.Set(game.Get() + 100);
        circuit.AdvanceClock(game, 0.1f);
    }
    EXPECT_EQ(circuit.clock.Get(), 10000u) << "held, the whole circuit waits";
    EXPECT_NEAR(circuit.Lag(game), 170.0f, 0.01f);
    circuit.catchUp = TrafficCircuit::CatchUp::CatchingUp;
    float fastest = 0.0f;
    int32_t frames = 0;
    while (circuit.catchUp == TrafficCircuit::CatchUp::CatchingUp && frames < 10000) {
        game.Set(game.Get() + 100);
        circuit.AdvanceClock(game, 0.1f);
        fastest = std::max(fastest, circuit.rate);
        ++frames;
    }
    EXPECT_EQ(circuit.catchUp, TrafficCircuit::CatchUp::InStep);
    EXPECT_EQ(circuit.clock.Get(), game.Get());
    EXPECT_LE(fastest, 27.0f / 17.0f + 0.011f);
    EXPECT_GT(fastest, 1.5f);
    // Out of sight: three times the frame's time until in step.
    circuit.catchUp = TrafficCircuit::CatchUp::CatchingUpUnseen;
    circuit.clock.Set(game.Get() - 1000);
    game.Set(game.Get() + 100);
    circuit.AdvanceClock(game, 0.1f);
    EXPECT_EQ(game.Get() - circuit.clock.Get(), 800u);
}

TEST_F(TrafficTest, AVehiclePushedMoreThanFiveOffItsPlaceHoldsItsCircuitWhichCatchesUpOnceItIsBack)
{
    AddNearRings();
    Frame();
    Frame();
    TrafficVehicleRecord& record = traffic->records[0];
    ASSERT_EQ(record.free, 0);
    auto* vehicle = dynamic_cast<MVehicle_G*>(record.vehicle.Get());
    ASSERT_NE(vehicle, nullptr);
    TrafficCircuit circuit;
    circuit.Start(record.place->loop != nullptr ? *record.place->loop : RoadLoop());
    const RaceWorld world = World();
    vehicle->position = record.position + Vec3f(4.0f, 0.0f, 0.0f);
    traffic->PlaceVehicle(circuit, record, world, 0.1f);
    EXPECT_EQ(circuit.catchUp, TrafficCircuit::CatchUp::InStep) << "4 off its place";
    vehicle->position = record.position + Vec3f(6.0f, 0.0f, 0.0f);
    traffic->PlaceVehicle(circuit, record, world, 0.1f);
    EXPECT_EQ(circuit.catchUp, TrafficCircuit::CatchUp::Held);
    vehicle->position = record.position;
    traffic->PlaceVehicle(circuit, record, world, 0.1f);
    EXPECT_EQ(circuit.catchUp, TrafficCircuit::CatchUp::CatchingUp);
}

TEST_F(TrafficTest, TheNearestRealizedVehicleIsFoundOverTheGround)
{
    AddNearRings();
    EXPECT_EQ(traffic->FindNearestVehicle({1000.0f, 0.0f, 900.0f}), -1) << "nothing realized yet";
    Frame();
    Frame();
    ASSERT_GE(Realized(), 2);
    // Each realized vehicle is the nearest to where it stands, whatever the height asked from.
    for (int32_t slot = 0; slot < TrafficManipulator_G::kCandidates; ++slot)
        if (traffic->records[slot].free == 0) {
            const auto* vehicle = dynamic_cast<const MVehicle_G*>(traffic->records[slot].vehicle.Get());
            ASSERT_NE(vehicle, nullptr);
            EXPECT_EQ(traffic->FindNearestVehicle(vehicle->position + Vec3f(0.5f, 40.0f, -0.5f)), slot);
        }
}

} // namespace

TEST_F(TrafficTest, AHubVehicleNearThePlayerTakesARealizedSlotAndIsCaughtOnceByTouch)
{
    struct OneHub : HubTrafficHost {
        HubElement element;
        int32_t grants = 0;
        HubElement* FindElement(int32_t hub, int32_t entry) override { return hub == 0 && entry == 0 ? &element : nullptr; }
        void GrantReward(int32_t, const HubElement&) override { ++grants; }
        void ExecLine(const char*) override {}
        void ShowMessage(int32_t, int32_t, float) override {}
    } host;
    host.element.rewardType = HubElement::kVehicle;
    host.element.vehicleKey = 0x5151;
    const float rect[4] = {600.0f, 600.0f, 1400.0f, 1400.0f};
    std::copy(std::begin(rect), std::end(rect), host.element.rect);
    traffic->hubHost = &host;
    AddNearRings();
    traffic->hubTraffic.Add(0, 0, host.element, nullptr);
    for (int32_t f = 0; f < 3; ++f)
        Frame();
    const int16_t slot = traffic->hubTraffic.State(0).vehicleSlot;
    ASSERT_GE(slot, 0);
    const TrafficVehicleRecord& record = traffic->records[slot];
    EXPECT_EQ(record.free, 0);
    EXPECT_EQ(record.mesh, 0x5151u);
    EXPECT_EQ(record.colour, host.element.PackedColour());
    Vec3f at;
    ASSERT_TRUE(traffic->GetVehiclePosition(slot, at));
    PhysicObj_Z touched;
    touched.state.position = Vec4f(at, 1.0f);
    EXPECT_TRUE(CheckHubVehicleCatch(touched, *traffic));
    EXPECT_TRUE(CheckHubVehicleCatch(touched, *traffic));
    // Told of the touched car's agent instead, or of its body's agent as the contact hook tells
    // it, the traffic checks the same catch where the car stands.
    const auto* car = dynamic_cast<const MVehicle_G*>(record.vehicle.Get());
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(CatchTouchedHubVehicle(*car, *traffic));
    classes->RegisterClass("BaseObject_Z", "PhysicObj_Z", &Construct<PhysicObj_Z>);
    classes->RegisterClass("BaseObject_Z", "MovingAgent_Z", &Construct<MovingAgent_Z>);
    auto* carBody = dynamic_cast<PhysicObj_Z*>(classes->NewObjectAutoName("PhysicObj_Z").Get());
    auto* bodyAgent = dynamic_cast<MovingAgent_Z*>(classes->NewObjectAutoName("MovingAgent_Z").Get());
    ASSERT_NE(carBody, nullptr);
    ASSERT_NE(bodyAgent, nullptr);
    EXPECT_FALSE(CatchTouchedHubVehicle(*bodyAgent, *traffic)) << "an agent without a body names no car";
    bodyAgent->SetMove(carBody->GetHandle());
    carBody->state.position = Vec4f(at + Vec3f(500.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_FALSE(CatchTouchedHubVehicle(*bodyAgent, *traffic)) << "no hub car stands there";
    carBody->state.position = Vec4f(at, 1.0f);
    EXPECT_TRUE(CatchTouchedHubVehicle(*bodyAgent, *traffic));
    EXPECT_EQ(host.grants, 1);
    EXPECT_EQ(host.element.caught, 1);
    Frame();
    EXPECT_FALSE(traffic->hubTraffic.State(0).catchable);
}
