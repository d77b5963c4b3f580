/*
 * Tests how points of interest in a world are found, touched and rewarded, with the world, player,
 * career and console replaced by one fake service object. Points go into the world's list first;
 * Rebuild then sorts them and files them for lookup, so it has to follow a change to the list.
 * Update handles touches by distance, while Collect and CollectLiveryOnContact handle the points
 * that show an object. The message HUD is shared between tests, so both fixtures clear it before
 * use.
 */
#include "game/gps/DiscoveryPointVisibleObject.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/items/ItemCareer.h"
#include "tests/engine/play/SpawnFixture.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Point = GenWorldTerrain_Z::PointOfInterest;

// The layers above the GPS as the discovery points see them: a world, a player, a race status
// that counts its bonuses, one hub vista entry (key 7, identifier 70), one hub livery entry (key
// 8, identifier 80) and the console lines run.
class FakeDiscoveryServices : public DiscoveryServices {
public:
    GenWorldTerrain_Z* World() override { return &world; }
    // Reports a known position in every call. The vista and barrel tests leave it unset and put
    // their points at the origin.
    bool PlayerPosition(Vec3f& out) override
    {
        out = player;
        return true;
    }
    bool HasMissionStatus() override { return true; }
    bool IsRaceRunning() override { return raceRunning; }
    void AddDiscoveryBonus() override { careerPoints += 100; }
    // Answers -1 for an unknown key and for a vista already found, and the identifier 70 just
    // once, for key 7. The points take -1 to mean that there is nothing to announce or save.
    int32_t DiscoverVista(int32_t key) override
    {
        if (key != 7 || vistaDiscovered)
            return -1;
        vistaDiscovered = true;
        return 70;
    }
    // Works like DiscoverVista: key 8 gives 80 the first time and -1 afterwards.
    int32_t CollectHubLivery(int32_t key) override
    {
        if (key != 8 || liveryCollected)
            return -1;
        liveryCollected = true;
        return 80;
    }
    void RunLine(const char* line) override { lines.emplace_back(line); }

    GenWorldTerrain_Z world;
    Vec3f player;
    bool raceRunning = false;
    int32_t careerPoints = 0;
    bool vistaDiscovered = false;
    bool liveryCollected = false;
    std::vector<std::string> lines;
};

class DiscoveryPoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        points.services = &services;
        GetPlayerMessagesHUD()->Clear();
    }
    // The returned reference points into the world's vector: another Add may move the elements and
    // Rebuild reorders them. After either, read the point again through List().
    Point& Add(uint32_t kind, float x, float z, int32_t saveKey = -1)
    {
        Point point;
        point.kind = kind;
        point.position = {x, 0.0f, z};
        point.saveKey = saveKey;
        services.world.AddPointOfInterest(point);
        return services.world.PointsOfInterest().back();
    }
    std::vector<Point>& List() { return services.world.PointsOfInterest(); }
    void Frame() { points.Update(registry, 0.1f); }

    // The world's nodes take their matrices from the pool.
    Mat4x4Buffer_Z pool;
    // The pool and this slot come before the services, whose world needs them while it is built;
    // members are destroyed in reverse, so the pool also outlives that world.
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    FakeDiscoveryServices services;
    DiscoveryPointVisibleObject points;
    VisibleObjectMgr_G registry;
};

// The limit is strict: exactly 4.0 m does not touch, 3.99 m does. The list is emptied and rebuilt
// for each distance so that an earlier visited mark cannot carry over.
TEST_F(DiscoveryPoints, APointIsTouchedOnlyCloserThanFourMetres)
{
    struct Case {
        float distance;
        bool touched;
    } const cases[] = {{4.0f, false}, {3.99f, true}, {0.0f, true}, {29.0f, false}};
    for (const Case& c : cases) {
        List().clear();
        Add(DiscoveryPointVisibleObject::kTruckRespawn, 100.0f + c.distance, 100.0f);
        ASSERT_TRUE(points.Rebuild());
        services.player = {100.0f, 0.0f, 100.0f};
        Frame();
        EXPECT_EQ(List()[0].visited != 0, c.touched) << c.distance;
    }
}

