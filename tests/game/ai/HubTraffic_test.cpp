// The hubs' traffic vehicles: their store, their circuits and the active list, the map's forced
// hub, and the catch and its reward.

#include "game/ai/HubTraffic.h"

#include "engine/physics/PhysicObj_Z.h"
#include "game/ai/HubElement.h"
#include "game/ai/HubTrafficLinks.h"
#include "tests/worldgen/roads/RoadFixtures.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kRingType = 6;   // CHEMIN_DOUBLE: loops may use it
constexpr float kRingSide = 500.0f;

/// The road traffic's side as the hub traffic sees it: five candidates chosen by the largest
/// squared distance (ties to the later slot), and a realization that gives each hub candidate
/// the vehicle slot of its candidate index, at the item's place.
struct FakeRoadTraffic : HubTrafficSlots {
    // One index runs through all these arrays: candidate k becomes vehicle slot k, with its
    // position and body at k.
    std::array<float, 5> candidates{};
    std::array<HubTrafficItem*, 5> candidateItems{};
    std::array<bool, 5> live{};
    std::array<Vec3f, 5> positions{};
    std::array<PhysicObj_Z, 5> bodies;
    std::vector<int32_t> removed;

    FakeRoadTraffic() { ResetCandidates(); }
    void ResetCandidates()
    {
        // A free place counts as farther away than any real distance, so free places are used up
        // before a candidate is displaced.
        candidates.fill(1e24f);
        candidateItems.fill(nullptr);
    }
    // Returns the place given to the offer, or -1 if all five are nearer. With distances 9, 4, 9,
    // 1, 2 an offer of 5 takes place 2, the later of the two nines, and an offer of 10 is refused.
    int32_t OfferCandidate(float x) override
    {
        int32_t largest = -1;
        float value = x;
        for (int32_t k = 0; k < 5; ++k) {
            // Comparing with >= does two things: a tie moves on to the later place, and an offer
            // equal to the largest distance still replaces it.
            if (candidates[static_cast<size_t>(k)] >= value) {
                value = candidates[static_cast<size_t>(k)];
                largest = k;
            }
        }
        if (largest < 0)
            return -1;
        candidates[static_cast<size_t>(largest)] = x;
        // Forgets the displaced item. The place stays empty until TakeHubCandidate fills it, and
        // Realize skips it if nobody does.
        candidateItems[static_cast<size_t>(largest)] = nullptr;
        return largest;
    }
    void TakeHubCandidate(int32_t candidate, HubTrafficItem& item) override { candidateItems[static_cast<size_t>(candidate)] = &item; }
    void RemoveVehicle(int32_t slot) override
    {
        // Only the road side forgets the vehicle here; resetting the item's vehicleSlot is left to
        // the hub traffic.
        removed.push_back(slot);
        live[static_cast<size_t>(slot)] = false;
    }
    void SetVehicleDistance(int32_t, float) override {}
    bool GetVehiclePosition(int32_t slot, Vec3f& out) override
    {
        // A slot without a vehicle leaves out untouched, so the caller keeps whatever it held.
        if (!live[static_cast<size_t>(slot)])
            return false;
        out = positions[static_cast<size_t>(slot)];
        return true;
    }
    PhysicObj_Z* GetVehicleBody(int32_t slot) override
    {
        return live[static_cast<size_t>(slot)] ? &bodies[static_cast<size_t>(slot)] : nullptr;
    }
    // Stands in for the road traffic's creation of vehicles after the hub pass. It writes the slot
    // back into the item, which is how the hub traffic learns that it has a vehicle.
    void Realize()
    {
        for (size_t c = 0; c < 5; ++c) {
            HubTrafficItem* item = candidateItems[c];
            // An item that already has a vehicle is skipped, so positions keeps the place where
            // the vehicle was made and does not follow the item on later frames.
            if (item == nullptr || item->vehicleSlot >= 0)
                continue;
            item->vehicleSlot = static_cast<int16_t>(c);
            live[c] = true;
            const Vec2f at = item->position;
            // The item moves on a plane: the y of its 2D position is the world's z.
            positions[c] = Vec3f(at.x, 0.0f, at.y);
            bodies[c].contactFlags = HubTraffic::kTrafficFlag | HubTraffic::kCatchableFlag;
        }
    }
};

