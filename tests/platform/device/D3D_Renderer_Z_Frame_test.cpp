/*
 * Runs whole frames of the renderer on a recording null device and checks which records execute,
 * in what order, and which device calls result. The fixture leaves a frame open with viewport 0
 * selected, so a test can queue records at once; they execute when EndRender closes the frame.
 * Tests then read the recorder's lines, or look at the record list of the current bank before or
 * after the frame ends. The draw state, the packet template and the record lists are shared by the
 * calls of a frame, so what one call sets carries over to the next record unless the renderer
 * drops it.
 */
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TempFolder.h"

#include "engine/kernel/DbPath.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderFeatureMasks.h"
#include "engine/scene/Bitmap_Z.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test record carries its own clear packet whose stencil value names it: executing the record
// applies the packet, so the null device's Clear lines tell which records ran, in which order.
class DeviceFrame : public NullDeviceRendererTest {
protected:
    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        // A fatal failure here keeps googletest from running the test body, so no test goes on
        // without a device.
        ASSERT_TRUE(Create());
        renderer->BeginRender();
        renderer->SetCurrentViewport(0);
    }

    // Writes the sort values into the shared draw state and queues the labelled clear before the
    // record is opened, because the record takes the state as it is at that moment. The values
    // stay in the draw state afterwards. The id must not be 0, or ExecutedIds drops it. Returns
    // the record's index, which a later call can pass as chainedAfter.
    int32_t Record(uint32_t id, uint8_t kind, uint8_t layer = 0, uint8_t order = 40, float distance = 1.0f,
                   int32_t chainedAfter = -2)
    {
        DrawState& s = renderer->GetDrawState();
        s.drawKind = kind;
        s.subKind = layer;
        s.passValue = order;
        s.depthKey = distance;
        // Engine flag 1 asks for a depth clear alone, so the stencil value travels along as a
        // label.
        renderer->QueueClear(0, 0, 4, 4, nullptr, 1.0f, id, 1);
        // Record indices count from 0, so -2 can stand for "not chained" without clashing with a
        // head's index.
        if (chainedAfter != -2)
            return renderer->BeginChainedDrawRecord(chainedAfter, nullptr, 0);
        return renderer->BeginDrawRecord(nullptr, 0);
    }

    /// The stencil values of the records' clears, in execution order (the frame's own clear has 0).
    std::vector<uint32_t> ExecutedIds() const
    {
        std::vector<uint32_t> ids;
        for (const std::string& line : LinesStarting("Clear ")) {
            // "stencil=" is eight characters long, hence the 8 below; stoul then stops at the
            // first character that is not a digit.
            const size_t at = line.find("stencil=");
            const uint32_t id = static_cast<uint32_t>(std::stoul(line.substr(at + 8)));
            if (id != 0)
                ids.push_back(id);
        }
        return ids;
    }

    // Drops the lines logged so far, so that afterwards the recorder holds the calls of EndRender
    // alone. Anything logged by BeginRender has to be checked before this is called.
    void EndFrame()
    {
        recorder.ClearLines();
        renderer->EndRender(0.02f);
    }
};

} // namespace

TEST_F(DeviceFrame, AFrameWithoutRecordsStillClearsBeginsEndsAndPresents)
{
    EndFrame();
    std::vector<std::string> calls;
    // Keeps the four frame-level calls and cuts each line at its first space, so the comparison is
    // on names and order and not on arguments.
    for (const std::string& line : recorder.Lines())
        if (line.rfind("BeginScene", 0) == 0 || line.rfind("Clear", 0) == 0 || line.rfind("EndScene", 0) == 0 ||
            line.rfind("Present", 0) == 0)
            calls.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(calls, (std::vector<std::string>{"BeginScene", "Clear", "EndScene", "Present"}));
    EXPECT_TRUE(renderer->IsSceneBegun());
}

TEST_F(DeviceFrame, RecordsRunInSortedOrderWithChainsRightAfterTheirHead)
{
    // Records 3 and 6 share all sort values and keep their recorded order. Of the two of kind 17,
    // the one at 1000 runs before the one at 100. Record 4 comes last despite its lower kind and
    // pass value: its layer, 1, is the one value above the others'.
    Record(1, 17, 0, 40, 100.0f);
    const int32_t head = Record(2, 17, 0, 40, 1000.0f);
    Record(3, 2, 0, 40);
    Record(4, 1, 1, 30);
    Record(5, 3, 0, 40, 0.0f, head);     // chained: runs after its head whatever its own key
    Record(6, 2, 0, 40);
    EndFrame();
    EXPECT_EQ(ExecutedIds(), (std::vector<uint32_t>{3, 6, 2, 5, 1, 4}));
}

