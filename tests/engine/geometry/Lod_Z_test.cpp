/*
 * Checks level-of-detail objects and their data: loading from bytes, choosing a level by distance,
 * drawing, streaming, cloning and collision. Chunks are written word by word and read back, both
 * whole and damaged. For the rest, a fixture links three fake levels to three fake data objects by
 * index and places them on a node in front of a movable camera. The fakes return what a test sets
 * and log what reaches them, so the tests judge the level object by what it passes on. Those logs
 * pile up within a test unless it clears them.
 */
#include "engine/geometry/LodData_Z.h"
#include "engine/geometry/Lod_Z.h"

#include "engine/collision/ContactList.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassNameResManager_Z.h"
#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A stored level-of-detail chunk: one "DURL" sphere, one box, two levels, optional tables.
struct LodChunk {
    uint32_t sphereId = NameKeyOf("DURL");
    std::vector<uint32_t> animationPairs;   ///< key, resource key, ...
    std::vector<uint32_t> soundPairs;
    bool cutTable = false;                  ///< the sound table's count runs past the bytes

    // A table starts with a presence word: an empty one is a single 0, otherwise 1, the number of
    // pairs and the pairs follow. Two pairs give 1, 2 and four words. A cut table claims 1000
    // pairs whatever it holds, so a reader that believes the count runs off the end.
    static void WriteTable(ByteWriter& w, const std::vector<uint32_t>& pairs, bool cut)
    {
        w.WriteU32(pairs.empty() && !cut ? 0 : 1);
        if (pairs.empty() && !cut)
            return;
        w.WriteU32(cut ? 1000u : static_cast<uint32_t>(pairs.size() / 2));
        for (uint32_t word : pairs)
            w.WriteU32(word);
    }
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        // The layout is fixed and other tests patch bytes by offset: 4 bytes of sphere count, 24
        // for the sphere, 4 of box count, 72 for the box, 12 for three factors, then the level
        // count. Changing a field here moves those offsets.
        w.WriteU32(1);
        for (float value : {0.0f, 0.75f, 0.0f, 0.5f})
            w.WriteF32(value);
        w.WriteU32(0x10);
        w.WriteU32(sphereId);
        w.WriteU32(1);
        // Entries 0, 5, 10 and 15 of the 16 are the diagonal, so the box frame is the identity.
        for (int i = 0; i < 16; ++i)
            w.WriteF32(i % 5 == 0 ? 1.0f : 0.0f);
        w.WriteU32(0x20);
        w.WriteU32(7);
        for (float value : {0.25f, 0.5f, 2.0f})
            w.WriteF32(value);
        w.WriteU32(2);
        w.WriteU32(NameKeyOf("LEVEL0"));
        w.WriteU32(NameKeyOf("LEVEL1"));
        // This key follows the counted levels but is not one of them: the level count stays 2.
        w.WriteU32(NameKeyOf("EXTRA"));
        WriteTable(w, animationPairs, false);
        WriteTable(w, soundPairs, cutTable);
        w.WriteU32(NameKeyOf("ATTACHED"));
        return bytes;
    }
};

