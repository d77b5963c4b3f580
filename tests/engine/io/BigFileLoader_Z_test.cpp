/*
 * Loads big files from a fake file system and checks the order of calls on the objects, the split
 * of work over frames, and the state left by a damaged file. A test describes its blocks in a
 * manifest, BigFileWriter turns them into bytes, and the loader opens the result by a DB: name.
 * Frames then alternate between the loader and the stream manager until the load is over. Probe
 * objects note their calls in one shared log, and a simulated clock makes time budgets repeatable.
 */
#include "engine/io/BigFileLoader_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/SampleBytes.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tools/bigfile/BigFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the probes are built by the class manager and have no pointer back to the
// fixture.
std::vector<std::string> gCalls;

// Records every operation the loader and the registration call, by its name.
class Probe : public BaseObject_Z {
public:
    bool ReadKey(ByteReader& cursor) override
    {
        // The base class takes the stored key from the cursor first. The call is logged even if
        // that fails, and the result is passed on to the loader.
        const bool ok = BaseObject_Z::ReadKey(cursor);
        Record("ReadKey");
        return ok;
    }
    bool Load(ByteReader& cursor) override
    {
        // Takes everything the cursor has left, so the payload comparisons also show that the
        // loader limits the cursor to one object's bytes.
        payload.resize(cursor.Remaining());
        cursor.ReadBytes(payload.data(), payload.size());
        Record("Load");
        return true;
    }
    void LinkHandles() override { Record("Link"); }
    void PostLink() override { Record("PostLink"); }
    void Finalize() override { Record("Finalize"); }

    std::vector<uint8_t> payload;

private:
    // An entry is the operation, a space and the name key in decimal, the same text that Call
    // builds.
    void Record(const char* what) { gCalls.push_back(std::string(what) + " " + std::to_string(GetNameKey())); }
};

// Each reading of the clock is one millisecond later than the one before.
double gNow = 0.0;
double TickingClock()
{
    // The value is not reset between tests; only differences between two readings matter.
    gNow += 0.001;
    return gNow;
}

std::string Call(const char* what, const char* name)
{
    return std::string(what) + " " + std::to_string(NameKeyOf(name));
}

BigFileManifest::Object ProbeObject(const char* name, std::vector<uint8_t> payload = {}, bool packed = false)
{
    BigFileManifest::Object object{"Probe", name, packed, {}, std::move(payload)};
    const NameKey_Z key = NameKeyOf(name);
    // The key is stored low byte first: 0x11223344 becomes 44 33 22 11. These are the bytes that
    // BaseObject_Z::ReadKey reads.
    object.key = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key >> 16),
                  static_cast<uint8_t>(key >> 24)};
    return object;
}

class BigFileLoaderTest : public ::testing::Test {
protected:
    TestConsole console;
    TestClassManager classes;
    ScopedPaths paths;
    FakeFileSystem fs;
    // This clock stands still at 0. Only the loader's own clock, set in SetUp, moves.
    StreamManager_Z streams{fs, [] { return 0.0; }};
    ScopedSlot<StreamManager_Z> streamSlot{gData.streamManager, &streams};
    // Declared last and so destroyed first, while the stream manager, file system and class
    // manager are still there.
    BigFileLoader_Z loader;

    void SetUp() override
    {
        gCalls.clear();
        // The root is in capitals while AddFile stores under /data/, so finding a file relies on
        // names being matched without regard to case.
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        classes->RegisterClass("BaseObject_Z", "Probe", &Construct<Probe>);
        loader.SetClock(&TickingClock);
    }

    void AddFile(const char* name, const BigFileManifest& manifest)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(BigFileWriter::Write(manifest, bytes, error)) << error;
        fs.AddFile(std::string("/data/") + name, bytes);
    }

    // Starts a load as "OpenBF" does: the console's engine hold is set until the load ends.
    void Start(const char* name)
    {
        console->SetFlags(Console_Z::kFlagEngineHold);
        loader.Start(name);
    }

    // One frame: a loader step, one pass of the I/O thread, the stream manager's reports.
    bool Frame(float budget)
    {
        // The order matters: the loader asks for a read, the thread pass carries it out, and the
        // stream manager reports it, so the data is ready for the loader's next step.
        const bool more = loader.Update(budget);
        streams.ThreadPass();
        streams.Update();
        return more;
    }

    // Frames until the load is over; answers how many it took.
    int RunToEnd(float budget = 1.0f)
    {
        // The limit turns a load that hangs into a test failure.
        for (int frame = 1; frame < 1000; ++frame) {
            if (!Frame(budget))
                return frame;
        }
        ADD_FAILURE() << "the load does not end";
        return 0;
    }

    void RunUntil(BigFileLoader_Z::Step step)
    {
        // Stops at the first frame that reaches the step. A load that ends earlier fails the
        // assertion inside the loop.
        for (int frame = 0; frame < 1000 && loader.GetStep() != step; ++frame)
            ASSERT_TRUE(Frame(1.0f));
        ASSERT_EQ(loader.GetStep(), step);
    }

    Probe* Find(const char* name) { return classes.Get<Probe>(classes->FindNamedObject(NameKeyOf(name))); }

    // Log lines written since the last MarkLog.
    bool Logged(const std::string& text)
    {
        // Searching starts at the mark, so a message from an earlier case of the same test cannot
        // satisfy a later one.
        return std::string(console->History()).find(text, logMark) != std::string::npos;
    }
    void MarkLog() { logMark = std::string(console->History()).size(); }

    size_t logMark = 0;
};

} // namespace

