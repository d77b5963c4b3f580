/*
 * Checks a world's life: loading from a payload, registration with the world manager, the lists
 * and grids it keeps, and its removal. Most tests first create the nodes and objects, then load a
 * world whose stored keys refer to them, because linking resolves those keys during the load. The
 * world's index is shared state: the manager hands it out at Finalize and the nodes of the root's
 * tree carry it too. Handle collection also matters, since the fixture ends each test with a sweep
 * that must leave no object alive.
 */
#include "engine/world/World_Z.h"

#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/SceneMarkers.h"
#include "tests/engine/world/WorldFixture.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Counts the calls a world passes on, so a test can tell one activation from two.
class CountingManipulator : public Manipulator_Z {
public:
    void Update(float) override {}
    void Activated() override { ++activations; }
    void Deactivated() override { ++deactivations; }
    void Reinit() override { ++reinits; }
    int activations = 0;
    int deactivations = 0;
    int reinits = 0;
};

} // namespace

TEST_F(WorldTest, LoadsAndLinksItsBlockGridsAndLists)
{
    Node_Z& root = MakeNode("ROOT");
    MakeNode("ZONE_NODE", &root);
    MakeObject("ROCK", 1.0f);
    // A semicolon in the text becomes a carriage return and line feed and the square brackets are
    // dropped, so "line one;[two]" loads as "line one\r\ntwo".
    WorldContent content = Rooted("ROOT");
    content.text = "line one;[two]";
    content.objects = {NameKeyOf("ROCK"), NameKeyOf("MISSING")};
    content.zoneNodes = {NameKeyOf("ZONE_NODE")};
    content.list9 = {NameKeyOf("ROCK")};
    World_Z& world = LoadWorld("W", content);

    EXPECT_EQ(world.resources.root, root.GetHandle());
    EXPECT_EQ(std::string(world.resources.text.begin(), world.resources.text.end()), "line one\r\ntwo");
    ASSERT_EQ(world.objects.GetCount(), 2u);
    EXPECT_EQ(world.objects[0], classes->FindNamedObject(NameKeyOf("ROCK")));
    EXPECT_TRUE(world.objects[1].IsNull()) << "an unknown key stays as a null entry";
    EXPECT_EQ(world.list9[0], world.objects[0]);
    EXPECT_EQ(world.objects.GetSpare(), 0u);
    // Lists stored empty hold no block.
    EXPECT_EQ(world.graphs.GetArray(), nullptr);
    EXPECT_EQ(world.list7.GetArray(), nullptr);
    ASSERT_NE(world.GetDisplayGrid(), nullptr);
    EXPECT_EQ(world.GetDisplayGrid()->GetColumns(), 10);
}

TEST_F(WorldTest, RefusesAPayloadThatRunsPastItsBytesAndStaysAsItWas)
{
    TestConsole console;
    MakeNode("ROOT");
    WorldContent content = Rooted("ROOT");
    content.text = "abc";
    content.objects = {1, 2, 3};
    content.list9 = {4};
    const std::vector<uint8_t> good = Bytes(content);

    auto* world = classes.Get<World_Z>(classes->NewNamedObject(NameKeyOf("World_Z"), NameKeyOf("W")));
    // Tries every proper prefix, from no bytes to one short of the whole, on the same world. A
    // refused load must therefore leave nothing behind that would upset the next one.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        ByteReader reader(good.data(), cut);
        ASSERT_FALSE(world->Load(reader)) << cut;
    }
    EXPECT_NE(std::strstr(console->History(), ">? World_Z"), nullptr);
    EXPECT_EQ(world->objects.GetCount(), 0u);
    EXPECT_EQ(world->resources.rootKey, 0u);
    // The grid object exists even though no load succeeded; only its set-up is missing.
    EXPECT_FALSE(world->GetDisplayGrid()->IsSetUp());

    // A count far past the payload is refused before anything is allocated.
    std::vector<uint8_t> huge = good;
    const size_t resourcesCount = 24;
    // With the count stored low byte first, this is its top byte: 0x7F makes it at least
    // 0x7F000000, over two billion entries.
    huge[resourcesCount + 3] = 0x7F;
    ByteReader reader(huge.data(), huge.size());
    EXPECT_FALSE(world->Load(reader));
}

