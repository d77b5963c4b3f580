/*
 * Drives the streaming of object payloads from big files, frame by frame, over a fake file system
 * and a clock that the tests advance. A test builds a file of placeholders and packs, opens it
 * until its table is merged, then asks for objects by name. A request queues the object's pack, a
 * read fills a buffer, and later updates load and relink the objects until the request returns the
 * object itself. Packs that nobody asks for age out. Entry flags, stream states, read counts and
 * the counters in Blob show how far each object has come.
 */
#include "engine/io/MetaStreamFile_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/DbPath.h"
#include "engine/io/StreamBigFileLoader_Z.h"
#include "engine/io/StreamFileCommands.h"
#include "engine/io/StreamManager_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/StreamedBigFile.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Phase = StreamBigFileLoader_Z::Phase;
using PackObject = StreamedBigFile::PackObject;

// One step of the test clock; 30 of them make the one second that the drop-all test waits.
constexpr float kDt = 1.0f / 30.0f;
// Three stages of a streamed payload: arrived means that its bytes are read but Load has not run,
// loaded that Load has run, and ready that a request returns the object.
constexpr uint8_t kArrived = HandleManager_Z::kEntryStreamPending;
constexpr uint8_t kLoaded = HandleManager_Z::kEntryPayloadRead;
constexpr uint8_t kReady = HandleManager_Z::kEntryPayloadPresent;

// Shared by the stream manager, the stream file and each opened loader, so that all of them see
// time move together.
double testNow = 0.0;
double TestNow()
{
    return testNow;
}

// A streamable resource that keeps its payload and counts what is done to it.
class Blob : public BaseObject_Z {
public:
    bool Load(ByteReader& cursor) override
    {
        const size_t size = cursor.Remaining();
        const uint8_t* bytes = cursor.ReadSpan(size);
        data.assign(bytes, bytes + size);
        ++loads;
        return true;
    }
    // Gives up the payload but keeps the object and its counters, so a reload shows up as a second
    // load.
    void Minimize() override
    {
        data.clear();
        ++minimized;
    }
    void Relink() override { ++relinks; }
    void PostLink() override { ++postLinks; }

    std::vector<uint8_t> data;
    int loads = 0;
    int minimized = 0;
    int relinks = 0;
    int postLinks = 0;
};

PackObject Payload(const char* name, uint32_t sectors = 1, const char* className = "Blob")
{
    // The payload is eight copies of the name's first letter, so a test can tell whose bytes
    // arrived: TREE gets eight times 'T'. The sector count sets the object's share of a read: 200
    // and 100 make a read of 300.
    return PackObject{className, name, std::vector<uint8_t>(8, static_cast<uint8_t>(name[0])), sectors};
}

// The stream file of a class manager, fed by a stream manager whose I/O passes the test runs by
// hand: each Frame is one thread pass, one dispatch, the frame's requests and the class manager's
// update, at 30 frames a second of a clock that is a number.
class StreamFileTest : public ::testing::Test {
protected:
    // The order of the members matters: manager is built on fs, managerSlot points at manager, and
    // stream refers into classes. Destruction runs the other way, so each user goes before what it
    // uses.
    FakeFileSystem fs;
    ScopedPlatformFile platformFile{fs};
    ScopedPaths paths;
    StreamManager_Z manager{fs, [] { return testNow; }};
    ScopedSlot<StreamManager_Z> managerSlot{gData.streamManager, &manager};
    TestConsole console;
    TestClassManager classes;
    MetaStreamFile_Z& stream = MetaStreamFile_Z::Of(*classes);
    // Frame advances the global counter, so the value from before the test is kept here for
    // TearDown.
    uint32_t savedFrame = gData.frameCounter;