TEST(LodObject, LoadsItsVolumesFactorsAndLevelKeys)
{
    const std::vector<uint8_t> bytes = LodChunk{}.Bytes();
    ByteReader reader(bytes.data(), bytes.size());
    Lod_Z lod;
    ASSERT_TRUE(lod.Load(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(lod.type, static_cast<uint16_t>(ObjectType::Lod));
    ASSERT_EQ(lod.spheres.GetCount(), 1u);
    ASSERT_EQ(lod.boxes.GetCount(), 1u);
    EXPECT_EQ(lod.boxes[0].id, 7u);
    EXPECT_FLOAT_EQ(lod.levelDistance, 2.0f);
    ASSERT_EQ(lod.levels.GetCount(), 2u);
    EXPECT_EQ(lod.levels[1].Value(), NameKeyOf("LEVEL1"));
    EXPECT_EQ(lod.attached.Value(), NameKeyOf("ATTACHED"));

    Sphere body;
    ASSERT_TRUE(lod.FindNamedSphere(NameKeyOf("DURL"), body)) << "a sphere's id is the key of its name";
    EXPECT_FLOAT_EQ(body.centre.y, 0.75f);
    EXPECT_FLOAT_EQ(body.radius, 0.5f);
    EXPECT_FALSE(lod.FindNamedSphere(NameKeyOf("COLLECT"), body));
}

TEST(LodObject, ReadsItsTablesAndRegistersTheAnimationTableUnderItsName)
{
    ClassNameResManager_Z tables;
    // The animation tables need a manager in the global slot before Load runs, or there is nowhere
    // to register them.
    ScopedSlot<ClassNameResManager_Z> slot{gData.animationTables, &tables};
    LodChunk chunk;
    chunk.animationPairs = {3, NameKeyOf("WAVE"), 4, NameKeyOf("NOD")};
    chunk.soundPairs = {1, NameKeyOf("HORN")};
    const std::vector<uint8_t> bytes = chunk.Bytes();
    ByteReader reader(bytes.data(), bytes.size());
    Lod_Z lod;
    ASSERT_TRUE(lod.Load(reader));
    EXPECT_EQ(reader.Remaining(), 0u) << "both tables are read whole";
    EXPECT_EQ(lod.attached.Value(), NameKeyOf("ATTACHED"));
    ASSERT_GE(lod.animationTable, 0);
    EXPECT_NE(lod.flags & Lod_Z::kFlagAnimationTable, 0u);
    EXPECT_EQ(tables.GetMemberCount(lod.animationTable), 2u);
    // The lookup goes by the first word of a pair: 4 leads to NOD, the second pair.
    EXPECT_EQ(tables.FindMember(lod.animationTable, 4), NameKeyOf("NOD"));
    EXPECT_EQ(lod.soundTable, -1) << "no sound manager: the sound table is read, not registered";
}

TEST(LodObject, RefusesShortOrUnreadableChunksAndKeepsWhatItHad)
{
    Lod_Z lod;
    const std::vector<uint8_t> good = LodChunk{}.Bytes();
    ByteReader first(good.data(), good.size());
    // A good load comes first so that there is something to keep when the later ones fail.
    ASSERT_TRUE(lod.Load(first));

    LodChunk cutTable;
    cutTable.cutTable = true;
    std::vector<uint8_t> shortChunk = LodChunk{}.Bytes();
    // Losing one byte cuts into the attached key, the last thing read, so Load fails after
    // everything else went well.
    shortChunk.pop_back();
    std::vector<uint8_t> hugeCount = LodChunk{}.Bytes();
    // Byte 3 is the last of the sphere count. With the low byte first, the count 1 becomes
    // 0x7f000001, far more than the bytes could hold.
    hugeCount[3] = 0x7f;
    std::vector<uint8_t> hugeLevels = LodChunk{}.Bytes();
    // The sum steps over the spheres, the boxes and the factors to the last byte of the level
    // count, which turns 2 into 0x7f000002.
    hugeLevels[4 + 24 + 4 + 72 + 12 + 3] = 0x7f;
    for (const std::vector<uint8_t>& bad : {cutTable.Bytes(), shortChunk, hugeCount, hugeLevels}) {
        // The same object takes all four bad chunks in turn. They break at different depths, so
        // Load may not touch its lists until the whole chunk has been read: each failure must
        // leave them neither emptied nor grown.
        ByteReader reader(bad.data(), bad.size());
        EXPECT_FALSE(lod.Load(reader));
        EXPECT_EQ(lod.spheres.GetCount(), 1u);
        EXPECT_EQ(lod.levels.GetCount(), 2u);
        EXPECT_FLOAT_EQ(lod.levelDistance, 2.0f);
    }
}

TEST(LodObject, MinimizeForgetsVolumesLevelsAndFactors)
{
    const std::vector<uint8_t> bytes = LodChunk{}.Bytes();
    ByteReader reader(bytes.data(), bytes.size());
    Lod_Z lod;
    ASSERT_TRUE(lod.Load(reader));
    lod.Minimize();
    EXPECT_EQ(lod.spheres.GetCount(), 0u);
    EXPECT_EQ(lod.boxes.GetCount(), 0u);
    EXPECT_EQ(lod.levels.GetCount(), 0u);
    EXPECT_FLOAT_EQ(lod.nearFade, 0.0f);
    // The level distance goes back to 1 and not 0, because it scales the distance at which levels
    // change and 1 leaves that unscaled.
    EXPECT_FLOAT_EQ(lod.levelDistance, 1.0f);
    EXPECT_TRUE(lod.attached.IsNull());
}

TEST(LodLevels, TheRatioExponentPicksTheLevelWithinTheAllowedRange)
{
    struct Case {
        float ratio;
        int32_t first;
        int32_t last;
        int32_t level;
    };
    // The level is the binary exponent of the ratio, clamped to the allowed range: 0.5 up to 1
    // gives 0, 1 up to 2 gives 1, 2 up to 4 gives 2. So 0.3 falls below 0 and is raised to the
    // first level, and 1000 is lowered to the last. Negative ratios end at the last level whatever
    // their size, and 0 at the first.
    const Case cases[] = {
        {1.0f, 0, 3, 1},  {1.99f, 0, 3, 1}, {0.5f, 0, 3, 0},   {0.99f, 0, 3, 0}, {0.3f, 0, 3, 0},
        {0.3f, 1, 3, 1},  {2.0f, 0, 3, 2},  {3.99f, 0, 3, 2},  {4.0f, 0, 3, 3},  {1000.0f, 0, 3, 3},
        {-0.5f, 0, 3, 3}, {-4.0f, 1, 2, 2}, {0.0f, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(Lod_Z::LevelOfRatio(c.ratio, c.first, c.last), c.level);
    }
}

TEST(LodLevels, DataFlagsOfThePassLimitTheAllowedLevels)
{
    struct Case {
        uint32_t flags;
        int32_t pass;
        int32_t count;
        int32_t first;
        int32_t last;
    };
    // Each pass has its own bit, found by shifting by the pass number: 0x20000 holds the pass to
    // level 0 and 0x400000 bars level 0. The range includes both ends, so three levels give 0 to
    // 2. Barring level 0 needs a second level to fall back on, hence the case with a count of 1.
    const Case cases[] = {
        {0, 0, 3, 0, 2},
        {0x20000 << 1, 1, 3, 0, 0},              // level 0 only in its pass
        {0x20000 << 1, 2, 3, 0, 2},              // not in another pass
        {0x400000 << 2, 2, 3, 1, 2},             // level 0 skipped
        {0x400000 << 2, 2, 2, 1, 1},
        {0x400000 << 2, 2, 1, 0, 0},             // one level: kept
        {0x400000u | 0x20000u, 4, 3, 0, 2},      // unnumbered passes ignore both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        int32_t first = -1;
        int32_t last = -1;
        // Both outputs start at -1, which is no valid level, so an output left unset would fail.
        Lod_Z::AllowedLevels(c.flags, c.pass, c.count, first, last);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}

/// A level object whose residency, drawing and queries the test sets and watches.
class FakeLevel : public NodeObject_Z {
public:
    // The request is logged even when the level is absent, so tests can tell being asked for from
    // being drawn.
    BaseObject_Z* RequestStream(float priority) override
    {
        requests.push_back(priority);
        return resident ? this : nullptr;
    }
    uint32_t GetStreamState() override
    {
        ++stateAsks;
        return state;
    }
    // Flags, data and opacity are copied during the call, because the object sets some of them
    // only while it draws and they may differ afterwards.
    void Draw(DrawContext& context, ObjectDatas_Z* datas) override
    {
        ++draws;
        drawnFlags = flags;
        drawnWith = datas;
        drawnOpacity = context.drawAlpha;
    }
    bool Collide(const ObjectTestArgs& args) override
    {
        ++queries;
        queriedWith = args.datas;
        return answer;
    }
    // Both other queries go through Collide, so one counter covers all three kinds.
    bool CollideQueryA(const ObjectTestArgs& args) override { return Collide(args); }
    bool CollideBox(const ObjectTestArgs& args) override { return Collide(args); }
    // Only the count is returned and nothing is put in the list, so tests must look at the return
    // value and not at the vector.
    int32_t CollectTriangles(const Mat4x4&, const Sphere&, uint64_t, uint64_t, uint32_t, int32_t,
                             std::vector<EnvironmentTriangle>&) const override
    {
        return triangles;
    }
    // Boxes answer with the same number as triangles; setting the one field serves both gathers.
    int32_t CollectBoxes(const Mat4x4&, const Sphere&, uint32_t, uint32_t, uint32_t,
                         std::vector<EnvironmentBox>&) const override
    {
        return triangles;
    }

    bool resident = true;
    uint32_t state = kStreamReady;
    int stateAsks = 0;
    std::vector<float> requests;
    int draws = 0;
    uint32_t drawnFlags = 0;
    ObjectDatas_Z* drawnWith = nullptr;
    float drawnOpacity = -1.0f;
    int queries = 0;
    ObjectDatas_Z* queriedWith = nullptr;
    bool answer = true;
    int32_t triangles = 0;
};

/// A level data object that clones itself through the class manager.
class FakeLevelData : public ObjectDatas_Z {
public:
    // The new object is made first, since the base Clone is then given its handle to work on. It
    // is made by class name, so FakeLevelData must be registered. The count rises on the source
    // and not on the copy, which lets a test see how often one object was cloned.
    void Clone(Handle_Z& out, Handle_Z owner) override
    {
        out = gData.classManager->NewObject(NameKeyOf("FakeLevelData"), GetNameKey());
        ObjectDatas_Z::Clone(out, owner);
        ++clones;
    }
    void AttachToNode(Node_Z* node, Object_Z* object, int32_t index) override
    {
        attachedTo = {node, object, index, ++calls};
    }
    // Reuses the Call record with no node, storing the value where AttachToNode keeps the index.
    void SetOwner(Object_Z* object, uint32_t value) override
    {
        ownedBy = {nullptr, object, static_cast<int32_t>(value), ++calls};
    }
    /// What a hand-off passed and when (the order of all fake data objects' calls).
    struct Call {
        Node_Z* node = nullptr;
        Object_Z* object = nullptr;
        int32_t value = 0;
        int at = 0;
    };
    int clones = 0;
    Call attachedTo;
    Call ownedBy;
    // Shared by all fake data objects and not reset between tests, so only the order of two stamps
    // means something, not their size.
    static inline int calls = 0;
};

/// The agents' side of the draw: records each hand-off of a node's extra data.
class RecordingAgents : public MoverAgentLink {
public:
    bool IsAgent(Handle_Z) override { return true; }
    void Post(Handle_Z, int32_t, Handle_Z, float) override {}
    bool GetLinkA(Handle_Z, uint32_t&) override { return false; }
    bool GetLinkB(Handle_Z, uint32_t&) override { return false; }
    // The node is read from the context at the moment of the hand-off, which shows whose draw
    // caused it.
    void HandDrawExtra(Handle_Z agent, DrawContext& context, Handle_Z extraData) override
    {
        handed.push_back({agent, extraData, context.currentNode});
    }
    struct HandOff {
        Handle_Z agent;
        Handle_Z extra;
        Node_Z* node;
    };
    std::vector<HandOff> handed;
};

/// A level-of-detail object of three fake levels on a node of radius 1 at the origin, its data a
/// LodData_Z with one fake data object per level; the camera on the node's -z side.
class LodFixture : public testing::Test {
protected:
    LodFixture()
    {
        classes->RegisterClass(nullptr, "Lod_Z", []() -> BaseObject_Z* { return new Lod_Z(); });
        classes->RegisterClass(nullptr, "LodData_Z", []() -> BaseObject_Z* { return new LodData_Z(); });
        classes->RegisterClass(nullptr, "FakeLevel", []() -> BaseObject_Z* { return new FakeLevel(); });
        classes->RegisterClass(nullptr, "FakeLevelData", []() -> BaseObject_Z* { return new FakeLevelData(); });
        lod = &classes.Make<Lod_Z>("Lod_Z", "LOD");
        lod->bounds[3] = 1.0f;
        data = &classes.Make<LodData_Z>("LodData_Z", "LOD_DATA");
        // Starts with no data flags, so each test turns on just the one it is about.
        data->SetFlags(0);
        const char* names[3][2] = {{"L0", "D0"}, {"L1", "D1"}, {"L2", "D2"}};
        // Levels and data are paired by index alone: level i is drawn with data i, so both lists
        // must grow together and in the same order.
        for (int i = 0; i < 3; ++i) {
            levels[i] = &classes.Make<FakeLevel>("FakeLevel", names[i][0]);
            levelData[i] = &classes.Make<FakeLevelData>("FakeLevelData", names[i][1]);
            lod->levels.Add(levels[i]->GetHandle());
            data->levelData.Add(levelData[i]->GetHandle());
        }
        // One mark per level, 0 for resolved. The list has to be as long as levelData.
        data->unresolved.assign(3, 0);
        node.SetWorldMatrix(Mat4x4::Identity());
        node.object = lod;
        node.datas = data;
        node.bounds = Sphere{Vec3f(), 1.0f};
        // Draw learns which node it works for from the context and not from an argument.
        context.currentNode = &node;
    }
    // The node is a plain member and outlives the objects that DeleteAll destroys, so its pointers
    // to them are dropped first. The stream-poping bit sits in global state and is cleared here,
    // so that a test that sets it can't affect the next one, even when it stops early.
    ~LodFixture() override
    {
        node.object = nullptr;
        node.datas = nullptr;
        gData.debugFlags[1] &= ~kDebugFlagHighStreamPoping;
        classes.DeleteAll();
    }
    void CameraAt(float distance) { context.cameraPosition = {0.0f, 0.0f, -distance, 1.0f}; }
    /// The level drawn from the distance, -1 when none.
    int32_t DrawnFrom(float distance)
    {
        CameraAt(distance);
        for (FakeLevel* level : levels)
            level->draws = 0;
        lod->Draw(context, node.datas);
        for (int i = 0; i < 3; ++i)
            if (levels[i]->draws > 0)
                return i;
        return -1;
    }

    TestClassManager classes;
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    Node_Z node;
    DrawContext context;
    Lod_Z* lod = nullptr;
    LodData_Z* data = nullptr;
    FakeLevel* levels[3] = {};
    FakeLevelData* levelData[3] = {};
};

TEST_F(LodFixture, EachDoublingOfTheDistanceDrawsOneLevelCoarserWithItsLevelData)
{
    // With radius 1 and level distance 1 the ratio is the distance itself: 0.7 lies below 1 and
    // gives level 0, 1.5 gives level 1, 3 gives level 2. At 300 the result is held at level 2, the
    // last there is.
    EXPECT_EQ(DrawnFrom(0.7f), 0);
    EXPECT_EQ(levels[0]->drawnWith, levelData[0]);
    EXPECT_EQ(DrawnFrom(1.5f), 1);
    EXPECT_EQ(levels[1]->drawnWith, levelData[1]);
    EXPECT_EQ(DrawnFrom(3.0f), 2);
    EXPECT_EQ(DrawnFrom(300.0f), 2);
    // Now the ratio is 3 / 4 = 0.75, back in the span of level 0.
    lod->levelDistance = 4.0f;
    EXPECT_EQ(DrawnFrom(3.0f), 0) << "the level distance factor keeps finer levels farther out";
    EXPECT_EQ(levels[0]->requests.back(), 3.0f) << "the distance is the stream priority";
}

TEST_F(LodFixture, TheOpacityDecidesWhetherALevelIsAskedForAndDrawn)
{
    struct Case {
        const char* what;
        float nodeOpacity;
        float fadeDistance;
        float distance;
        bool requested;
        bool drawn;
    };
    // There are two separate limits. Drawing needs an opacity of at least 0.01, while streaming is
    // still requested down to -50, so a level that has just faded out keeps loading and is there
    // when the camera returns.
    const Case cases[] = {
        {"opacity exactly 0.01", 0.01f, 0.0f, 1.5f, true, true},
        {"just below 0.01", 0.0099f, 0.0f, 1.5f, true, false},
        {"node opacity 0", 0.0f, 0.0f, 1.5f, true, false},
        {"faded to -50", 1.0f, 10.0f, 80.0f, true, false},
        {"faded below -50", 1.0f, 10.0f, 80.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node.extraFactors[3] = c.nodeOpacity;
        lod->fadeDistance = c.fadeDistance;
        // DrawnFrom leaves the requests alone, so those of the previous case must go first.
        for (FakeLevel* level : levels)
            level->requests.clear();
        const int32_t drawn = DrawnFrom(c.distance);
        // Any of the three may be the wanted level at these distances, so a request to any of them
        // counts.
        const bool requested = !levels[0]->requests.empty() || !levels[1]->requests.empty() ||
                               !levels[2]->requests.empty();
        EXPECT_EQ(requested, c.requested);
        EXPECT_EQ(drawn >= 0, c.drawn);
        if (c.nodeOpacity == 0.0f) {
            EXPECT_EQ(context.drawAlpha, 0.0f);
        }
    }
}

TEST_F(LodFixture, WithoutAResidentLevelNothingIsDrawnUnlessStreamPopingShowsTheLastLevel)
{
    for (FakeLevel* level : levels) {
        level->resident = false;
        level->state = BaseObject_Z::kStreamAbsent;
    }
    EXPECT_EQ(DrawnFrom(0.7f), -1);
    EXPECT_EQ(context.drawAlpha, 0.0f);
    gData.debugFlags[1] |= kDebugFlagHighStreamPoping;
    node.extraFactors[3] = 0.5f;
    EXPECT_EQ(DrawnFrom(0.7f), 2);
    // The debug bit shows the last level even though it is not resident, and at full opacity
    // although the node asks for 0.5.
    EXPECT_EQ(levels[2]->drawnOpacity, 1.0f);
}

TEST_F(LodFixture, AMissingWantedLevelGivesWayToTheFinestStreamedThenResidentLevel)
{
    struct Case {
        uint32_t states[3];
        int32_t drawn;
    };
    // From 0.7 the wanted level is 0, absent in all four cases. A level in the present state beats
    // a finer one that is only ready, so the first case draws 2. With both ready the finer one, 1,
    // wins. Loading, queued and stale levels can't stand in.
    const Case cases[] = {
        {{BaseObject_Z::kStreamAbsent, BaseObject_Z::kStreamReady, BaseObject_Z::kStreamPresent}, 2},
        {{BaseObject_Z::kStreamAbsent, BaseObject_Z::kStreamReady, BaseObject_Z::kStreamReady}, 1},
        {{BaseObject_Z::kStreamAbsent, BaseObject_Z::kStreamLoading, BaseObject_Z::kStreamQueued}, -1},
        {{BaseObject_Z::kStreamAbsent, BaseObject_Z::kStreamAbsent, BaseObject_Z::kStreamStale}, -1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            levels[i]->state = c.states[i];
            // Residency follows the state so that the two answers of the fake agree. Level 0 is
            // kept out in each case.
            levels[i]->resident = i > 0 && (c.states[i] & (BaseObject_Z::kStreamReady | BaseObject_Z::kStreamPresent));
        }
        EXPECT_EQ(DrawnFrom(0.7f), c.drawn) << c.states[1] << " " << c.states[2];
    }
}

TEST_F(LodFixture, DataFlagsClearTheObjectWordAndTheObjectPassesItsFlagOn)
{
    // Any value other than 0 would do: a draw without the data flag must leave it alone.
    context.objectWord = 7;
    DrawnFrom(0.7f);
    EXPECT_EQ(context.objectWord, 7u);
    data->SetFlags(LodData_Z::kFlagClearObjectWord);
    lod->flags |= Lod_Z::kFlagPassedOn;
    DrawnFrom(0.7f);
    EXPECT_EQ(context.objectWord, 0u);
    EXPECT_NE(levels[0]->drawnFlags & Lod_Z::kFlagPassedOn, 0u);
    EXPECT_EQ(levels[0]->flags & Lod_Z::kFlagPassedOn, 0u) << "only for the time of the draw";
}

TEST_F(LodFixture, ALevelWhoseDataKeyDidNotResolveIsNeverDrawn)
{
    // The data object is still in the list; the mark alone is enough to bar its level.
    data->unresolved[0] = 1;
    EXPECT_EQ(DrawnFrom(0.7f), 1) << "the next resident level stands in";
    // With the data gone from both the node and the object, the mark set above no longer counts
    // and level 0 can be drawn again.
    node.datas = nullptr;
    lod->datas = Handle_Z();
    EXPECT_EQ(DrawnFrom(0.7f), 0) << "without level data each level draws with its own object's data";
    EXPECT_EQ(levels[0]->drawnWith, nullptr);
}

TEST_F(LodFixture, TheCloneSharesRepeatedLevelsAndTheExtraDataAndMayTakeALight)
{
    // Levels 0 and 1 now share one data object and the extra data is that of level 2, so four
    // references lead to only two different objects.
    data->levelData[1] = data->levelData[0];
    data->extraData = levelData[2]->GetHandle();
    lod->flags |= Lod_Z::kFlagCloneLight;
    Handle_Z out;
    data->Clone(out, lod->GetHandle());
    auto* copy = classes.Get<LodData_Z>(out);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->levelData.GetCount(), 3u);
    // The copy must keep the sharing: both entries name one new object, cloned once. Two clones
    // would split data that was shared before.
    EXPECT_EQ(copy->levelData[1], copy->levelData[0]);
    EXPECT_NE(copy->levelData[0], data->levelData[0]);
    EXPECT_EQ(levelData[0]->clones, 1);
    EXPECT_EQ(copy->extraData, copy->levelData[2]) << "the extra data reuses the clone of its level";
    EXPECT_EQ(levelData[2]->clones, 1);
    EXPECT_NE(copy->GetFlags() & LodData_Z::kFlagOwnLight, 0u);
    ASSERT_TRUE(copy->lightRecord);
    // The new record takes its first word from the flags of the owner passed to Clone.
    EXPECT_EQ(copy->lightRecord->words[0], lod->flags);

    // The shared-light flag wins over the clone flag, which is still set: the second copy gets no
    // record of its own.
    lod->flags |= Lod_Z::kFlagSharedLight;
    Handle_Z second;
    data->Clone(second, lod->GetHandle());
    EXPECT_FALSE(classes.Get<LodData_Z>(second)->lightRecord);
}

TEST_F(LodFixture, TheNodeAndTheStreamingReachEveryLevelsDataWithItsLevelObject)
{
    data->AttachToNode(&node, lod, -1);
    data->SetOwner(lod, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(levelData[i]->attachedTo.object, levels[i]) << i;
        EXPECT_EQ(levelData[i]->attachedTo.node, &node);
        EXPECT_EQ(levelData[i]->attachedTo.value, -1);
        EXPECT_EQ(levelData[i]->ownedBy.object, levels[i]) << i;
    }
    EXPECT_LT(levelData[0]->attachedTo.at, levelData[2]->attachedTo.at) << "attached finest first";
    EXPECT_GT(levelData[0]->ownedBy.at, levelData[2]->ownedBy.at) << "owned coarsest first";

    // Every level is asked to stream in with the priority; the data is resident when all are.
    EXPECT_TRUE(data->RequestStreamOf(*lod, 5.0f));
    // Level 2 must still receive the new priority, so the walk may not stop at the first level
    // that is missing.
    levels[1]->resident = false;
    EXPECT_FALSE(data->RequestStreamOf(*lod, 6.0f));
    for (FakeLevel* level : levels)
        EXPECT_EQ(level->requests.back(), 6.0f);
    // The state is the first of the levels', finest first, that says more than plainly resident.
    EXPECT_EQ(data->GetStreamStateOf(*lod), BaseObject_Z::kStreamReady);
    levels[1]->state = BaseObject_Z::kStreamLoading;
    levels[2]->state = BaseObject_Z::kStreamAbsent;
    levels[2]->stateAsks = 0;
    EXPECT_EQ(data->GetStreamStateOf(*lod), BaseObject_Z::kStreamLoading);
    EXPECT_EQ(levels[2]->stateAsks, 0) << "the walk stops at the first answer";

    // A level whose data key did not resolve is passed over.
    data->unresolved[0] = 1;
    // The earlier attachment is wiped, so a null object afterwards proves level 0 was skipped.
    levelData[0]->attachedTo = {};
    data->AttachToNode(&node, lod, -1);
    EXPECT_EQ(levelData[0]->attachedTo.object, nullptr);
    EXPECT_EQ(levelData[1]->attachedTo.object, levels[1]);
}

TEST_F(LodFixture, EachDrawHandsTheExtraDataToTheNodesAgentUnlessTheDataKeepsIt)
{
    RecordingAgents agents;
    // The link is a static shared by all moves, so the slot limits the recorder to this test.
    ScopedSlot<MoverAgentLink> agentSlot{ObjectMove_Z::agentLink, &agents};
    const Handle_Z agent = levelData[1]->GetHandle();   // any handle: the link resolves it
    node.ownerHandle = agent;
    DrawnFrom(0.7f);
    EXPECT_TRUE(agents.handed.empty()) << "no extra data, nothing handed";

    data->extraData = levelData[2]->GetHandle();
    ASSERT_EQ(DrawnFrom(0.7f), 0);
    ASSERT_EQ(agents.handed.size(), 1u);
    EXPECT_EQ(agents.handed[0].agent, agent);
    EXPECT_EQ(agents.handed[0].extra, data->extraData);
    EXPECT_EQ(agents.handed[0].node, &node);

    node.extraFactors[3] = 0.0f;
    EXPECT_EQ(DrawnFrom(0.7f), -1);
    EXPECT_EQ(agents.handed.size(), 1u) << "an object not drawn hands nothing";
    // Opacity is restored first, so that the data's flag is the only thing left to hold the extra
    // data back.
    node.extraFactors[3] = 1.0f;
    data->SetFlags(LodData_Z::kFlagKeepExtra);
    EXPECT_EQ(DrawnFrom(0.7f), 0);
    EXPECT_EQ(agents.handed.size(), 1u) << "the data keeps its extra data";
    // The handle names an object about to be deleted, and the node outlives it.
    node.ownerHandle = Handle_Z();
}

class LodQueryFixture : public LodFixture {
protected:
    LodQueryFixture()
    {
        CollisionBox box{Mat4x4::Identity(), 0x4, 0};
        // The scale of 0.5 makes the box reach from -0.5 to 0.5 on each axis.
        box.frame.m[0][0] = box.frame.m[1][1] = box.frame.m[2][2] = 0.5f;
        lod->boxes.Add(box);
        lod->spheres.Add(CollisionSphere{Sphere{Vec3f(0.0f, 0.0f, 3.0f), 0.5f}, 0x8, 0});
        // The sphere ends at z = 3.5, so the radius is raised from 1 to 4 to enclose both volumes.
        lod->bounds[3] = 4.0f;
        report.nearest = &hit;
        report.contacts = &contacts;
        hit.Reset();
    }
    // The second of the four words selects what may answer; the first is the same 0xFF for every
    // query.
    ObjectTestArgs Args(const void* shape, uint32_t word)
    {
        return ObjectTestArgs{&node, node.datas, shape, &report, {0xFF, word, 0, 0}};
    }

    MoveHit hit;
    ContactList contacts;
    SeadHitReport report;
};

TEST_F(LodQueryFixture, CastsReportTheBoxOrSphereWithItsKindMaskAndIndex)
{
    Segment ray;
    ray.origin = Vec3f(0.0f, 0.0f, -5.0f);
    ray.direction = Vec3f(0.0f, 0.0f, 1.0f);
    ray.length = 20.0f;
    // With level 0 answering no, a true result can come only from the object's own box or sphere.
    levels[0]->answer = false;
    // 0x400 admits boxes. The ray starts at z = -5 and meets the box face at -0.5, a distance of
    // 4.5. The box's own mask 0x4 comes back in the low word and 1024, which is 0x400, in the high
    // word.
    ASSERT_TRUE(lod->Collide(Args(&ray, 0x400)));
    EXPECT_EQ(hit.surfaceHigh, 1024u);
    EXPECT_EQ(hit.surfaceLow, 0x4u);
    EXPECT_EQ(hit.ray.primitiveIndex, 0);
    EXPECT_NEAR(hit.ray.distance, 4.5f, 1e-4f);
    EXPECT_EQ(levels[0]->queries, 1) << "the first resident level is asked after the own volumes";

    // Starting at z = 1 puts the box behind the ray, leaving the sphere, whose near side is at 3 -
    // 0.5 = 2.5. 0x800 is the bit that admits spheres.
    ray.origin = Vec3f(0.0f, 0.0f, 1.0f);
    hit.Reset();
    ASSERT_TRUE(lod->Collide(Args(&ray, 0x800)));
    EXPECT_EQ(hit.surfaceHigh, 2048u);
    EXPECT_EQ(hit.surfaceLow, 0x8u);
    EXPECT_NEAR(hit.ray.point.z, 2.5f, 1e-4f);

    hit.Reset();
    EXPECT_FALSE(lod->Collide(Args(&ray, 0x40))) << "a flag word without the volume bits is refused";
}

TEST_F(LodQueryFixture, CollideWithLevel0HandsTheFirstThreeQueriesToLevel0)
{
    Segment ray;
    ray.origin = Vec3f(0.0f, 0.0f, -5.0f);
    ray.direction = Vec3f(0.0f, 0.0f, 1.0f);
    ray.length = 20.0f;
    const Sphere sphere{Vec3f(), 1.0f};
    lod->flags |= Lod_Z::kFlagCollideLevel0;
    // The fake level answers true without writing a hit, so a true result with the hit still
    // invalid shows that level 0 answered alone.
    EXPECT_TRUE(lod->Collide(Args(&ray, 0x400 | 0x1000)));
    EXPECT_EQ(hit.valid, 0) << "the own box is not tested";
    // The sphere query is handed on by 0x2000, where the two ray queries use 0x1000.
    EXPECT_TRUE(lod->CollideBox(Args(&sphere, 0x400 | 0x2000)));
    EXPECT_EQ(contacts.count, 0);
    EXPECT_TRUE(lod->CollideQueryA(Args(&ray, 0x400 | 0x1000)));
    EXPECT_EQ(levels[0]->queries, 3);
    EXPECT_EQ(levels[0]->queriedWith, levelData[0]);
    EXPECT_EQ(levels[1]->queries + levels[2]->queries, 0);

    EXPECT_TRUE(lod->Collide(Args(&ray, 0x400)));
    EXPECT_EQ(hit.surfaceHigh, 1024u) << "without 0x1000 or 0x2000 its own volumes answer, no level";
    EXPECT_EQ(levels[0]->queries, 3);

    // The data can turn collision off for all three queries, even those that would have gone to
    // level 0.
    data->SetFlags(LodData_Z::kFlagNoCollision);
    hit.Reset();
    EXPECT_FALSE(lod->Collide(Args(&ray, 0x400 | 0x1000)));
    EXPECT_FALSE(lod->CollideBox(Args(&sphere, 0x400)));
    EXPECT_FALSE(lod->CollideQueryA(Args(&ray, 0x400)));
}

TEST_F(LodQueryFixture, TrianglesComeFromTheFirstResidentLevelAndAStreamingMeshLevelIsPending)
{
    levels[0]->triangles = 10;
    levels[1]->triangles = 20;
    std::vector<EnvironmentTriangle> out;
    const Sphere everywhere{Vec3f(), 100.0f};
    EXPECT_EQ(lod->CollectTriangles(Mat4x4::Identity(), everywhere, ~0ull, 0, 0, 100, out), 10);
    // Level 0 could still answer a request, but its queued state is enough to pass it over, so the
    // 20 triangles of level 1 are used.
    levels[0]->state = BaseObject_Z::kStreamQueued;
    levels[0]->type = static_cast<uint16_t>(ObjectType::Mesh);
    levels[0]->flags |= 0x2000000;
    uint32_t pending = 0;
    EXPECT_EQ(lod->CollectLevelTriangles(Mat4x4::Identity(), everywhere, ~0ull, 0, 0, 100, out, &pending), 20);
    EXPECT_EQ(pending, 1u);
    lod->flags |= Lod_Z::kFlagCollideLevel0;
    // With the level 0 flag, level 1 no longer stands in: level 0 is still queued and the answer
    // is 0.
    EXPECT_EQ(lod->CollectTriangles(Mat4x4::Identity(), everywhere, ~0ull, 0, 0, 100, out), 0);
}

TEST_F(LodQueryFixture, ThePhysicsGatherTakesOwnBoxesAndSpheresAndLevel0sWithCollideLevel0)
{
    levels[0]->triangles = 5;
    std::vector<EnvironmentBox> boxes;
    std::vector<EnvironmentSphere> spheres;
    const Sphere everywhere{Vec3f(), 100.0f};
    EXPECT_EQ(lod->CollectBoxes(Mat4x4::Identity(), everywhere, 0x3484, 8, 0, boxes), 1);
    EXPECT_EQ(lod->CollectSpheres(Mat4x4::Identity(), everywhere, 0x8, 0, 0, spheres), 1);
    lod->flags |= Lod_Z::kFlagCollideLevel0;
    // One own box plus the 5 that level 0 reports. With the narrower mask 0x4 below, the own box
    // still matches but level 0 adds nothing.
    EXPECT_EQ(lod->CollectBoxes(Mat4x4::Identity(), everywhere, 0x3484, 8, 0, boxes), 6);
    EXPECT_EQ(lod->CollectBoxes(Mat4x4::Identity(), everywhere, 0x4, 8, 0, boxes), 1);
}

TEST(LodDataChunk, ReadsLevelsExtraAndLightAndRefusesALightCutShort)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(0x202);
    w.WriteU32(2);
    w.WriteU32(NameKeyOf("D0"));
    // A zero key still takes its place in the list, so the count stays 2 and the indices keep
    // matching the levels.
    w.WriteU32(0);
    w.WriteU32(NameKeyOf("EXTRA"));
    // This byte says that a light record follows: six floats, three words, thirteen floats and the
    // key of the light.
    w.WriteU8(1);
    for (float f : {1.0f, 2.0f, 3.0f, 0.0f, -1.0f, 0.0f})
        w.WriteF32(f);
    for (uint32_t word : {5u, 6u, 7u})
        w.WriteU32(word);
    for (int i = 0; i < 13; ++i)
        w.WriteF32(0.5f);
    w.WriteU32(NameKeyOf("LAMP"));
    LodData_Z data;
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(data.Load(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(data.GetFlags(), 0x202u);
    ASSERT_EQ(data.levelData.GetCount(), 2u);
    EXPECT_EQ(data.levelData[0].Value(), NameKeyOf("D0"));
    EXPECT_EQ(data.extraData.Value(), NameKeyOf("EXTRA"));
    ASSERT_TRUE(data.lightRecord);
    EXPECT_EQ(data.lightRecord->position.z, 3.0f);
    EXPECT_EQ(data.lightRecord->lightWord, 7u);
    EXPECT_EQ(data.lightRecord->light.Value(), NameKeyOf("LAMP"));

    std::vector<uint8_t> cut = bytes;
    // Five bytes take away the light's key and the last byte of the float before it, so the record
    // breaks off after its presence byte promised it.
    cut.resize(cut.size() - 5);
    std::vector<uint8_t> hugeCount = bytes;
    // Byte 7 is the last of the level count. With the low byte first, 2 becomes 0x40000002.
    hugeCount[7] = 0x40;
    for (const std::vector<uint8_t>& bad : {cut, hugeCount}) {
        ByteReader badReader(bad.data(), bad.size());
        EXPECT_FALSE(data.Load(badReader));
        // Both failed loads run on the object filled above, so its levels and its light must
        // survive them.
        EXPECT_EQ(data.levelData.GetCount(), 2u);
        EXPECT_TRUE(data.lightRecord);
    }
}

} // namespace