TEST_F(DeviceFrame, DisabledKindsSkipTheirChainsAndStopChainsInTheirMiddle)
{
    renderer->capabilities.postProcessing = 1;
    renderer->SetCurrentViewport(4);     // viewports 4 and 5 never run kinds 21 to 23
    // Kind 21 is off here, so record 1 takes its chained record 2 with it although kind 1 is
    // enabled. Record 3 runs, then record 4 of kind 22 stops the chain and record 5 is never
    // reached. Record 6 is skipped on its own, which leaves 3.
    const int32_t disabledHead = Record(1, 21);
    Record(2, 1, 0, 40, 1.0f, disabledHead);
    const int32_t head = Record(3, 1);
    const int32_t middle = Record(4, 22, 0, 40, 1.0f, head);
    Record(5, 1, 0, 40, 1.0f, middle);
    Record(6, 23);
    EndFrame();
    EXPECT_EQ(ExecutedIds(), (std::vector<uint32_t>{3}));
    EXPECT_EQ(renderer->GetPassEnables()[21], 0);
    EXPECT_EQ(renderer->GetPassEnables()[14], 0);
}

TEST_F(DeviceFrame, AFalseQueryStopsItsChain)
{
    // A record of geometry class 18 is an occlusion query; 0 visible pixels ends the chain.
    PrimitiveRecord query;
    query.declaration = 18;
    recorder.querySamples = 0;
    DrawState& s = renderer->GetDrawState();
    s.drawKind = 20;
    // The query record has no labelled clear and would not show up in ExecutedIds; only the
    // chained record 7 could, so an empty list means the chain stopped.
    const int32_t head = renderer->BeginDrawRecord(&query, 0);
    Record(7, 20, 0, 40, 1.0f, head);
    EndFrame();
    EXPECT_TRUE(ExecutedIds().empty());
}

TEST_F(DeviceFrame, AListOfFortyThousandRecordsExecutesThemAll)
{
    // 40000 is above 32767, so an index or count held in a signed 16-bit value would fail here.
    // The list also has to grow many times within one frame.
    for (int i = 0; i < 40000; ++i)
        renderer->BeginDrawRecord(nullptr, 0);
    EndFrame();
    EXPECT_EQ(renderer->GetExecutedRecordCount(), 40000u);
}

TEST_F(DeviceFrame, RecordListsGrowByExactlyTwoThousandAndFortyEight)
{
    // The reference is bound once, with the bank current now, and goes on naming this same list
    // after the next BeginRender.
    const DrawRecordList& list = renderer->GetRecordList(0, renderer->GetBankIndex());
    for (int i = 0; i < DrawRecordList::kGrowth; ++i)
        renderer->BeginDrawRecord(nullptr, 0);
    EXPECT_EQ(list.FreeSlots(), 0);
    // The first record past a full list gets index 2048 and makes room for 2048 more, of which it
    // uses one: 2047 slots stay free. Both blocks are kept, so the emptied list later offers 4096.
    EXPECT_EQ(renderer->BeginDrawRecord(nullptr, 0), DrawRecordList::kGrowth);
    EXPECT_EQ(list.FreeSlots(), DrawRecordList::kGrowth - 1);
    EXPECT_EQ(renderer->GetRecordCount(), DrawRecordList::kGrowth + 1);
    // The next frame opening empties the list and keeps its memory.
    renderer->EndRender(0.02f);
    renderer->BeginRender();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FreeSlots(), 2 * DrawRecordList::kGrowth);
}

TEST_F(DeviceFrame, ALostDeviceSkipsDrawingAndPresentingUntilResetAndRestored)
{
    recorder.SetDeviceState(host::GfxResult::DeviceLost);
    EndFrame();
    EXPECT_TRUE(renderer->IsDeviceLost());
    renderer->BeginRender();             // still lost: nothing to reset yet
    EndFrame();
    EXPECT_TRUE(LinesStarting("BeginScene").empty());
    EXPECT_TRUE(LinesStarting("Present").empty());
    // A lost device cannot be reset yet; "not reset" is the Direct3D 9 state in which it can, and
    // the next BeginRender does so.
    recorder.SetDeviceState(host::GfxResult::DeviceNotReset);
    renderer->BeginRender();
    // Checked before EndFrame, which would erase the Reset line.
    EXPECT_FALSE(LinesStarting("Reset").empty());
    recorder.SetDeviceState(host::GfxResult::Ok);
    EXPECT_FALSE(renderer->IsDeviceLost());
    EndFrame();
    EXPECT_EQ(LinesStarting("Present").size(), 1u);
}