/// The career's side: two hubs' entries, the rewards granted, the lines run and the messages shown.
struct FakeCareer : HubTrafficHost {
    // Two empty hubs: 2 cannot turn into a vector implicitly, so the braces take it as the size.
    std::vector<std::vector<HubElement>> hubs{2};
    std::vector<int32_t> granted;
    std::vector<std::string> lines;
    struct Shown {
        int32_t value;
        int32_t kind;
        float duration;
    };
    std::vector<Shown> messages;

    HubElement* FindElement(int32_t hub, int32_t entry) override
    {
        // An unknown hub or entry gives null, and the signs are checked before the casts to
        // size_t, which would turn -1 into a huge index.
        if (hub < 0 || hub >= static_cast<int32_t>(hubs.size()) || entry < 0 ||
            entry >= static_cast<int32_t>(hubs[static_cast<size_t>(hub)].size()))
            return nullptr;
        // Points into the vector, so it stays valid only until another entry is pushed to the same
        // hub.
        return &hubs[static_cast<size_t>(hub)][static_cast<size_t>(entry)];
    }
    void GrantReward(int32_t, const HubElement& element) override { granted.push_back(element.rewardType); }
    void ExecLine(const char* line) override { lines.emplace_back(line); }
    void ShowMessage(int32_t value, int32_t kind, float duration) override { messages.push_back({value, kind, duration}); }
};

/// A square ring of four roads, 500 on a side, with its south-west corner at the origin.
class HubTrafficTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each road ends where the next begins and the fourth returns to the origin, which closes
        // the loop a circuit needs.
        AddTestRoad(*roads, {{0, 0}, {kRingSide, 0}}, kRingType);
        AddTestRoad(*roads, {{kRingSide, 0}, {kRingSide, kRingSide}}, kRingType);
        AddTestRoad(*roads, {{kRingSide, kRingSide}, {0, kRingSide}}, kRingType);
        AddTestRoad(*roads, {{0, kRingSide}, {0, 0}}, kRingType);
        // The store is finished before the graph binds to it.
        FinishTestStore(*roads);
        graph->Bind(roads.get());
        clock.Set(1000000);
    }

    /// Declares an entry of the hub around the ring (or over the given rectangle) and adds it.
    int32_t AddEntry(int32_t hub, std::array<float, 4> rect = {-100, -100, 600, 600},
                     int32_t reward = HubElement::kVistaPoint)
    {
        HubElement element;
        element.rewardType = reward;
        std::copy(rect.begin(), rect.end(), element.rect);
        element.vehicleKey = 0x1234;
        auto& entries = career.hubs[static_cast<size_t>(hub)];
        entries.push_back(element);
        // The entry index is the element's place in its hub, so a catch can find it again through
        // FindElement. Adding does not rebuild the grid; Frame does that before its update.
        return traffic.Add(hub, static_cast<int32_t>(entries.size()) - 1, element, nullptr);
    }

    /// One frame as the road traffic runs it: candidates reset, the hub pass, the realization.
    void Frame(float dt = 0.1f)
    {
        // The clock moves before the update, so the items are placed for the time at the end of
        // the frame. A test that wants a given time sets the clock dt earlier.
        clock.AddSeconds(dt);
        // Each frame's offers compete afresh; without the reset, old distances would keep later
        // offers out.
        slots.ResetCandidates();
        traffic.RebuildGridIfDirty();
        traffic.UpdateHubVehicles({graph.get(), player, &slots}, clock, dt);
        slots.Realize();
    }

    // The graph is bound to the raw pointer, so the store is declared first and outlives it.
    std::unique_ptr<StockRoads> roads = std::make_unique<StockRoads>();
    std::unique_ptr<RoadGraph> graph = std::make_unique<RoadGraph>();
    HubTraffic traffic;
    FakeRoadTraffic slots;
    FakeCareer career;
    // The centre of the ring, 250 from every side.
    Vec3f player{250.0f, 0.0f, 250.0f};
    Time40_Z clock;
};

// True on any of the four sides: the point must be near one of a pair of lines and also between
// the corners. (500, 250) passes, while (500, 700) is on the line x = 500 but beyond the corner.
bool OnRing(const Vec2f& p)
{
    const float tolerance = 0.5f;
    const bool onX = std::fabs(p.x) < tolerance || std::fabs(p.x - kRingSide) < tolerance;
    const bool onZ = std::fabs(p.y) < tolerance || std::fabs(p.y - kRingSide) < tolerance;
    return (onX && p.y > -tolerance && p.y < kRingSide + tolerance) ||
           (onZ && p.x > -tolerance && p.x < kRingSide + tolerance);
}

} // namespace

