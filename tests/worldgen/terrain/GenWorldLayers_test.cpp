/*
 * Checks what a loaded world does with the resources it links: searching object layers, making
 * decor preload records, lending road stores to the thread context and copying placed templates
 * into the scene. Objects are made before LoadWorld, whose link passes turn name keys into handles
 * and whose Finalize builds the records and hands the stores over. The preload records live in a
 * process-wide instance and the road stores are raw pointers into a resource, so both need an
 * explicit release or reset.
 */
#include "engine/geometry/Lod_Z.h"
#include "engine/geometry/Mesh_Z.h"
#include "engine/render/DrawContext.h"
#include "tests/worldgen/terrain/GenWorldFixture.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "worldgen/terrain/DecorPreload.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/TerrainBlendFactor.h"

#include <algorithm>
#include <cstring>

namespace {

// Adds the mesh, level of detail and road classes to the base fixture. Points_Z comes before
// Mesh_Z, which names it as parent.
class GenWorldLayersTest : public GenWorldTest {
protected:
    GenWorldLayersTest()
    {
        classes->RegisterClass("Object_Z", "Points_Z", nullptr);
        classes->RegisterClass("Points_Z", "Mesh_Z", &ConstructForTest<Mesh_Z>);
        classes->RegisterClass("Object_Z", "Lod_Z", &ConstructForTest<Lod_Z>);
        classes->RegisterClass("ResourceObject_Z", "GwRoad_Z", &ConstructForTest<GwRoad_Z>);
    }
    // A derived destructor runs before the base one, so the shared preload records go while the
    // fixture's objects still exist, and none reach the next test.
    ~GenWorldLayersTest() override { DecorPreloads::Instance().Release(); }

    // Sets the type number on a plain Object_Z, so a search by type can be tested without an
    // object of the matching class.
    Object_Z& MakeTyped(const char* name, uint16_t type)
    {
        Object_Z& object = classes.Make<Object_Z>("Object_Z", name);
        object.type = type;
        return object;
    }

    /// A layer of the objects ordered by their name keys, as a world's file stores it.
    static GenWorldTerrain_Z::ObjectLayer SortedLayer(std::vector<Handle_Z> objects)
    {
        // Equal keys must lie side by side for the neighbour search in FindByKey. The comparison
        // dereferences each handle, so a null handle must not be passed in.
        std::stable_sort(objects.begin(), objects.end(),
                         [](Handle_Z a, Handle_Z b) { return a.Get()->GetNameKey() < b.Get()->GetNameKey(); });
        return {0u, "TREES", objects};
    }
};

} // namespace

TEST_F(GenWorldLayersTest, FindByKeyPrefersTheAskedTypeAmongNeighboursOfTheSameKey)
{
    Object_Z& a = MakeTyped("ALPHA", 6);
    Object_Z& b = MakeTyped("BRAVO", 5);
    Object_Z& c = MakeTyped("CHARLIE", 6);
    GenWorldTerrain_Z::ObjectLayer layer = SortedLayer({a.GetHandle(), b.GetHandle(), c.GetHandle()});
    EXPECT_EQ(layer.FindByKey(NameKeyOf("BRAVO")), b.GetHandle());
    // BRAVO has the asked type 5 but another key, so it must not be returned: the type only
    // chooses among entries of one key.
    EXPECT_EQ(layer.FindByKey(NameKeyOf("CHARLIE"), 5), c.GetHandle());  // none of the type: the one found
    EXPECT_TRUE(layer.FindByKey(NameKeyOf("DELTA")).IsNull());

    // Three entries of one key (as a file may repeat an object): the type is looked for below
    // the first found, then above it.
    GenWorldTerrain_Z::ObjectLayer repeated{0u, "TREES", {a.GetHandle(), a.GetHandle(), b.GetHandle()}};
    repeated = SortedLayer(repeated.objects);
    // Both ALPHA entries hold the same handle, so either one is a right answer.
    EXPECT_EQ(repeated.FindByKey(NameKeyOf("ALPHA"), 6), a.GetHandle());
    EXPECT_TRUE(GenWorldTerrain_Z::ObjectLayer{}.FindByKey(NameKeyOf("ALPHA")).IsNull());
}