TEST_F(DeviceFrame, TheDrawGuardSkipsTheFrameAfterAFailedBeginScene)
{
    recorder.FailCall("BeginScene", host::GfxResult::Fail);
    EndFrame();
    // The flag holds the outcome of the last BeginScene, not whether a scene is open now: it is
    // still true after a normal frame has ended. Present is issued even after the failure.
    EXPECT_FALSE(renderer->IsSceneBegun());
    EXPECT_EQ(LinesStarting("Present").size(), 1u);
    renderer->SetCurrentViewport(0);
    renderer->Draw(0.02f);
    // An unchanged index shows that Draw returned early. Once a frame has begun its scene
    // successfully, the same call moves the index on to 4.
    EXPECT_EQ(renderer->GetCurrentViewportIndex(), 0);
    recorder.ClearFailures();
    EndFrame();
    renderer->Draw(0.02f);
    EXPECT_EQ(renderer->GetCurrentViewportIndex(), 4);
}

TEST_F(DeviceFrame, QueueClearTurnsEngineFlagsIntoClearFlags)
{
    struct Case {
        uint32_t engineFlags;
        uint32_t clearFlags;
    };
    // Engine bit 1 means depth and bit 2 means the colour target; 7 sets both and adds stencil.
    for (const Case& c : {Case{1, ClearConstant_Z::kZBuffer}, Case{2, ClearConstant_Z::kTarget},
                          Case{7, ClearConstant_Z::kTarget | ClearConstant_Z::kZBuffer | ClearConstant_Z::kStencil}}) {
        renderer->QueueClear(1, 2, 3, 4, nullptr, 1.0f, 0, c.engineFlags);
        const auto* packet = static_cast<const ClearConstant_Z*>(renderer->GetPacketTemplate().Slot(PacketType::Clear));
        EXPECT_EQ(packet->flags, c.clearFlags) << c.engineFlags;
    }
}

TEST_F(DeviceFrame, GBufferPassWithoutQualifyingRecordsAppendsNothing)
{
    renderer->GetDrawState().passValue = 30;     // outside 40 to 59
    renderer->BeginDrawRecord(nullptr, 0);
    // An unchanged version shows that the pass put no packet into the template when it found
    // nothing to copy.
    const uint32_t version = renderer->GetPacketTemplate().version;
    renderer->BeginGBufferPass();
    EXPECT_EQ(renderer->GetRecordCount(), 1);
    EXPECT_EQ(renderer->GetPacketTemplate().version, version);
}

TEST_F(DeviceFrame, GBufferPassCopiesDepthWritingRecordsBeforeThemWithTheirClear)
{
    PrimitiveRecord mesh;
    mesh.declaration = 0;
    renderer->GetDrawState().passValue = 40;
    renderer->BeginDrawRecord(&mesh, 0);
    const DrawState before = renderer->GetDrawState();
    renderer->BeginGBufferPass();
    // The original stays at index 0 and its copy is appended at index 1; the copy's own pass
    // value, not its place in the list, decides when it runs.
    ASSERT_EQ(renderer->GetRecordCount(), 2);
    const DrawRecord& copy = renderer->GetRecordList(0, renderer->GetBankIndex())[1];
    EXPECT_EQ(copy.passValue, DrawState::kGBufferPassValue);
    ASSERT_NE(copy.packets.Slot(PacketType::RenderTarget), nullptr);
    EXPECT_EQ(static_cast<const RenderTargetConstant_Z*>(copy.packets.Slot(PacketType::RenderTarget))->forcedShaderMode, 4);
    EXPECT_EQ(static_cast<const ClearConstant_Z*>(copy.packets.Slot(PacketType::Clear))->flags, 3u);
    // The target and clear packets belong to the copies. If they stayed in the draw state, records
    // made later would switch target and clear again.
    EXPECT_EQ(renderer->GetDrawState().packets.version, before.packets.version);
}

TEST_F(DeviceFrame, RecordsDropTheTextureReferencesThatTheTextureMaskSets)
{
    const RenderFeatureMasks saved = gRenderFeatureMasks;
    // Bits 2 and 5 stand for stages 2 and 5; stage 4 is bound but not masked, to show that other
    // stages keep their texture.
    gRenderFeatureMasks.textureMask = (1u << 2) | (1u << 5);
    Bitmap_Z texture;
    Bitmap_Z* const bitmap = &texture;
    DrawState& state = renderer->GetDrawState();
    for (int stage : {2, 4, 5})
        state.textures[stage] = bitmap;
    renderer->BeginDrawRecord(nullptr, 0);
    renderer->BeginChainedDrawRecord(0, nullptr, 0);
    // The masks are global, so they are put back before the first ASSERT, which could leave the
    // function early and let them leak into other tests.
    gRenderFeatureMasks = saved;

    const DrawRecordList& list = renderer->GetRecordList(0, renderer->GetBankIndex());
    ASSERT_EQ(list.Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(list[i].textures[2], nullptr) << i;
        EXPECT_EQ(list[i].textures[4], bitmap) << i;
        EXPECT_EQ(list[i].textures[5], nullptr) << i;
    }
    EXPECT_EQ(state.textures[5], bitmap) << "the renderer's own state keeps what was bound";
    // The bitmap is a local of this test, so the draw state has to let go of it before it is
    // destroyed.
    for (int stage : {2, 4, 5})
        state.textures[stage] = nullptr;
}