TEST(HubTrafficStore, RectanglesAreCutTo8000FromTheirFirstSidesAndFoundOnce)
{
    struct Case {
        std::array<float, 4> rect;
        std::array<int16_t, 4> box;
    };
    // Boxes hold half units. In the second case x is cut from -20000..0 to -20000..-12000, stored
    // as -10000 and -6000, and z ends at 8100, stored as 4050. In the third, z spans 8001, so its
    // end is cut to -1000 and stored as -500.
    const Case cases[] = {
        {{0, 0, 500, 600}, {0, 0, 250, 300}},
        {{-20000, 100, 0, 20000}, {-10000, 50, -6000, 4050}},
        {{1000, -9000, 9000, -999}, {500, -4500, 4500, -500}},
    };
    StockSpecialTraffic store;
    for (const Case& c : cases)
        store.AddItem(0, 0, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    // Adding only marks the store; the grid is built on the first rebuild, which also clears the
    // mark.
    ASSERT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.RebuildIfDirty());
    EXPECT_FALSE(store.IsDirty());
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(store.Item(i).box[k], cases[i].box[static_cast<size_t>(k)]);
    }
    // The big boxes span many of the 64 x 64 cells; each item is listed once, and a far corner
    // that the grid clamps onto its edge finds nothing.
    int32_t found[8];
    EXPECT_EQ(store.CollectInRect(-30000, -30000, 30000, 30000, found, 8), 3);
    // Inside the second item's cut rectangle, x from -20000 to -12000 and z from 100 to 8100, and
    // away from the others.
    EXPECT_EQ(store.CollectInRect(-19000, 5000, -18000, 6000, found, 8), 1);
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(store.CollectInRect(-90000, -90000, -80000, -80000, found, 8), 0);
}

TEST_F(HubTrafficTest, AnItemDrivesTheCircuitOfItsRectangleAndOneWithoutRoadNeverGetsAVehicle)
{
    const int32_t onRoad = AddEntry(0);
    // This rectangle lies beyond the ring's far corner at (500, 500), so it holds no road to make
    // a circuit from.
    const int32_t noRoad = AddEntry(1, {700, 700, 900, 900});
    Frame();
    // Being active does not depend on having a circuit: the item without a road counts too.
    EXPECT_EQ(traffic.ActiveCount(), 2);
    ASSERT_NE(traffic.State(onRoad).circuit, nullptr);
    EXPECT_NEAR(traffic.State(onRoad).circuit->loop.length, 4 * kRingSide, 0.5f);
    EXPECT_TRUE(OnRing(traffic.State(onRoad).position));
    const int16_t slot = traffic.State(onRoad).vehicleSlot;
    EXPECT_GE(slot, 0);
    EXPECT_EQ(traffic.State(noRoad).circuit, nullptr);
    EXPECT_FLOAT_EQ(traffic.State(noRoad).squaredDistance, HubTraffic::kFarAway);

    // It moves at 17 units a second along the ring, its shown direction following its heading.
    const Vec2f before = traffic.State(onRoad).position;
    Frame(1.0f);
    const Vec2f after = traffic.State(onRoad).position;
    // The straight distance equals the distance driven only while both points are on the same side
    // of the ring; across a corner it would be shorter.
    EXPECT_NEAR((after - before).Length(), 17.0f, 0.6f);
    EXPECT_NEAR(traffic.State(onRoad).shownDirection.Length(), 1.0f, 1e-3f);

    // Forcing the hub of the empty rectangle, wherever the player is, gives it nothing either.
    player = Vec3f(5000.0f, 0.0f, 5000.0f);
    HubMapRecord records[4];
    // The first call for a hub only forces it and lists nothing, hence 0.
    EXPECT_EQ(traffic.ListHubVehicles(records, 4, 1, {graph.get(), player, &slots}, clock), 0);
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(traffic.ActiveCount(), 1);
    EXPECT_EQ(traffic.ActiveItem(0), noRoad);
    EXPECT_EQ(traffic.State(noRoad).circuit, nullptr);
    EXPECT_EQ(traffic.State(noRoad).vehicleSlot, -1);
    // The item left behind lost its circuit and its vehicle.
    EXPECT_EQ(traffic.State(onRoad).circuit, nullptr);
    EXPECT_EQ(traffic.State(onRoad).vehicleSlot, -1);
    // Three frames passed, yet the vehicle was removed just once, and from the slot it had been
    // given.
    EXPECT_EQ(slots.removed, (std::vector<int32_t>{slot}));
}