// The mesh shares the resource and comes first, yet only a Lod_Z counts, and the null handle
// between them must be passed over. The second search fails because no Lod_Z has the mesh itself
// as its datas.
TEST_F(GenWorldLayersTest, FindLodWantsTheResourceOnALevelOfDetailObject)
{
    Object_Z& resource = MakeTyped("RESOURCE", 0);
    Object_Z& mesh = MakeTyped("MESH", 6);
    mesh.datas = resource.GetHandle();
    Lod_Z& lod = classes.Make<Lod_Z>("Lod_Z", "LOD");
    lod.datas = resource.GetHandle();
    const GenWorldTerrain_Z::ObjectLayer layer{0u, "TREES", {mesh.GetHandle(), Handle_Z(), lod.GetHandle()}};
    EXPECT_EQ(layer.FindLod(resource.GetHandle()), lod.GetHandle());
    EXPECT_TRUE(layer.FindLod(mesh.GetHandle()).IsNull());
}

// Layer names are matched without regard to case, as "trees" and "Bushes" show. The tree has one
// mesh level and one that is no mesh; the bush has no levels at all and so counts as complete with
// no entries.
TEST_F(GenWorldLayersTest, FinalizePreloadsTheLevelOfDetailObjectsOfTreesThenBushes)
{
    Lod_Z& tree = classes.Make<Lod_Z>("Lod_Z", "OAK");
    Mesh_Z& bare = classes.Make<Mesh_Z>("Mesh_Z", "OAK_L0");     // a neutral mesh: no sub-mesh
    Object_Z& flat = MakeTyped("OAK_L1", 1);                     // not a mesh
    tree.levels.Add(bare.GetHandle());
    tree.levels.Add(flat.GetHandle());
    Lod_Z& bush = classes.Make<Lod_Z>("Lod_Z", "GORSE");
    MakeTyped("NOT_A_LOD", 6);
    GenWorldPayload payload;
    payload.layers.push_back({0u, "trees", {NameKeyOf("OAK"), NameKeyOf("NOT_A_LOD")}});
    payload.layers.push_back({0u, "Bushes", {NameKeyOf("GORSE")}});
    LoadWorld(payload);

    DecorPreloads& preloads = DecorPreloads::Instance();
    ASSERT_EQ(preloads.trees.size(), 1u);   // the mesh object gets no record
    const cA_DecorPreLoadTree& record = *preloads.trees[0];
    char expected[32];
    // A record is named by its object's key written as a signed decimal: a key of 0xFFFFFFFF would
    // read "-1".
    std::snprintf(expected, sizeof expected, "%d", static_cast<int32_t>(tree.GetNameKey()));
    EXPECT_STREQ(record.name, expected);
    EXPECT_TRUE(record.IsIncomplete());
    EXPECT_EQ(record.levels.GetUsedCount(), 1u);    // only the mesh level has an entry
    ASSERT_EQ(preloads.bushes.size(), 1u);
    EXPECT_FALSE(preloads.bushes[0]->IsIncomplete());
    EXPECT_EQ(preloads.bushes[0]->levels.GetUsedCount(), 0u);
    (void)bush;
}

// The thread context holds bare pointers into the road resource, and the main context gets none.
// Stop looks the resource up again and clears the pointers once it is gone; otherwise they would
// point into freed memory.
TEST_F(GenWorldLayersTest, FinalizeHandsTheRoadStoresToTheThreadContextAndStopForgetsAGoneResource)
{
    GwRoad_Z& roads = classes.Make<GwRoad_Z>("GwRoad_Z", "ROADS");
    GenWorldPayload payload;
    payload.roadNetworkKey = NameKeyOf("ROADS");
    GenWorldTerrain_Z& world = LoadWorld(payload);
    EXPECT_EQ(roads.linked, world.GetHandle());
    const AGW_TerraRoad& road = world.ThreadContext().Road();
    EXPECT_EQ(road.graph, &roads.graph);
    EXPECT_EQ(road.roads, &roads.roads);
    EXPECT_EQ(road.hubs, &roads.hubs);
    EXPECT_EQ(road.vavParks, &roads.vavParks);
    EXPECT_EQ(world.ThreadContext().BigLake().lakes, &roads.lakes);
    EXPECT_EQ(world.MainContext().Road().roads, nullptr);

    world.Stop();   // the resource still resolves: the stores stay
    EXPECT_EQ(world.ThreadContext().Road().roads, &roads.roads);
    // The reference roads is dead from here on, so the checks below compare with null and not with
    // its members.
    classes->Delete(roads.GetHandle(), false);
    world.Stop();
    EXPECT_EQ(world.ThreadContext().Road().graph, nullptr);
    EXPECT_EQ(world.ThreadContext().Road().roads, nullptr);
    EXPECT_EQ(world.ThreadContext().BigLake().lakes, nullptr);
}