TEST_F(BigFileLoaderTest, OneBlockLoadsInOneReadThenPassesRunLastRegisteredFirst)
{
    const std::vector<uint8_t> text = TextBytes(3000, 7);
    BigFileManifest manifest;
    manifest.preallocate = true;
    // One object of each sort: a plain payload, a packed one and an empty one.
    manifest.blocks.push_back({{ProbeObject("A", {1, 2, 3}), ProbeObject("B", text, true), ProbeObject("C")}});
    AddFile("one.dpc", manifest);

    Start("DB:\\ONE.DPC");
    RunToEnd();

    EXPECT_EQ(fs.Reads(), 2) << "the header sector, then the whole block";
    // ReadKey and Load run in pairs in file order. Each later pass then covers all objects, last
    // registered first, before the next pass begins, so an object being linked can find the others
    // already loaded.
    const std::vector<std::string> expected = {
        Call("ReadKey", "A"),  Call("Load", "A"),     Call("ReadKey", "B"),  Call("Load", "B"),
        Call("ReadKey", "C"),  Call("Load", "C"),     Call("Link", "C"),     Call("Link", "B"),
        Call("Link", "A"),     Call("PostLink", "C"), Call("PostLink", "B"), Call("PostLink", "A"),
        Call("Finalize", "C"), Call("Finalize", "B"), Call("Finalize", "A"),
    };
    EXPECT_EQ(gCalls, expected);
    ASSERT_NE(Find("B"), nullptr);
    EXPECT_EQ(Find("A")->payload, std::vector<uint8_t>({1, 2, 3}));
    EXPECT_EQ(Find("B")->payload, text);
    EXPECT_TRUE(Find("C")->payload.empty());
    EXPECT_EQ(classes->LoadedObjects().GetCount(), 3u);
    EXPECT_TRUE(loader.IsClosed());
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
}