TEST_F(DeviceFrame, ANamedCaptureWritesThatTopFirstTga)
{
    TempFolder folder;
    const std::string path = folder / "shot.tga";
    // This only notes the request; the file is written while EndRender runs. The request's flag is
    // then cleared, so one request gives one capture.
    renderer->RequestCapture(path.c_str());
    EndFrame();
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good());
    char header[18] = {};
    in.read(header, sizeof header);
    // In a TGA header, type 2 is uncompressed true colour, and bit 0x20 of the last byte says the
    // rows start at the top.
    EXPECT_EQ(header[2], 2);
    EXPECT_EQ(static_cast<uint8_t>(header[17]) & 0x20, 0x20);
    EXPECT_EQ(renderer->GetFlags() & Renderer_Z::kFlagFrameCapture, 0u);
}

TEST_F(DeviceFrame, NumberedCapturesTakeTheFirstFreeNumberAndKeepCounting)
{
    ScopedPaths paths;
    TempFolder folder;
    ScopedPaths::Set(kPathOutput, folder.Path().c_str());
    std::filesystem::create_directories(folder / "CAPTURE");
    std::ofstream(folder / "CAPTURE/CAPTURE_00000.TGA") << "x";
    std::ofstream(folder / "CAPTURE/CAPTURE_00001.TGA") << "x";
    // A null name asks for a numbered file. 00000 and 00001 exist, so 00002 is taken and the
    // counter ends at 3, one past the number used.
    renderer->RequestCapture(nullptr);
    EndFrame();
    EXPECT_TRUE(std::filesystem::exists(folder / "CAPTURE/CAPTURE_00002.TGA"));
    EXPECT_EQ(renderer->GetCaptureCounter(), 3);
}

TEST_F(DeviceFrame, PrimitiveRecordsComeResetFromBlocksEmptiedAtTheFrameOpening)
{
    PrimitiveRecord* first = renderer->AllocPrimitiveRecord();
    EXPECT_EQ(first->declaration, 46);
    EXPECT_EQ(first->materialIndex, -1);
    // These two values are dirtied so that the reset can be seen when the same record is handed
    // out again.
    first->primitiveCount = 9;
    SetPrimitiveSubEntries(*first, 3);
    // Starts at 1 because the first record is already taken; the loop fills the block exactly, and
    // the next request needs a new one.
    for (uint32_t i = 1; i < PrimitiveRecordBlocks::kBlockRecords; ++i)
        renderer->AllocPrimitiveRecord();
    PrimitiveRecord* next = renderer->AllocPrimitiveRecord();
    EXPECT_NE(next, first + PrimitiveRecordBlocks::kBlockRecords);     // a second block
    renderer->EndRender(0.02f);
    renderer->BeginRender();
    renderer->SetCurrentViewport(0);
    PrimitiveRecord* again = renderer->AllocPrimitiveRecord();
    // The same address comes back after BeginRender, so a pointer to a primitive record must not
    // be kept past the frame that allocated it.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->primitiveCount, 0u);
    EXPECT_EQ(again->subEntries, nullptr);
}

TEST_F(DeviceFrame, AnOcclusionQueryCarriesItsPacketAndLaterRecordsDoNot)
{
    ASSERT_NE(renderer->GetQueryPrimitive(), nullptr);
    const int32_t query = renderer->RecordOcclusionQuery(Vec3f{1.0f, 2.0f, 3.0f});
    const int32_t flare = Record(5, 20, 0, 40, 1.0f, query);
    const DrawRecordList& list = renderer->GetRecordList(0, renderer->GetBankIndex());
    const auto* packet = static_cast<const VizQueryConstant_Z*>(list[query].packets.Slot(PacketType::VizQuery));
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->reg[0].z, 3.0f);
    EXPECT_EQ(packet->reg[0].w, 32.0f);
    EXPECT_EQ(list[query].primitive->declaration, 18);
    // The packet serves one record only; if it stayed in the template, the chained record would
    // carry the query as well.
    EXPECT_EQ(list[flare].packets.Slot(PacketType::VizQuery), nullptr);
    // Any visible pixels let the chain go on, so record 5 runs here, unlike after a query that
    // counts 0.
    recorder.querySamples = 1024;
    EndFrame();
    EXPECT_EQ(ExecutedIds(), std::vector<uint32_t>{5});
    // One call begins the query and one ends it.
    EXPECT_EQ(LinesStarting("IssueQuery").size(), 2u);
}