// Both points lie 0.5 m from the player, well within reach, yet one frame takes one of them. The
// sums 1 and then 2 hold whichever goes first.
TEST_F(DiscoveryPoints, TwoNewPointsInOneFrameAreTakenOnTwoFrames)
{
    Add(DiscoveryPointVisibleObject::kPilotLivery, 10.0f, 10.0f);
    Add(DiscoveryPointVisibleObject::kTruckRespawn, 11.0f, 10.0f);
    points.Rebuild();
    services.player = {10.5f, 0.0f, 10.0f};
    Frame();
    EXPECT_EQ(List()[0].visited + List()[1].visited, 1);
    Frame();
    EXPECT_EQ(List()[0].visited + List()[1].visited, 2);
}

// Whether a race is running picks the message: kind 7 without one, kind 6 with one. The second
// frame still has the player on the point and must add neither a message nor a save.
TEST_F(DiscoveryPoints, AVistaShowsItsMessageAndSavesOnce)
{
    struct Case {
        bool raceRunning;
        int32_t messageKind;
    } const cases[] = {{false, 7}, {true, 6}};
    for (const Case& c : cases) {
        List().clear();
        services.lines.clear();
        // Reset because the fake gives out its identifier once; otherwise the second case would
        // get -1 and show no message.
        services.vistaDiscovered = false;
        GetPlayerMessagesHUD()->Clear();
        services.raceRunning = c.raceRunning;
        Add(DiscoveryPointVisibleObject::kVista, 0.0f, 0.0f, 7);
        points.Rebuild();
        Frame();
        Frame();
        ASSERT_EQ(GetPlayerMessagesHUD()->Queued().size(), 1u);
        EXPECT_EQ(GetPlayerMessagesHUD()->Queued()[0].kind, c.messageKind);
        EXPECT_EQ(GetPlayerMessagesHUD()->Queued()[0].value, 70);
        EXPECT_EQ(services.lines, std::vector<std::string>{"SaveGameData"});
        EXPECT_TRUE(services.vistaDiscovered);
    }
}

// Key 3 has no entry, so the fake answers -1. The point is still marked visited, which keeps it
// from being tried again each frame.
TEST_F(DiscoveryPoints, AVistaWithoutAHubEntryIsVisitedWithNoMessageNorSave)
{
    Add(DiscoveryPointVisibleObject::kVista, 0.0f, 0.0f, 3);
    points.Rebuild();
    Frame();
    EXPECT_EQ(List()[0].visited, 1);
    EXPECT_TRUE(GetPlayerMessagesHUD()->Queued().empty());
    EXPECT_TRUE(services.lines.empty());
}

// Five frames on the same point add one bonus of 100, since a visited point pays nothing more.
TEST_F(DiscoveryPoints, ABarrelPointPaysOneHundredCareerPointsOnce)
{
    Add(DiscoveryPointVisibleObject::kBarrel, 0.0f, 0.0f);
    points.Rebuild();
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_EQ(services.careerPoints, 100);
}

// Time still counts while touches are held back, so the elapsed 0.5 s is kept although the point
// stays unvisited.
TEST_F(DiscoveryPoints, NothingIsTouchedWhileGameplayIsSuspended)
{
    struct Suspended : FakeDiscoveryServices {
        bool IsGameplaySuspended() override { return true; }
    } suspended;
    suspended.world.AddPointOfInterest({});
    points.services = &suspended;
    points.Rebuild();
    points.Update(registry, 0.5f);
    EXPECT_EQ(suspended.world.PointsOfInterest()[0].visited, 0);
    EXPECT_FLOAT_EQ(points.Elapsed(), 0.5f);
}