    void SetUp() override
    {
        testNow = 0.0;
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        ScopedPaths::Set(kPathProgramFolder, "/game/");
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "Blob", &Construct<Blob>);
        classes->RegisterClass("BaseObject_Z", "Sound_Z", &Construct<Blob>);
        classes->RegisterClass("BaseObject_Z", "Plain", &Construct<Blob>);
        // All three names construct a Blob; Plain gets no flag, which makes it the class that
        // cannot stream.
        classes->SetClassFlags("Blob", ClassManager_Z::kClassStreamable);
        classes->SetClassFlags("Sound_Z", ClassManager_Z::kClassStreamable);
        stream.SetClock(&TestNow);
    }
    void TearDown() override
    {
        // Deletes the objects while the stream file and the stream manager still exist; the count
        // then shows whether one was left behind.
        classes.DeleteAll();
        EXPECT_EQ(classes.LiveCount(), 0u);
        gData.frameCounter = savedFrame;
    }

    StreamedBigFile NewFile()
    {
        StreamedBigFile file;
        file.version = classes->GetLongVersion();
        return file;
    }

    // The root is set as "/DATA" while files are added under "/data", and tests open "s.dpc" as
    // "DB:\\S.DPC", so the lookup has to disregard case.
    void Install(const char* hostName, StreamedBigFile& file) { fs.AddFile(std::string("/data/") + hostName, file.Build()); }

    void Frame(const std::function<void()>& requests = nullptr)
    {
        // The thread pass does the queued I/O and Update hands out its results, so a read planned
        // in one frame is finished early in the next. Requests have to come before the class
        // manager's update, which plans reads from them in the same frame.
        manager.ThreadPass();
        manager.Update();
        if (requests)
            requests();
        classes->Update(kDt);
        // The counter and the clock move last, so that everything within a frame sees one frame
        // number and one time.
        ++gData.frameCounter;
        testNow += kDt;
    }

    // Opens a data file in streamed form and runs frames until its table is merged (or it turned
    // out to have none).
    StreamBigFileLoader_Z& Open(const char* dataName)
    {
        EXPECT_TRUE(stream.Open(dataName));
        // Open adds its loader at the end of the list, so the new one is the last.
        StreamBigFileLoader_Z& loader = stream.GetLoader(stream.GetLoaderCount() - 1);
        loader.SetClock(&TestNow);
        // The limit makes a file that never gets there fail the check below instead of running
        // forever.
        for (int i = 0; i < 60; ++i) {
            if (loader.IsOrdinaryPartDone() && (!loader.HasStreamedSection() || loader.GetPhase() == Phase::TableMerged))
                break;
            Frame();
        }
        EXPECT_TRUE(loader.IsOrdinaryPartDone());
        return loader;
    }

    Blob* Get(const char* name) { return classes.Get<Blob>(classes->FindNamedObject(NameKeyOf(name))); }
    // Gives only the stream bits of the entry's flags. An unknown name gives 0, and so does an
    // object whose class cannot stream.
    uint8_t Flags(const char* name)
    {
        const HandleManager_Z::Entry* entry = classes->FindEntry(classes->FindNamedObject(NameKeyOf(name)));
        return entry ? static_cast<uint8_t>(entry->flags & HandleManager_Z::kEntryStreamBits) : 0;
    }
    // Needs a live object of that name, as State does: the result of Get is used directly.
    BaseObject_Z* Ask(const char* name, float priority = 1.0f) { return Get(name)->RequestStream(priority); }
    uint32_t State(const char* name) { return Get(name)->GetStreamState(); }

    // Runs frames while asking for the named objects until all are ready; the frames it took.
    int LoadAll(const std::vector<const char*>& names, int limit = 60)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            bool ready = true;
            Frame([&] {
                // Ask stands on the left of && so that it runs for each name, even after an
                // earlier one was not ready; the other way round, the remaining objects would not
                // be requested in that frame.
                for (const char* name : names)
                    ready = Ask(name) != nullptr && ready;
            });
            if (ready)
                return frame;
        }
        // Not a frame count, so callers can check for success with a result greater than 0.
        return -1;
    }
};

} // namespace

TEST_F(StreamFileTest, DescriptorWithoutTableLoadsLikeAPlainBigFileAndNeverStreams)
{
    StreamedBigFile file = NewFile();
    file.AddPlaceholder("Blob", "ROCK");
    file.AddPack({Payload("ROCK")});
    file.withTable = false;
    Install("plain.dpc", file);

    StreamBigFileLoader_Z& loader = Open("DB:\\PLAIN.DPC");
    EXPECT_FALSE(loader.HasStreamedSection());
    EXPECT_FALSE(stream.HasPacks());
    Frame();
    EXPECT_EQ(fs.OpenHandles(), 0) << "the file is closed once its blocks are read";
    ASSERT_NE(Get("ROCK"), nullptr);
    // The entry is marked as streamed because of its class, even though there is no table that
    // leads to a payload. Requests therefore return null, cause no read and leave the object
    // absent.
    EXPECT_EQ(Flags("ROCK"), HandleManager_Z::kEntryStreamed);
    const int reads = fs.Reads();
    for (int i = 0; i < 20; ++i)
        Frame([&] { EXPECT_EQ(Ask("ROCK"), nullptr); });
    EXPECT_EQ(fs.Reads(), reads);
    EXPECT_EQ(Get("ROCK")->loads, 0);
    EXPECT_EQ(State("ROCK"), BaseObject_Z::kStreamAbsent);
}