// A payload without a road key must leave null pointers in both contexts, which is how the absence
// of roads is told.
TEST_F(GenWorldLayersTest, AWorldWithoutRoadNetworkKeepsNoRoadStores)
{
    GenWorldTerrain_Z& world = LoadWorld(GenWorldPayload{});
    for (GenWorldContext* context : {&world.ThreadContext(), &world.MainContext()}) {
        EXPECT_EQ(context->Road().graph, nullptr);
        EXPECT_EQ(context->BigLake().lakes, nullptr);
    }
}

TEST_F(GenWorldLayersTest, TheDecorParameterResetKeepsTheRuleCacheOnlyWhereCachesAreKept)
{
    GenWorldTerrain_Z& world = LoadWorld(GenWorldPayload{});
    GenWorldContext& thread = world.ThreadContext();
    GenWorldContext& main = world.MainContext();
    ASSERT_TRUE(thread.Parameters().HasRuleCache());
    EXPECT_FALSE(main.Parameters().HasRuleCache());
    uint32_t key[2];
    // Looks at the first two words of the sixth record. The rule cache is addressed in bytes, so
    // the key is copied out, whereas the cell cache below is indexed in words.
    std::memcpy(key, thread.Parameters().RuleCache() + 5 * DecorObjectParameters::kRuleRecordBytes, sizeof key);
    EXPECT_EQ(key[0], DecorObjectParameters::kEmptyRuleKey);
    EXPECT_EQ(key[1], DecorObjectParameters::kEmptyRuleKey);

    // A refresh or an evaluator reset gives an empty cell cache again.
    for (GenWorldContext* context : {&thread, &main}) {
        // 42 stands for a stale entry. Refresh is tried on the first record and the evaluator
        // reset on the second, which shows that the clearing goes beyond the first record.
        context->Parameters().CellCache()[0] = 42;
        context->refreshFlag = 1;
        context->Refresh();
        EXPECT_EQ(context->Parameters().CellCache()[0], DecorObjectParameters::kEmptyCellKey);
        context->Parameters().CellCache()[DecorObjectParameters::kCellRecordWords + 1] = 42;
        context->ResetEvaluators();
        EXPECT_EQ(context->Parameters().CellCache()[DecorObjectParameters::kCellRecordWords + 1],
                  DecorObjectParameters::kEmptyCellKey);
    }
    // Neither reset may give the main context the rule cache it was built without.
    EXPECT_FALSE(main.Parameters().HasRuleCache());
}

// The draw context is left as constructed, with no camera, so Update must neither step the main
// context nor change the velocity.
TEST_F(GenWorldLayersTest, AFrameWithoutACameraHandsNothingOver)
{
    GenWorldTerrain_Z& world = LoadWorld(GenWorldPayload{});
    DrawContext context;
    world.Update(context);
    EXPECT_EQ(world.MainContext().stepsDone, 0);
    EXPECT_FLOAT_EQ(world.EyeVelocity().x, 0.0f);
}

namespace {

// A template of two nodes, of which only the child carries the define text. The nodes can be made
// in member initialisers because the base constructor has already registered Node_Z; UserDefine_Z
// is registered in this constructor's body, so define is a pointer filled there.
class PlacedObjectTest : public GenWorldLayersTest {
protected:
    PlacedObjectTest()
    {
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &ConstructForTest<UserDefine_Z>);
        Node_Z::AttachTo(child.GetHandle(), root, false);
        root.SetPosition({10.0f, 5.0f, 0.0f});
        child.SetPosition({12.0f, 7.0f, 0.0f});
        root.Update();
        define = &classes.Make<UserDefine_Z>("UserDefine_Z", "TPL_DEFINE");
        // The words differ in case and have two spaces between them; the child must still be
        // recognised as one to fit to the ground.
        define->SetText("SOLID  fittoground");
        child.linkedObject = define;
        item.position = {100.0f, 0.0f, 50.0f};
        item.templateRoot = root.GetHandle();
    }