TEST_F(HubTrafficTest, TheSameClockTimePutsAnItemAtTheSamePlaceOnEveryVisit)
{
    const int32_t item = AddEntry(0);
    Frame();
    const Vec2f first = traffic.State(item).position;
    const Time40_Z then = clock;
    // The player leaves (the item loses its circuit) and comes back when the clock reads the
    // same time again, as after a reload.
    player = Vec3f(9000.0f, 0.0f, 9000.0f);
    Frame();
    ASSERT_EQ(traffic.State(item).circuit, nullptr);
    player = Vec3f(250.0f, 0.0f, 250.0f);
    clock = then;
    // Frame adds the 0.1 back before it updates, so the update sees exactly the time saved in
    // then.
    clock.SubSeconds(0.1f);
    Frame();
    EXPECT_NEAR(traffic.State(item).position.x, first.x, 1e-3f);
    EXPECT_NEAR(traffic.State(item).position.y, first.y, 1e-3f);
}

TEST_F(HubTrafficTest, AtMost32ItemsAreActiveAndOnlyTheNearestBecomeVehicles)
{
    // Every entry has the same rectangle around the player, so all 40 qualify and only the limit
    // keeps some of them out.
    for (int32_t i = 0; i < 40; ++i)
        AddEntry(0);
    Frame();
    EXPECT_EQ(traffic.ActiveCount(), HubTraffic::kMaxActive);
    int32_t realized = 0;
    for (int32_t i = 0; i < traffic.ItemCount(); ++i)
        realized += traffic.State(i).vehicleSlot >= 0 ? 1 : 0;
    // One for each of the five candidate places, however many items are active.
    EXPECT_EQ(realized, 5);
    HubMapRecord near[40];
    // Lists the active items whether or not they have a vehicle, so the count is well above the
    // five realized.
    EXPECT_EQ(traffic.ListNearHubVehicles(near, 40, &slots), HubTraffic::kMaxActive);
}

TEST_F(HubTrafficTest, TheMapsHubIsListedFromItsSecondCallAndReleasedOnTheFifthPassWithoutOne)
{
    AddEntry(0);
    // Some 20000 units from the player, so only forcing its hub can make this item active.
    const int32_t far = AddEntry(1, {20000, 20000, 20600, 20600});
    traffic.RebuildGridIfDirty();
    HubMapRecord records[4];
    // Marker values that show later whether the listing wrote to the vehicle's position.
    records[0].vehicleX = 77.0f;
    records[0].vehicleZ = 88.0f;
    const HubTrafficFrame frame{graph.get(), player, &slots};
    EXPECT_EQ(traffic.ListHubVehicles(records, 4, 1, frame, clock), 0);
    EXPECT_EQ(traffic.ForcedHub(), 1);
    ASSERT_EQ(traffic.ListHubVehicles(records, 4, 1, frame, clock), 1);
    EXPECT_EQ(records[0].hubIndex, 1);
    EXPECT_EQ(records[0].entryIndex, 0);
    // The far item drives no circuit here (no road there) and has no vehicle: its vehicle
    // position stays as the caller's array held it.
    EXPECT_FLOAT_EQ(records[0].vehicleX, 77.0f);
    EXPECT_FLOAT_EQ(records[0].vehicleZ, 88.0f);

    // Each Frame is a pass in which the map does not ask. Four of them leave the hub forced, with
    // the near and the far item both active, and the fifth releases it.
    for (int32_t pass = 1; pass <= 4; ++pass) {
        Frame();
        EXPECT_EQ(traffic.ForcedHub(), 1) << pass;
        EXPECT_TRUE(traffic.ActiveCount() == 2) << pass;
    }
    Frame();
    EXPECT_EQ(traffic.ForcedHub(), -1);
    EXPECT_EQ(traffic.ActiveCount(), 1);
    // The remaining item is the one around the player.
    EXPECT_NE(traffic.ActiveItem(0), far);
}