TEST_F(WorldTest, RegistersAtFinalizeAndTheNextWorldReusesAFreedSlot)
{
    Node_Z& rootA = MakeNode("ROOT_A");
    Node_Z& childA = MakeNode("CHILD_A", &rootA);
    World_Z& a = LoadWorld("A", Rooted("ROOT_A"));
    Node_Z& rootB = MakeNode("ROOT_B");
    World_Z& b = LoadWorld("B", Rooted("ROOT_B"));
    EXPECT_EQ(a.GetWorldIndex(), 0);
    EXPECT_EQ(b.GetWorldIndex(), 1);
    EXPECT_EQ(childA.worldIndex, 0);
    EXPECT_EQ(rootB.worldIndex, 1);
    EXPECT_EQ(worlds.GetLiveCount(), 2);
    EXPECT_EQ(worlds.AddWorld(a.GetHandle()), 0) << "a world already there keeps its slot";
    EXPECT_EQ(worlds.GetLiveCount(), 2);
    // Lower-case "b" finds the world named "B", so name keys ignore case.
    EXPECT_EQ(worlds.FindWorld(NameKeyOf("b")), 1);
    EXPECT_EQ(worlds.GetWorldOfNode(childA), a.GetHandle());

    // Frees slot 0 while B keeps index 1; indices are not shifted down, as B's nodes still carry
    // theirs.
    worlds.RemoveWorld(a.GetHandle(), false);
    EXPECT_EQ(worlds.FindWorld(NameKeyOf("A")), -1);
    EXPECT_EQ(worlds.GetLiveCount(), 1);

    Node_Z& rootC = MakeNode("ROOT_C");
    Node_Z& childC = MakeNode("CHILD_C", &rootC);
    World_Z& c = LoadWorld("C", Rooted("ROOT_C"));
    EXPECT_EQ(c.GetWorldIndex(), 0);
    EXPECT_EQ(childC.worldIndex, 0);
    EXPECT_EQ(rootC.worldIndex, 0);
    // Had this node kept 0, it would now seem to belong to C, which has taken over that slot.
    EXPECT_EQ(childA.worldIndex, Node_Z::kNoWorld) << "the removed world's nodes give up the index";
    EXPECT_EQ(NodeWorld::Get(0), &c);
    // Three worlds were added in all, but C went into the freed slot, so the table did not grow to
    // three.
    EXPECT_EQ(worlds.GetSlotCount(), 2);
}

TEST_F(WorldTest, TrackedNodesAreCollectedAtFinalizeOnce)
{
    Node_Z& root = MakeNode("ROOT");
    Node_Z& tracked = MakeNode("TRACKED", &root);
    Node_Z& plain = MakeNode("PLAIN", &root);
    NodeObject_Z& object = MakeObject("BOX", 5.0f);
    tracked.SetObject(&object);
    // With cells of 100, x 150 and z 250 both lie in the middle of a cell, and the radius of 5
    // keeps the object clear of the borders.
    tracked.SetPosition({150.0f, 0.0f, 250.0f});
    // Has to be set before the load, because Finalize gathers the nodes that carry it.
    tracked.flags |= Node_Z::kTracked;
    root.Update();
    World_Z& world = LoadWorld("W", Rooted("ROOT"));

    ASSERT_EQ(world.trackedNodes.GetCount(), 1u);
    EXPECT_EQ(world.trackedNodes[0], tracked.GetHandle());
    EXPECT_EQ(tracked.worldIndex, world.GetWorldIndex());
    EXPECT_EQ(tracked.GetFlags() & World_Z::kTrackedNodeFlags, World_Z::kTrackedNodeFlags);
    EXPECT_EQ(plain.GetFlags() & Node_Z::kTracked, 0u);
    EXPECT_EQ(tracked.displaySeadEntry, -1) << "kept out of the display grid";
    EXPECT_NE(tracked.collisionSeadEntry, -1);
    EXPECT_EQ(root.GetFlags() & World_Z::kRootFinalizeFlags, 0x100u) << "0x20 is taken by the light refresh";

    // Adding a node that is already tracked must change nothing: not the list, nor the flags, nor
    // the collision grid entry. The values are kept here to compare after the second add.
    const uint32_t flags = tracked.GetFlags();
    const int32_t entry = tracked.collisionSeadEntry;
    world.AddTrackedNode(tracked.GetHandle());
    EXPECT_EQ(world.trackedNodes.GetCount(), 1u);
    EXPECT_EQ(tracked.GetFlags(), flags);
    EXPECT_EQ(tracked.collisionSeadEntry, entry);

    EXPECT_TRUE(world.RemoveNode(tracked.GetHandle()));
    // The second call returns false because the node is no longer in any of the world's lists.
    EXPECT_FALSE(world.RemoveNode(tracked.GetHandle()));
    world.AddCameraNode(plain.GetHandle());
    EXPECT_EQ(plain.GetFlags() & World_Z::kCameraNodeFlags, World_Z::kCameraNodeFlags);
    EXPECT_EQ(world.cameraNodes.GetCount(), 1u);
}