TEST_F(StreamFileTest, PayloadsGoThroughArrivedAndLoadedToReadyAt256SectorsAFrame)
{
    StreamedBigFile file = NewFile();
    file.AddPlaceholder("Blob", "HILL");
    file.AddPlaceholder("Blob", "TREE");
    file.AddPlaceholder("Plain", "SIGN");
    // The two objects fall on either side of the limit for one frame: HILL's 200 sectors fit
    // within 256, and TREE's 100 would bring the sum to 300.
    file.AddPack({Payload("HILL", 200), Payload("TREE", 100)});
    Install("s.dpc", file);
    Open("DB:\\S.DPC");
    ASSERT_TRUE(stream.HasPacks());
    EXPECT_EQ(Flags("SIGN"), 0) << "a class that cannot stream loads its empty payload at once";
    EXPECT_EQ(State("SIGN"), BaseObject_Z::kStreamReady);
    EXPECT_EQ(State("HILL"), BaseObject_Z::kStreamAbsent);
    // Loading the placeholder may already have run PostLink, so the check at the end counts from
    // here.
    const int postLinksOfLoad = Get("TREE")->postLinks;

    // The request wants the pack; the read is planned into the other buffer in the same update.
    Frame([&] { EXPECT_EQ(Ask("HILL"), nullptr); });
    EXPECT_EQ(State("HILL"), BaseObject_Z::kStreamQueued);
    // Nobody asked for TREE; it is queued because it lies in the same pack as HILL.
    EXPECT_EQ(State("TREE"), BaseObject_Z::kStreamQueued);
    uint32_t first = 0;
    uint32_t end = 0;
    int32_t loader = -1;
    stream.GetBufferRead(1, first, end, loader);
    EXPECT_EQ(end - first, 300u);
    EXPECT_EQ(loader, 0);

    // 300 sectors take one pass; the next update registers 200 of them and leaves the rest.
    Frame([&] { Ask("HILL"); });
    EXPECT_EQ(Flags("HILL"), HandleManager_Z::kEntryStreamed | kLoaded);
    EXPECT_EQ(Flags("TREE"), HandleManager_Z::kEntryStreamed | kArrived);
    EXPECT_EQ(State("HILL"), BaseObject_Z::kStreamLoading);
    EXPECT_EQ(State("TREE"), BaseObject_Z::kStreamLoading);
    EXPECT_EQ(Get("HILL")->loads, 1);
    EXPECT_EQ(Get("TREE")->loads, 0);

    Frame([&] { Ask("HILL"); });
    EXPECT_EQ(Flags("HILL"), HandleManager_Z::kEntryStreamed | kReady);
    EXPECT_EQ(Flags("TREE"), HandleManager_Z::kEntryStreamed | kReady);
    EXPECT_EQ(State("TREE"), BaseObject_Z::kStreamPresent);
    EXPECT_EQ(Ask("TREE"), Get("TREE"));
    const Blob& tree = *Get("TREE");
    EXPECT_EQ(tree.data, std::vector<uint8_t>(8, 'T'));
    EXPECT_EQ(tree.relinks, 1);
    EXPECT_EQ(tree.postLinks, postLinksOfLoad + 1);
    EXPECT_EQ(stream.GetTable().packs[0].state, StreamPack::kComplete);
}