TEST_F(BigFileLoaderTest, EveryLayoutOfBlocksAndBuffersLoadsTheSameObjects)
{
    struct Case {
        const char* name;
        bool preallocate;
        int blocks;
    };
    const Case cases[] = {
        {"own buffer per block", false, 3},
        {"two preallocated buffers", true, 3},
        {"one preallocated buffer", true, 1},
        {"many blocks", false, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BigFileManifest manifest;
        manifest.preallocate = c.preallocate;
        std::vector<std::string> names;
        for (int b = 0; b < c.blocks; ++b) {
            manifest.blocks.emplace_back();
            // The payloads are 1,500, 2,500 and 3,500 bytes, 7,500 together, which is more than
            // three sectors of 2,048 bytes per block.
            for (int i = 0; i < 3; ++i) {
                // The case name is part of the object name because an object whose name is already
                // present would be skipped, and all cases share one class manager.
                names.push_back(std::string(c.name) + " " + std::to_string(b) + "." + std::to_string(i));
                // Large enough for blocks of several sectors; every other payload packed.
                manifest.blocks.back().objects.push_back(
                    ProbeObject(names.back().c_str(), RandomBytes(1500 + 1000 * i, static_cast<uint32_t>(b)), i % 2 == 1));
            }
        }
        const std::string file = std::string(c.preallocate ? "P" : "N") + std::to_string(c.blocks) + ".dpc";
        AddFile(file.c_str(), manifest);

        Start(("DB:\\" + file).c_str());
        RunToEnd();

        for (size_t i = 0; i < names.size(); ++i) {
            const Probe* probe = Find(names[i].c_str());
            ASSERT_NE(probe, nullptr) << names[i];
            // Names were added three to a block, so number 7 is block 2, object 1.
            EXPECT_EQ(probe->payload, manifest.blocks[i / 3].objects[i % 3].payload) << names[i];
        }
        EXPECT_EQ(loader.GetRegistered().GetCount(), 0u) << "freed at the close";
        // The list would otherwise carry this case's objects into the next one.
        classes->LoadedObjects().Free();
    }
}

TEST_F(BigFileLoaderTest, PostLoadPassesRunOnlyWithinTheBudget)
{
    BigFileManifest manifest;
    manifest.blocks.push_back({{ProbeObject("A"), ProbeObject("B"), ProbeObject("C")}});
    AddFile("budget.dpc", manifest);
    Start("DB:\\BUDGET.DPC");
    RunUntil(BigFileLoader_Z::Step::LinkHandles);
    // Drops the ReadKey and Load entries so that only the later passes are compared.
    gCalls.clear();

    // The load is unfinished, so Update must still answer true even though it did nothing.
    EXPECT_TRUE(Frame(0.0f));
    EXPECT_TRUE(Frame(-1.0f));
    EXPECT_TRUE(gCalls.empty()) << "a budget of 0 or less calls nothing";

    // The budget is compared after a call has run, so any positive amount makes progress however
    // slow the objects are.
    EXPECT_TRUE(Frame(1e-9f));
    EXPECT_EQ(gCalls, std::vector<std::string>{Call("Link", "C")}) << "the first object of a call always runs";

    // Each call costs one simulated millisecond: 1.5 ms runs two of them.
    gCalls.clear();
    // After B about 1 ms has passed, which is below 1.5, so A runs too; after A it is about 2 ms
    // and the frame stops.
    EXPECT_TRUE(Frame(0.0015f));
    EXPECT_EQ(gCalls, (std::vector<std::string>{Call("Link", "B"), Call("Link", "A")}));
    // All three objects are linked, but the step changes only when the next frame finds none left.
    EXPECT_EQ(loader.GetStep(), BigFileLoader_Z::Step::LinkHandles);
    EXPECT_TRUE(Frame(1e-9f));
    EXPECT_EQ(loader.GetStep(), BigFileLoader_Z::Step::PostLink);
}

TEST_F(BigFileLoaderTest, AnObjectAlreadyPresentByNameIsSkippedAndTheCursorMovesOn)
{
    // Created before the load, so the file's own B must give way to it.
    const Handle_Z present = classes->NewNamedObject(NameKeyOf("Probe"), NameKeyOf("B"));
    BigFileManifest manifest;
    manifest.blocks.push_back(
        {{ProbeObject("A", {1}), ProbeObject("B", RandomBytes(700, 3)), ProbeObject("C", RandomBytes(40, 4), true)}});
    AddFile("skip.dpc", manifest);

    Start("DB:\\SKIP.DPC");
    RunToEnd();

    EXPECT_EQ(classes->FindNamedObject(NameKeyOf("B")), present);
    EXPECT_TRUE(classes.Get<Probe>(present)->payload.empty());
    // C can only be read properly if the loader moved past all of B's stored bytes, 700 of them
    // payload.
    ASSERT_NE(Find("C"), nullptr);
    EXPECT_EQ(Find("C")->payload, RandomBytes(40, 4));
    // The text from the space onwards is compared, so no operation of any kind may have been
    // logged for B.
    for (const std::string& call : gCalls)
        EXPECT_NE(call.substr(call.find(' ')), Call("", "B")) << call;
    // A and C only: the object that was already there does not count as loaded by this file.
    EXPECT_EQ(classes->LoadedObjects().GetCount(), 2u);
}

TEST_F(BigFileLoaderTest, AnObjectOfAnUnknownClassIsSkipped)
{
    BigFileManifest manifest;
    // No class of this name is registered, so no object can read the entry. The loader has to step
    // over it by its stored size to reach C.
    manifest.blocks.push_back({{ProbeObject("A"), {"NoSuchClass", "X", false, {0, 0, 0, 0}, {9, 9}}, ProbeObject("C", {5})}});
    AddFile("unknown.dpc", manifest);

    Start("DB:\\UNKNOWN.DPC");
    RunToEnd();

    EXPECT_FALSE(classes->FindNamedObject(NameKeyOf("X")));
    ASSERT_NE(Find("C"), nullptr);
    EXPECT_EQ(Find("C")->payload, std::vector<uint8_t>{5});
}

// Offsets of the stored words that the damaged files change.
namespace {
constexpr size_t kBlockCountAt = 260;
// The block records start at byte 288, and a record's size is its second four-byte word.
constexpr size_t kBlock0SizeAt = 288 + 4;
// The header fills sector 0 and the small block 0 fits in sector 1, so block 1 starts at sector 2.
constexpr size_t kBlock1At = 2 * 2048;
} // namespace

TEST_F(BigFileLoaderTest, ADamagedFileIsRefusedAndLeavesEverythingAsItWas)
{
    struct Case {
        const char* name;
        void (*damage)(std::vector<uint8_t>& bytes);
        const char* logged;
    };
    // Words are stored low byte first, so changing a higher byte makes a large value. 0x40 in the
    // second byte of block 0's size makes it at least 16,384, far more than the file holds, and 1
    // in the third byte of an object's size adds 65,536. A key size of 2 is too short for the four
    // bytes that the key reader takes. The count of 65 is one more than the 64 blocks that load in
    // the layout test.
    const Case cases[] = {
        {"another version text", [](std::vector<uint8_t>& b) { b[1] = 'X'; }, "version text"},
        {"no block", [](std::vector<uint8_t>& b) { b[kBlockCountAt] = 0; }, "holds no block"},
        {"more blocks than records", [](std::vector<uint8_t>& b) { b[kBlockCountAt] = 65; }, "more blocks"},
        {"buffer larger than the file can fill", [](std::vector<uint8_t>& b) { b[264 + 3] = 0x10; }, "buffer size"},
        {"block past the end", [](std::vector<uint8_t>& b) { b[kBlock0SizeAt + 1] = 0x40; }, "past the end of the file"},
        {"short file", [](std::vector<uint8_t>& b) { b.resize(2000); }, "shorter than its header"},
        {"object past its block", [](std::vector<uint8_t>& b) { b[kBlock1At + 2] = 1; }, "object past the end of the block"},
        {"key past its object", [](std::vector<uint8_t>& b) { b[kBlock1At + 5] = 0xFF; }, "key data past"},
        {"packed payload larger than stored", [](std::vector<uint8_t>& b) { b[kBlock1At + 24 + 4 + 4 + 1] = 0x7F; },
         "cannot be read"},
        {"payload shorter than its key reader needs", [](std::vector<uint8_t>& b) { b[kBlock1At + 4] = 2; }, "cannot be read"},
    };
    // Stands for an object from an earlier load. A refusal must take back its own objects and
    // leave this one alone.
    const Handle_Z present = classes->NewNamedObject(NameKeyOf("Probe"), NameKeyOf("Earlier"));
    classes->LoadedObjects().Add(present);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Block 0 loads cleanly; the damage is in the header or in block 1.
        BigFileManifest manifest;
        manifest.blocks.push_back({{ProbeObject("A", {1}), ProbeObject("B", {2})}});
        // C comes first in block 1, so the offsets counted from kBlock1At fall in its header, key
        // and packed payload.
        manifest.blocks.push_back({{ProbeObject("C", TextBytes(500, 1), true), ProbeObject("D")}});
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(BigFileWriter::Write(manifest, bytes, error));
        c.damage(bytes);
        fs.AddFile("/data/bad.dpc", bytes);
        // Counted before the load. A and B are created from block 0 before the damage in block 1
        // is met, so an equal count afterwards shows that they were deleted again.
        const uint32_t live = classes.LiveCount();
        MarkLog();

        Start("DB:\\BAD.DPC");
        RunToEnd();

        EXPECT_TRUE(Logged(std::string(">? big file DB:\\BAD.DPC refused: ")));
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u) << "the scripts go on";
        EXPECT_EQ(classes.LiveCount(), live);
        EXPECT_FALSE(classes->FindNamedObject(NameKeyOf("A")));
        ASSERT_EQ(classes->LoadedObjects().GetCount(), 1u);
        EXPECT_EQ(classes->LoadedObjects()[0], present);
        EXPECT_EQ(fs.OpenHandles(), 0) << "the file is closed";
    }
}

TEST_F(BigFileLoaderTest, AFileThatCannotBeOpenedEndsTheLoad)
{
    // No such file was added. The failed open has to end the load and release the hold, or the
    // console would wait for ever.
    Start("DB:\\MISSING.DPC");
    RunToEnd();
    EXPECT_TRUE(Logged(">? big file DB:\\MISSING.DPC refused: the file cannot be opened or read"));
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
}

TEST_F(BigFileLoaderTest, ABlockCutShortOfASectorIsReadUpToItsLastWholeSector)
{
    BigFileManifest manifest;
    manifest.blocks.push_back({{ProbeObject("A", {7})}});
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(BigFileWriter::Write(manifest, bytes, error));
    // The size becomes 2,303, which holds one whole sector. A lies within that sector and loads,
    // and the incomplete remainder is no reason to refuse the file.
    bytes[kBlock0SizeAt] = 0xFF;    // 2,048 + 255 bytes: the tail is never read
    fs.AddFile("/data/cut.dpc", bytes);

    Start("DB:\\CUT.DPC");
    RunToEnd();
    ASSERT_NE(Find("A"), nullptr);
    EXPECT_EQ(Find("A")->payload, std::vector<uint8_t>{7});
}