TEST_F(WorldTest, FindObjectByKeyPrefersARootTreeNode)
{
    Node_Z& root = MakeNode("ROOT");
    Node_Z& node = MakeNode("TWIN", &root);
    // An unnamed object with the same key, listed among the world's objects.
    const Handle_Z twin = classes->NewObject(NameKeyOf("NodeObject_Z"), NameKeyOf("TWIN"));
    MakeObject("ONLY_LISTED", 1.0f);
    WorldContent content = Rooted("ROOT");
    content.objects = {NameKeyOf("ONLY_LISTED")};
    World_Z& world = LoadWorld("W", content);
    // Added by handle after the load: the key TWIN in the content would be looked up during
    // linking and could find the node instead.
    world.objects.Add(twin);

    EXPECT_EQ(world.FindObjectByKey(NameKeyOf("TWIN")), node.GetHandle());
    EXPECT_EQ(world.FindObjectByKey(NameKeyOf("ONLY_LISTED")), world.objects[0]);
    EXPECT_TRUE(world.FindObjectByKey(NameKeyOf("NOWHERE")).IsNull());

    // Without a root only the objects are searched.
    world.resources.root = Handle_Z();
    EXPECT_EQ(world.FindObjectByKey(NameKeyOf("TWIN")), twin);
}

TEST_F(WorldTest, TheWorldManagerKeepsItsWorldsAndTheirListsAlive)
{
    // The markers let the handle check reach the world through the world manager; without them the
    // check below would collect the world as well.
    RegisterWorldAndLibraryMarkers(*classes);
    Node_Z& root = MakeNode("ROOT");
    MakeNode("CHILD", &root);
    MakeObject("LISTED", 1.0f);
    const Handle_Z orphan = MakeObject("ORPHAN", 1.0f).GetHandle();
    WorldContent content = Rooted("ROOT");
    content.zoneObjects = {NameKeyOf("LISTED")};
    World_Z& world = LoadWorld("W", content);
    const Handle_Z worldHandle = world.GetHandle();

    // Collects whatever no marker reaches. CHILD survives through the root's tree and LISTED
    // through the zone objects, while ORPHAN is held by nothing and goes.
    classes->CheckHandles();
    EXPECT_NE(classes->Resolve(worldHandle), nullptr);
    EXPECT_NE(classes->FindNamedObject(NameKeyOf("CHILD")).Get(), nullptr);
    EXPECT_NE(classes->FindNamedObject(NameKeyOf("LISTED")).Get(), nullptr);
    EXPECT_EQ(classes->Resolve(orphan), nullptr);

    // Passing true deletes the world and its node tree at once, with no further handle check;
    // passing false, as in the slot test, only unregisters it.
    worlds.RemoveWorld(worldHandle, true);
    EXPECT_EQ(classes->Resolve(worldHandle), nullptr);
    EXPECT_EQ(classes->FindNamedObject(NameKeyOf("CHILD")).Get(), nullptr);
    // Empty markers keep nothing alive, so the check in the fixture's destructor can collect what
    // is left and find a live count of zero.
    classes->SetMarker(HandleCheckStage::World, {});
    classes->SetMarker(HandleCheckStage::SystemData, {});
}

TEST_F(WorldTest, ActivationDrivesTheWorldsManipulators)
{
    ManipulatorManager_Z manipulators;
    ScopedSlot<ManipulatorManager_Z> manipulatorSlot{gData.manipulatorManager, &manipulators};
    classes->RegisterClass(nullptr, "CountingManipulator", &ConstructForTest<CountingManipulator>);
    MakeNode("ROOT");
    World_Z& world = LoadWorld("W", Rooted("ROOT"));
    auto* m = classes.Get<CountingManipulator>(classes->NewObject(NameKeyOf("CountingManipulator"), 9));
    world.AddManipulator(m->GetHandle());

    world.Activate();
    // The second call must do nothing on an active world, which is why the count below stays at 1.
    world.Activate();
    EXPECT_TRUE(world.AreGridsActive());
    EXPECT_TRUE(m->IsActive());
    EXPECT_EQ(m->activations, 1);
    world.Reset();
    EXPECT_EQ(m->reinits, 1);
    world.Deactivate();
    EXPECT_FALSE(world.AreGridsActive());
    EXPECT_FALSE(m->IsActive());
    EXPECT_EQ(m->deactivations, 1);
    // Deleted while the local manager is still in its slot; both are gone by the time the
    // fixture's destructor runs.
    classes->Delete(m->GetHandle(), false);
}