TEST_F(StreamFileTest, PacksAgeOutAfterTenFramesOrTwoHundredFiftyForALoneSound)
{
    struct Case {
        const char* className;
        const char* name;
        int keptFrames;
    };
    // A pack outlives keptFrames frames without a request and goes in the next one: ROCK is still
    // ready after 10 idle frames and is minimized in the 11th, WIND in the 251st.
    for (const Case& c : {Case{"Blob", "ROCK", 10}, Case{"Sound_Z", "WIND", 250}}) {
        SCOPED_TRACE(c.className);
        StreamedBigFile file = NewFile();
        const std::string hostName = std::string(c.name) + ".dpc";
        file.AddPlaceholder(c.className, c.name);
        file.AddPack({Payload(c.name, 1, c.className)});
        Install(hostName.c_str(), file);
        Open(("DB:\\" + hostName).c_str());

        ASSERT_GT(LoadAll({c.name}), 0);
        // Forty frames are far past ROCK's limit of ten, so its requests must be what keeps it.
        for (int i = 0; i < 40; ++i)
            Frame([&] { EXPECT_NE(Ask(c.name), nullptr); });
        EXPECT_EQ(Get(c.name)->minimized, 0) << "asked every frame, never dropped";

        for (int i = 0; i < c.keptFrames; ++i)
            Frame();
        EXPECT_EQ(Flags(c.name) & kReady, kReady);
        Frame();
        EXPECT_EQ(Get(c.name)->minimized, 1);
        EXPECT_EQ(Flags(c.name), HandleManager_Z::kEntryStreamed);
        EXPECT_EQ(State(c.name), BaseObject_Z::kStreamAbsent);
        EXPECT_EQ(stream.GetActivePackCount(), 0u);

        // Asked for again, it is read again.
        EXPECT_GT(LoadAll({c.name}), 0);
        EXPECT_EQ(Get(c.name)->loads, 2);
    }
}

TEST_F(StreamFileTest, FreezeBitStopsAgeingAndPlanning)
{
    StreamedBigFile file = NewFile();
    file.AddPlaceholder("Blob", "A");
    file.AddPlaceholder("Blob", "B");
    file.AddPack({Payload("A")});
    file.AddPack({Payload("B")});
    Install("s.dpc", file);
    Open("DB:\\S.DPC");
    ASSERT_GT(LoadAll({"A"}), 0);

    gData.debugFlags[0] |= MetaStreamFile_Z::kDebugFlagFreeze;
    const int reads = fs.Reads();
    // Thirty frames would be enough for A to age out and for B to be read if the bit were not set.
    for (int i = 0; i < 30; ++i)
        Frame([&] { EXPECT_EQ(Ask("B"), nullptr); });
    EXPECT_EQ(fs.Reads(), reads) << "nothing is planned while frozen";
    EXPECT_EQ(Get("A")->minimized, 0) << "nothing ages while frozen";
    EXPECT_EQ(State("B"), BaseObject_Z::kStreamQueued);

    gData.debugFlags[0] &= ~MetaStreamFile_Z::kDebugFlagFreeze;
    EXPECT_GT(LoadAll({"B"}), 0);
    // Nobody has asked for A since the freeze began, so these frames take it past its ten, while
    // the requests for B keep B's pack.
    for (int i = 0; i < 11; ++i)
        Frame([&] { Ask("B"); });
    EXPECT_EQ(Get("A")->minimized, 1);
    EXPECT_EQ(Get("B")->minimized, 0);
}

TEST_F(StreamFileTest, PackWhoseObjectsCameWithAnotherCompletesAtOnceWithoutRead)
{
    StreamedBigFile file = NewFile();
    file.AddPlaceholder("Blob", "X");
    file.AddPlaceholder("Blob", "Y");
    file.AddPack({Payload("X"), Payload("Y")});
    file.AddPack({Payload("Y")});
    // Y lies in both packs, and this makes its placeholder point to the second. The numbers count
    // from one, so 2 is packs[1] below.
    file.packNumbers["Y"] = 2;
    Install("s.dpc", file);
    Open("DB:\\S.DPC");
    ASSERT_GT(LoadAll({"X"}), 0);
    EXPECT_EQ(Flags("Y") & kReady, kReady);

    const int reads = fs.Reads();
    // The one object of the second pack is ready already, so the request itself completes the
    // pack; the state is checked before another frame runs.
    EXPECT_NE(Ask("Y"), nullptr);
    EXPECT_EQ(stream.GetTable().packs[1].state, StreamPack::kComplete);
    Frame([&] { Ask("X"); Ask("Y"); });
    EXPECT_EQ(fs.Reads(), reads);
    EXPECT_EQ(Get("Y")->loads, 1);
}