TEST_F(HubTrafficTest, ListedItemsGiveTheirVehiclesPositionAndShownDirection)
{
    const int32_t item = AddEntry(0);
    Frame();
    const HubTrafficFrame frame{graph.get(), player, &slots};
    HubMapRecord records[2];
    // The result is dropped on purpose: this call only forces hub 0, and the second one lists it.
    traffic.ListHubVehicles(records, 2, 0, frame, clock);
    ASSERT_EQ(traffic.ListHubVehicles(records, 2, 0, frame, clock), 1);
    const int16_t slot = traffic.State(item).vehicleSlot;
    ASSERT_GE(slot, 0);
    // The record holds two places: the vehicle's, taken from its slot, and the item's own point on
    // the circuit, checked below.
    EXPECT_FLOAT_EQ(records[0].vehicleX, slots.positions[static_cast<size_t>(slot)].x);
    EXPECT_FLOAT_EQ(records[0].vehicleZ, slots.positions[static_cast<size_t>(slot)].z);
    EXPECT_FLOAT_EQ(records[0].x, traffic.State(item).position.x);
    // The plane's y is again the world's z, for directions as for positions.
    EXPECT_FLOAT_EQ(records[0].directionZ, traffic.State(item).shownDirection.y);
}

TEST_F(HubTrafficTest, TouchingACatchableVehicleTwiceGrantsItsRewardOnce)
{
    struct Case {
        int32_t reward;
        int32_t kind;
        int32_t value;
    };
    // Each row gives the reward, the kind of message and the value shown. Only a vehicle reward
    // passes on the element's vehicleKey; the others pass -1.
    const Case cases[] = {
        {HubElement::kVistaPoint, 10, -1},
        {HubElement::kVehicleLivery, 9, -1},
        {HubElement::kChallenge, 11, -1},
        {HubElement::kVehicle, 8, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        // A catch changes the entry, the body's flags and the item, so every case starts with its
        // own objects. Only the graph, the player and the clock come from the fixture.
        HubTraffic fresh;
        FakeRoadTraffic freshSlots;
        FakeCareer freshCareer;
        HubElement element;
        element.rewardType = c.reward;
        element.rect[0] = element.rect[1] = -100.0f;
        element.rect[2] = element.rect[3] = 600.0f;
        element.vehicleKey = 0x1234;
        freshCareer.hubs[0].push_back(element);
        fresh.Add(0, 0, element, nullptr);
        fresh.RebuildGridIfDirty();
        fresh.UpdateHubVehicles({graph.get(), player, &freshSlots}, clock, 0.1f);
        freshSlots.Realize();
        // A slot of -1 becomes a huge size_t, so the check below also stops the case when no
        // vehicle was made.
        const size_t slot = static_cast<size_t>(fresh.State(0).vehicleSlot);
        ASSERT_LT(slot, 5u);
        const Vec3f at = freshSlots.positions[slot];
        // Farther than the catch distance: nothing.
        EXPECT_FALSE(fresh.CheckCatch(at + Vec3f(4.0f, 0.0f, 0.0f), freshCareer, freshSlots));
        // About 1.41 away, which is close enough, while 4 was too far.
        EXPECT_TRUE(fresh.CheckCatch(at + Vec3f(1.0f, 0.0f, 1.0f), freshCareer, freshSlots));
        // The second touch still reports a catch, but the reward, the save line and the message
        // below must each appear only once.
        EXPECT_TRUE(fresh.CheckCatch(at, freshCareer, freshSlots));
        const HubElement& entry = freshCareer.hubs[0][0];
        EXPECT_EQ(entry.caught, 1);
        EXPECT_EQ(entry.reported, 1);
        EXPECT_EQ(freshCareer.granted, (std::vector<int32_t>{c.reward}));
        EXPECT_EQ(freshCareer.lines, (std::vector<std::string>{"SaveGameData"}));
        ASSERT_EQ(freshCareer.messages.size(), 1u);
        EXPECT_EQ(freshCareer.messages[0].kind, c.kind);
        EXPECT_EQ(freshCareer.messages[0].value, c.value);
        EXPECT_FLOAT_EQ(freshCareer.messages[0].duration, 5.0f);
        EXPECT_EQ(freshSlots.bodies[slot].contactFlags & 0x102u, 0u);
        EXPECT_FALSE(fresh.State(0).catchable);
    }
}