TEST_F(WorldTest, FindZoneHitWalksTheZoneNodesLastFirst)
{
    classes->RegisterClass("ResourceObject_Z", "CameraZone_Z", &ConstructForTest<CameraZone_Z>);
    Node_Z& root = MakeNode("ROOT");
    std::vector<Node_Z*> nodes;
    for (const char* name : {"Z0", "Z1", "Z2"}) {
        Node_Z& node = MakeNode(name, &root);
        // The zone's key is the node's key plus one, so that the names in zoneNodes resolve to the
        // nodes and not to the zones.
        auto* zone = classes.Get<CameraZone_Z>(classes->NewNamedObject(NameKeyOf("CameraZone_Z"), NameKeyOf(name) + 1));
        // The smallest zone that can be hit: one point, an edge from that point to itself, and one
        // polygon, record and slice. All three zones are alike, so only the order of the walk
        // decides which one answers.
        zone->points.Add({0.0f, 0.0f, 0.0f});
        zone->edges.Add({0, 0});
        zone->polygons.Add(ZonePolygon{});
        zone->records.Add(CameraZoneRecord{});
        zone->recordIndices.Add(0);
        zone->slices.Add({1, 0});
        node.SetObject(zone);
        nodes.push_back(&node);
    }
    WorldContent content = Rooted("ROOT");
    content.zoneNodes = {NameKeyOf("Z0"), NameKeyOf("Z1"), NameKeyOf("Z2")};
    World_Z& world = LoadWorld("W", content);

    CameraZoneHit hit;
    // With -1 the walk begins at the end and Z2 answers; with 1 it is Z1; 5 lies past the three
    // nodes and finds nothing.
    ASSERT_TRUE(world.FindZoneHit({}, hit, -1));
    EXPECT_EQ(hit.zone, nodes[2]->object->GetHandle());
    ASSERT_TRUE(world.FindZoneHit({}, hit, 1));
    EXPECT_EQ(hit.zone, nodes[1]->object->GetHandle());
    EXPECT_FALSE(world.FindZoneHit({}, hit, 5));

    Sphere sphere;
    EXPECT_EQ(world.GetLastZone(sphere), nodes[2]->object->GetHandle());
    // The nodes let go of their zones before the fixture's destructor sweeps both.
    for (Node_Z* node : nodes)
        node->SetObject(nullptr);
}

namespace {

/// A generated world that counts the stops of its generation.
class StopCountingGenWorld : public GenWorld_Z {
public:
    // Replaces the base method without calling it, so a stop is only counted.
    void Stop() override { ++stops; }
    int stops = 0;
};

} // namespace

TEST_F(WorldTest, SweepingStopsTheGenerationOfEveryUnmarkedWorldOnly)
{
    classes->RegisterClass("ResourceObject_Z", "StopCountingGenWorld", &ConstructForTest<StopCountingGenWorld>);
    MakeNode("ROOT_A");
    World_Z& a = LoadWorld("A", Rooted("ROOT_A"));
    MakeNode("ROOT_B");
    World_Z& b = LoadWorld("B", Rooted("ROOT_B"));
    auto* generatedA = classes.Get<StopCountingGenWorld>(
        classes->NewNamedObject(NameKeyOf("StopCountingGenWorld"), NameKeyOf("GEN_A")));
    auto* generatedB = classes.Get<StopCountingGenWorld>(
        classes->NewNamedObject(NameKeyOf("StopCountingGenWorld"), NameKeyOf("GEN_B")));
    ASSERT_NE(generatedA, nullptr);
    ASSERT_NE(generatedB, nullptr);
    // Set by hand after the load, as the payloads name no generated world.
    a.resources.generatedWorld = generatedA->GetHandle();
    b.resources.generatedWorld = generatedB->GetHandle();
    // As the engine closes: the marks cleared, then the sweep; a world still marked keeps going.
    classes->ClearMarks();
    // Only B is marked, so the sweep must stop A's generation once and leave B's alone.
    classes->MarkHandle(b.GetHandle());
    worlds.SweepGenerated();
    EXPECT_EQ(generatedA->stops, 1);
    EXPECT_EQ(generatedB->stops, 0);
}