TEST_F(StreamFileTest, ReadsStayWithin1024SectorsAndNeverMixTwoFiles)
{
    StreamedBigFile a = NewFile();
    StreamedBigFile b = NewFile();
    for (const char* name : {"A0", "A1", "A2", "A3"}) {
        a.AddPlaceholder("Blob", name);
        a.AddPack({Payload(name, 300)});
    }
    b.AddPlaceholder("Blob", "B0");
    b.AddPack({Payload("B0", 2)});
    Install("a.dpc", a);
    Install("b.dpc", b);
    Open("DB:\\A.DPC");
    Open("DB:\\B.DPC");
    // The packs of both files share one table in the order of opening: A's four take indexes 0 to
    // 3 and B's follows at 4, marked with its file's number.
    EXPECT_EQ(stream.GetTable().packs[4].fileNumber, 1);

    // B0's priority lies between those of A0 and A1, so the planner has to pass over it and go on.
    // Three packs of 300 sectors make 900; a fourth would make 1,200.
    Frame([&] {
        Ask("A0", 1.0f);
        Ask("B0", 2.0f);
        Ask("A1", 3.0f);
        Ask("A2", 4.0f);
        Ask("A3", 5.0f);
    });
    uint32_t first = 0;
    uint32_t end = 0;
    int32_t loader = -1;
    stream.GetBufferRead(1, first, end, loader);
    EXPECT_EQ(loader, 0);
    EXPECT_EQ(end - first, 900u) << "A3 would take the read past 1,024 sectors; B0 is another file's";
    EXPECT_GT(LoadAll({"A0", "A1", "A2", "A3", "B0"}), 0);
    for (const char* name : {"A0", "A1", "A2", "A3", "B0"})
        EXPECT_EQ(Get(name)->loads, 1) << name;
}

TEST_F(StreamFileTest, DropAllBitFreesEveryPayloadAndWaitsOneSecondBeforePlanning)
{
    StreamedBigFile file = NewFile();
    file.AddPlaceholder("Blob", "A");
    file.AddPlaceholder("Blob", "B");
    file.AddPack({Payload("A"), Payload("B")});
    Install("s.dpc", file);
    Open("DB:\\S.DPC");
    ASSERT_GT(LoadAll({"A"}), 0);
    int flushes = 0;
    stream.SetBeforeDropAll([&] { ++flushes; });

    gData.debugFlags[1] |= MetaStreamFile_Z::kDebugFlagDropAll;
    Frame();
    EXPECT_EQ(flushes, 1);
    // The update clears the bit itself, so setting it once drops the payloads once.
    EXPECT_EQ(gData.debugFlags[1] & MetaStreamFile_Z::kDebugFlagDropAll, 0u);
    EXPECT_FLOAT_EQ(stream.GetPlanningCountdown(), 1.0f);
    for (const char* name : {"A", "B"}) {
        EXPECT_EQ(Get(name)->minimized, 1) << name;
        EXPECT_EQ(Flags(name), HandleManager_Z::kEntryStreamed) << name;
    }

    const int reads = fs.Reads();
    // After 29 steps of 1/30 second the countdown has not run out, so A's requests cause no read
    // yet. The five frames allowed below cover the end of the wait, the read and the load.
    for (int i = 0; i < 29; ++i)
        Frame([&] { Ask("A"); });
    EXPECT_EQ(fs.Reads(), reads);
    EXPECT_GT(LoadAll({"A"}, 5), 0);
}

TEST_F(StreamFileTest, DamagedTableLeavesTheFileLoadedWithoutStreaming)
{
    StreamedBigFile file = NewFile();
    file.AddPlaceholder("Blob", "A");
    file.AddPack({Payload("A")});
    // The file is built whole and one word is overwritten afterwards, so the damage is confined to
    // the table.
    std::vector<uint8_t> bytes = file.Build();
    // The object-list count claims more words than the table's sectors hold.
    StreamedBigFile::Put(bytes, file.TableOffset() + 12, 0x10000);
    fs.AddFile("/data/s.dpc", bytes);
    StreamBigFileLoader_Z& loader = Open("DB:\\S.DPC");
    EXPECT_FALSE(loader.HasStreamedSection());
    EXPECT_FALSE(stream.HasPacks());
    // The ordinary part has still been loaded, so the placeholder exists; with no pack to read, a
    // request for it returns null.
    ASSERT_NE(Get("A"), nullptr);
    Frame([&] { EXPECT_EQ(Ask("A"), nullptr); });
}