// The expected values follow the distance divided by 20 m, held between 0.1 and 1: 10 m gives 0.5,
// 30 m is cut to 1, and 1 m would give 0.05 but is raised to 0.1.
TEST(DiscoveryPointVista, TheVistaObjectFadesAsThePlayerReachesIt)
{
    struct Case {
        float distance;
        float opacity;
    } const cases[] = {{30.0f, 1.0f}, {20.0f, 1.0f}, {10.0f, 0.5f}, {2.0f, 0.1f}, {1.0f, 0.1f}, {0.0f, 0.1f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DiscoveryPointVisibleObject::VistaOpacity(c.distance), c.opacity) << c.distance;
}

// Kind 0 asks Rebuild to choose a kind. Sorting comes first, so the six zeros move ahead of the 3
// that was added before them, and each then gets a kind from its index. The list is not sorted
// again afterwards, which is why a 5 can stand at index 1 while the 3 stays at index 6.
TEST_F(DiscoveryPoints, RebuildSortsByKindAndGivesKindZeroTheSameKindEveryTime)
{
    Add(3, 0.0f, 0.0f);
    for (int i = 0; i < 6; ++i)
        Add(0, 100.0f * static_cast<float>(i), 0.0f);
    ASSERT_TRUE(points.Rebuild());
    std::vector<uint32_t> kinds;
    for (size_t i = 0; i < 6; ++i) {
        kinds.push_back(List()[i].kind);
        EXPECT_GE(List()[i].kind, 1u);
        EXPECT_LE(List()[i].kind, 5u);
        if (i % 2 == 1) {
            EXPECT_EQ(List()[i].kind, 5u) << i;
        }
        EXPECT_EQ(List()[i].kind, DiscoveryPointVisibleObject::KindFromIndex(i));
    }
    EXPECT_EQ(List()[6].kind, 3u);

    DiscoveryPointVisibleObject without;
    // A service without a world makes Rebuild return false, where the other tests get true.
    struct NoWorld : DiscoveryServices {
        GenWorldTerrain_Z* World() override { return nullptr; }
    } none;
    without.services = &none;
    EXPECT_FALSE(without.Rebuild());
}

// Points come back in the order 299, 298 and so on. Slot 254 therefore gets 299 - 254 = 45, and
// the remaining 44 down to 0 are written one after another into slot 255, leaving 0 there. The
// count stops at 256, so the caller's array must have room for kMaxQuery values.
TEST_F(DiscoveryPoints, QueryPointsKeepsTwoHundredFiftySixTheLastSlotOverwritten)
{
    for (int i = 0; i < 300; ++i)
        Add(1, static_cast<float>(i), 0.0f);
    points.Rebuild();
    int32_t found[DiscoveryPointGrid::kMaxQuery];
    EXPECT_EQ(points.QueryPoints(0.0f, 0.0f, found), 256);
    // A cell hands its values last to first: the last found is the first point filed.
    EXPECT_EQ(found[255], 0);
    EXPECT_EQ(found[254], 45);
    EXPECT_EQ(points.QueryPoints(-60000.0f, -60000.0f, found), 0);
}

// The distance must be at least 25 m plus the given radius. With radius 5 the limit is 30 m: z 129
// is 29 m away and refused, z 130 is exactly 30 m away and accepted. A place far outside the
// points' area counts as clear.
TEST_F(DiscoveryPoints, NoDecorGrowsWithinTwentyFiveMetresOfAPoint)
{
    Add(1, 100.0f, 100.0f);
    points.Rebuild();
    struct Case {
        float x, z, radius;
        bool clear;
    } const cases[] = {
        {124.9f, 100.0f, 0.0f, false},  // radius 0 still refuses its cell's 25 m
        {125.0f, 100.0f, 0.0f, true},
        {100.0f, 129.0f, 5.0f, false},
        {100.0f, 130.0f, 5.0f, true},
        {-30000.0f, 100.0f, 0.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(points.IsClearOfPoints(c.x, 0.0f, c.z, c.radius), c.clear) << c.x << " " << c.z;
}

TEST_F(DiscoveryPoints, CollectReportsEveryPointInReachUnderItsTag)
{
    Add(DiscoveryPointVisibleObject::kVista, 0.0f, 0.0f);
    Add(DiscoveryPointVisibleObject::kBarrel, 2000.0f, 0.0f);
    points.Rebuild();
    VisibleObjectMgr_G::VisibleEntryList list;
    points.Collect(list, 10000.0f);
    ASSERT_EQ(list.Count(), 2);
    // Index 0 ends the chain, so entries are numbered from 1 and a head of 0 means an empty list.
    for (uint16_t i = list.Head(); i != 0; i = list.At(i).next) {
        EXPECT_EQ(list.At(i).key >> 28, 0xFu);
        EXPECT_EQ(list.At(i).entry->kind, 16);
    }
    // Neither entry has an instance, and an empty handle must not be taken as a match for that.
    EXPECT_FALSE(points.CollectLiveryOnContact(list, Handle_Z())) << "no livery point shows a vehicle";
}

// A game for the registry's instances: a touched livery point's shown object is any live object.
class DiscoveryLivery : public SpawnFixture {
protected:
    DiscoveryLivery()
    {
        points.services = &services;
        GetPlayerMessagesHUD()->Clear();
    }
    FakeDiscoveryServices services;
    DiscoveryPointVisibleObject points;
};

// The test marks the entry as spawned by hand and gives it a live node, in place of the vehicle a
// running game would show. Contact is then decided by comparing handles, not by distance.
TEST_F(DiscoveryLivery, ALiveryPointIsTakenOnContactOnceAndItsObjectGoesAtTheNextCollection)
{
    GenWorldTerrain_Z::PointOfInterest point;
    point.kind = DiscoveryPointVisibleObject::kVehicleLivery;
    point.position = {5.0f, 0.0f, 5.0f};
    point.saveKey = 8;
    services.world.AddPointOfInterest(point);
    points.Rebuild();
    VisibleObjectMgr_G::VisibleEntryList list;
    points.Collect(list, 10000.0f);
    ASSERT_EQ(list.Count(), 1);
    VisibleObjectMgr_G::VisibleEntry& entry = *list.At(list.Head()).entry;
    const Handle_Z shown = MakeNode("LIVERY_CAR", root).GetHandle();
    entry.spawned = 1;
    entry.instance = shown;

    EXPECT_FALSE(points.CollectLiveryOnContact(list, root->GetHandle())) << "another object is no livery point's";
    ASSERT_TRUE(points.CollectLiveryOnContact(list, shown));
    const auto& taken = services.world.PointsOfInterest()[0];
    EXPECT_EQ(taken.visited, 1);
    EXPECT_TRUE(services.liveryCollected);
    ASSERT_EQ(GetPlayerMessagesHUD()->Queued().size(), 1u);
    EXPECT_EQ(GetPlayerMessagesHUD()->Queued()[0].kind, 5) << "no race runs";
    EXPECT_EQ(GetPlayerMessagesHUD()->Queued()[0].value, 80);
    EXPECT_EQ(services.lines, std::vector<std::string>{"SaveGameData"}) << "the taken livery is saved";
    // The object is still there until the next collection, so contact is reported as true again,
    // but the visited mark keeps the reward from being given twice.
    ASSERT_TRUE(points.CollectLiveryOnContact(list, shown));
    EXPECT_EQ(GetPlayerMessagesHUD()->Queued().size(), 1u) << "a second touch gives nothing";

    // Removal happens here and not at the touch: Collect sees the visited point, clears the
    // spawned mark and empties the instance handle in the same entry.
    points.Collect(list, 10000.0f);
    EXPECT_EQ(entry.spawned, 0);
    EXPECT_EQ(entry.instance.Value(), 0u) << "the visited point's object goes";
}

} // namespace