    Node_Z& root = classes.Make<Node_Z>("Node_Z", "TPL_ROOT");
    Node_Z& child = classes.Make<Node_Z>("Node_Z", "TPL_CHILD");
    UserDefine_Z* define = nullptr;
    PlacedObjectItem item;
};

} // namespace

// Instances keep the template's offsets from its root: the child stands at 12 - 10 = 2 units along
// x, so an item at x = 100 puts it at 102. The root has no define and keeps the item's height,
// while the child's height comes from the ground.
TEST_F(PlacedObjectTest, InstancesFollowTheTemplateAtTheItemAndFitToTheGroundWhereAsked)
{
    GenWorldTerrain_Z& world = LoadWorld(GenWorldPayload{});
    world.MakeLiveForTesting({100.0f, 0.0f, 50.0f});
    world.InstantiatePlacedObject(item);
    ASSERT_EQ(item.instances.size(), 2u);
    auto* first = dynamic_cast<Node_Z*>(item.instances[0].Get());
    auto* second = dynamic_cast<Node_Z*>(item.instances[1].Get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->parent, dynamic_cast<Node_Z*>(world.subRootNode.Get()));
    EXPECT_EQ(second->parent, first);
    // The object takes 0.8 of the ground occlusion at its spot (none bound here) and 0.2.
    EXPECT_FLOAT_EQ(first->userFloat1, TerrainBlendFactor(world.MainContext(), item.position));
    // World matrices are computed from the sub-root down, so this update has to come before the
    // translations are read.
    dynamic_cast<Node_Z*>(world.subRootNode.Get())->Update();
    const Vec3f rootAt = first->GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(rootAt.x, 100.0f);
    EXPECT_FLOAT_EQ(rootAt.y, 0.0f);
    const Vec3f childAt = second->GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(childAt.x, 102.0f);
    const float ground = world.MainContext().Altitude().BilinearCachedHeight({102.0f, 1.0f, 50.0f});
    EXPECT_FLOAT_EQ(childAt.y, ground);
    EXPECT_EQ(item.instanceMarker, 1);
}

// While a request is pending the item stays empty and can be tried again. After the first step,
// WaitThreadStarted ends the request; once stopped, the world still spawns but sets the ground
// factor to 0.
TEST_F(PlacedObjectTest, NothingIsInstantiatedWhileARequestIsPendingAndNotLiveMeansNoGroundFactor)
{
    GenWorldTerrain_Z& world = LoadWorld(GenWorldPayload{});
    world.SetWaitSleep([] {});
    world.SetThreadStart([] { return true; });
    world.StartPaused();    // a pending request until the thread has run its first step
    world.InstantiatePlacedObject(item);
    EXPECT_TRUE(item.instances.empty());
    world.GenerationStep();
    world.WaitThreadStarted();
    world.SetThreadWait([] { return Thread_Z::kWaitEnded; });
    world.Stop();
    world.InstantiatePlacedObject(item);
    ASSERT_EQ(item.instances.size(), 2u);
    EXPECT_FLOAT_EQ(dynamic_cast<Node_Z*>(item.instances[0].Get())->userFloat1, 0.0f);
}

// The spawner's null handle stands for a failed spawn. It fails at the first node, so no instance
// is kept, and the marker stays 0 instead of the 1 of a completed item.
TEST_F(PlacedObjectTest, AFailedSpawnEndsTheItemWithWhatWasSpawned)
{
    GenWorldTerrain_Z& world = LoadWorld(GenWorldPayload{});
    world.SetPlacedSpawner([](Node_Z&) { return Handle_Z(); });
    world.InstantiatePlacedObject(item);
    EXPECT_TRUE(item.instances.empty());
    EXPECT_EQ(item.instanceMarker, 0);
}