TEST_F(StreamFileTest, UnnamedObjectsAreDumpedOnlyInsideTheOutputFolder)
{
    StreamedBigFile file = NewFile();
    file.AddPlaceholder("Blob", "A");
    PackObject first = Payload("U1");
    PackObject second = Payload("U2");
    // Twelve 'v' differ from the eight 'U' that Payload gives, so this object's dump can be
    // recognised by its contents.
    second.payload.assign(12, 'v');
    file.AddPack({Payload("A"), first, second});
    file.unnamed = {"U1", "U2"};
    Install("s.dpc", file);
    fs.MakeDirectory("/out");

    ScopedPaths::Set(kPathOutput, "");
    Open("DB:\\S.DPC");
    EXPECT_EQ(stream.GetTable().GetObjectCount(), 3u) << "each unnamed object keeps its own index";
    EXPECT_EQ(fs.Writes(), 0);

    ScopedPaths::Set(kPathOutput, "/out");
    // The same two unnamed objects come again in a second file. Now that an output folder is set,
    // each leaves one PACK and one FILE dump, which makes two of each.
    StreamedBigFile again = NewFile();
    again.AddPack({first, second});
    again.unnamed = {"U1", "U2"};
    Install("t.dpc", again);
    Open("DB:\\T.DPC");
    std::vector<std::string> names;
    ASSERT_TRUE(fs.ListFolder("/out", names));
    int packs = 0;
    int unpacked = 0;
    bool found = false;
    for (const std::string& name : names) {
        packs += name.starts_with("PACK") ? 1 : 0;
        unpacked += name.starts_with("FILE") ? 1 : 0;
        found = found || (name.starts_with("FILE") && fs.Find("/out/" + name)->bytes == std::vector<uint8_t>(12, 'v'));
    }
    EXPECT_EQ(packs, 2);
    EXPECT_EQ(unpacked, 2);
    EXPECT_TRUE(found);
}

namespace {

class StatusConsole : public Console_Z {
public:
    void SetStatus(int line, const char* text) override { status[line & 3] = text; }
    std::string status[4];
};

} // namespace

TEST_F(StreamFileTest, DisplayStreamShowsTheStatisticsOfTheReads)
{
    StatusConsole status;
    status.Init();
    // Takes the place of the fixture's console until the end of the test. It is declared after
    // status, so the global pointer is put back before status is destroyed.
    ScopedSlot<Console_Z> slot{gData.console, &status};
    RegisterStreamFileCommands(status);
    const uint32_t display = MetaStreamFile_Z::kDebugFlagDisplay;
    gData.debugFlags[0] &= ~display;
    struct Case {
        const char* line;
        bool on;
    };
    // No argument, a word and a number other than 0 turn the display on; 0 turns it off. The last
    // case leaves it on, which the statistics below need.
    for (const Case& c : {Case{"DisplaySTream", true}, Case{"DisplaySTream x", true}, Case{"DisplaySTream 0", false},
                          Case{"DisplaySTream 2", true}}) {
        EXPECT_TRUE(status.ExecLine(c.line)) << c.line;
        EXPECT_EQ((gData.debugFlags[0] & display) != 0, c.on) << c.line;
    }

    StreamedBigFile file = NewFile();
    file.AddPlaceholder("Blob", "A");
    file.AddPack({Payload("A", 4)});
    Install("s.dpc", file);
    Open("DB:\\S.DPC");
    Frame([&] { Ask("A"); });
    // The request alone counts the object and its four sectors as used; the read itself waits for
    // the thread pass of the next frame.
    EXPECT_EQ(stream.GetLoader(0).useSectors, 4u);
    EXPECT_EQ(stream.GetLoader(0).useObjects, 1u);
    ASSERT_GT(LoadAll({"A"}), 0);
    // Four sectors, 8 KB, queued one frame before their report.
    const std::string expected = "^990\n\xB5ReadWait:0.03\nRead:240.00KB/s\nStreamFile KB/s=240.00";
    // Over one frame of 1/30 second, 8 KB make 8 * 30 = 240 KB/s, and the wait of 0.0333 seconds
    // is printed as 0.03.
    EXPECT_EQ(stream.GetStatisticsText(), expected);
    EXPECT_EQ(status.status[MetaStreamFile_Z::kStatusLine], expected);
}
