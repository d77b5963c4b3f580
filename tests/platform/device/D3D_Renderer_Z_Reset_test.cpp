/*
 * Puts the renderer through device loss and mode switches on a recording null device, then reads
 * the outcome from the recorded call lines, the renderer's state and the list of window
 * placements. The main fixture creates the device in SetUp, and its LoseAndReset helper spans two
 * frames so that the second BeginRender does the release, Reset and restore. The failure cases
 * make the recorder refuse Reset and check which mode or lost state remains. The last test uses a
 * shader fixture to follow programs across a reset.
 */
#include "engine/kernel/Console_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/platform/device/ShaderProgramTest.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestConsole.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A plain image made in memory.
class ResetImage : public Bitmap_Z {
public:
    ResetImage() { EXPECT_TRUE(Create(BitmapFormat::BM_565, 4, 4, nullptr)); }
};

// Every key path of the variant tree, depth first, as text.
void CollectKeyPaths(const ShaderSetNode* node, const std::string& prefix, std::vector<std::string>& out)
{
    // The loop walks siblings and the recursion goes down to children. A node with key 3 and a
    // child with key 5 give "/3" and then "/3/5"; a node without a value adds no path of its own,
    // but its children are still visited.
    for (; node != nullptr; node = node->nextSibling) {
        const std::string path = prefix + "/" + std::to_string(node->key);
        if (node->value != nullptr)
            out.push_back(path);
        CollectKeyPaths(node->firstChild, path, out);
    }
}

class DeviceReset : public NullDeviceRendererTest {
protected:
    // Bitmaps give their textures back to the renderer in the slot when they go.
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, renderer.get()};

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        ASSERT_TRUE(Create());
    }

    /// The device reports lost at the end of a frame, then ready to be reset at the next opening.
    void LoseAndReset()
    {
        // The loss has to be seen by EndRender before the state moves on to DeviceNotReset,
        // because the next BeginRender resets a device already marked as lost.
        recorder.SetDeviceState(host::GfxResult::DeviceLost);
        renderer->BeginRender();
        renderer->EndRender(0.02f);
        ASSERT_TRUE(renderer->IsDeviceLost());
        recorder.SetDeviceState(host::GfxResult::DeviceNotReset);
        // Drops the lines of the lost frame, so that the indices and counts taken by the tests
        // start with the opening that resets the device.
        recorder.ClearLines();
        renderer->BeginRender();
    }

    std::vector<std::string> KeyPaths()
    {
        std::vector<std::string> paths;
        CollectKeyPaths(renderer->GetShaderSets().FirstTopNode(), "", paths);
        return paths;
    }

    /// Index of the first recorded line that starts with prefix at or after `from`; -1 when none.
    int LineIndex(const std::string& prefix, int from = 0) const
    {
        const std::vector<std::string>& lines = recorder.Lines();
        // rfind with position 0 can match at the start of a line and nowhere else, so "Reset"
        // finds "Reset 64x48 -> Ok" but not a line that has the word further along.
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[static_cast<size_t>(i)].rfind(prefix, 0) == 0)
                return i;
        return -1;
    }

    // Reads the global flag, which is kept apart from the present parameters; the tests check both
    // because a switch has to change them together.
    bool IsFullScreen() const { return (gData.debugFlags[0] & D3D_Renderer_Z::kDisplayFullScreen) != 0; }
};

} // namespace

TEST_F(DeviceReset, ALostDeviceIsReleasedResetAndRestoredInOrder)
{
    ResetImage bound;
    ResetImage unbound;
    ASSERT_NE(renderer->BindBitmap(0, &bound), nullptr);
    ASSERT_NE(renderer->BindBitmap(1, &unbound), nullptr);
    // The ids are taken before the loss because the reset leaves the bitmaps without a texture,
    // and the recorded "Release #" lines name objects by id.
    const uint32_t textureId = renderer->GetBitmapTexture(unbound)->Id();
    ASSERT_NE(renderer->GetOcclusionQuery(), nullptr);
    const uint32_t queryId = renderer->GetOcclusionQuery()->Id();
    const std::vector<std::string> keysBefore = KeyPaths();
    ASSERT_FALSE(keysBefore.empty());

    LoseAndReset();
    EXPECT_FALSE(renderer->IsDeviceLost());
    // Textures, then shader objects, then Reset, then the default states before the targets.
    const int texture = LineIndex("Release #" + std::to_string(textureId));
    const int query = LineIndex("Release #" + std::to_string(queryId));
    const int reset = LineIndex("Reset");
    // Both searches begin at the Reset line, so a state or texture call recorded before it cannot
    // be taken for part of the restore.
    const int states = LineIndex("SetRenderState", reset);
    const int targets = LineIndex("CreateTexture", reset);
    ASSERT_GE(texture, 0);
    EXPECT_LT(texture, query);
    EXPECT_LT(query, reset);
    EXPECT_EQ(recorder.Lines()[static_cast<size_t>(reset)], "Reset 64x48 -> Ok");
    EXPECT_LT(reset, states);
    EXPECT_LT(states, targets);

    // Both bitmaps are off the device; the table starts again from 0 with the screen targets.
    EXPECT_EQ(bound.deviceTexture, Bitmap_Z::kNoDeviceTexture);
    EXPECT_EQ(unbound.deviceTexture, Bitmap_Z::kNoDeviceTexture);
    const ScreenTargets& targetsAfter = renderer->GetScreenTargets();
    EXPECT_EQ(targetsAfter.sceneColour, 0);
    EXPECT_GE(targetsAfter.glow[ScreenTargets::kGlow - 1], 0);
    EXPECT_NE(targetsAfter.deviceDepth, nullptr);
    EXPECT_EQ(targetsAfter.deviceDepth, renderer->GetDevice()->GetDepthStencilSurface());
    // The paths hold keys and no pointers, so this compares the shape of the variant tree while
    // the programs behind it may be new objects.
    EXPECT_EQ(KeyPaths(), keysBefore);
    EXPECT_NE(renderer->GetOcclusionQuery(), nullptr);

    // Uploaded again the first time it is bound; the other stays off the device.
    recorder.ClearLines();
    ASSERT_NE(renderer->BindBitmap(0, &bound), nullptr);
    EXPECT_NE(bound.deviceTexture, Bitmap_Z::kNoDeviceTexture);
    // Exactly one texture is made: the bitmap being bound. A second line would mean that the
    // restore work had leaked into this bind.
    EXPECT_EQ(LinesStarting("CreateTexture").size(), 1u);
    EXPECT_EQ(unbound.deviceTexture, Bitmap_Z::kNoDeviceTexture);
}

TEST_F(DeviceReset, AFailedResetLeavesTheDeviceLostUntilTheNextFrameSucceeds)
{
    // The refusal stays in force until ClearFailures, so the BeginRender inside LoseAndReset tries
    // Reset once and the device remains lost.
    recorder.FailCall("Reset", host::GfxResult::DeviceLost);
    LoseAndReset();
    EXPECT_TRUE(renderer->IsDeviceLost());
    EXPECT_EQ(LinesStarting("Reset").size(), 1u);
    // Ending the frame on a device that is still lost must not reach Present.
    renderer->EndRender(0.02f);
    EXPECT_TRUE(LinesStarting("Present").empty());

    recorder.ClearFailures();
    renderer->BeginRender();
    EXPECT_FALSE(renderer->IsDeviceLost());
    // The lines were last cleared inside LoseAndReset, so the count covers the refused Reset and
    // the one that has just succeeded.
    EXPECT_EQ(LinesStarting("Reset").size(), 2u);
    EXPECT_GE(renderer->GetScreenTargets().sceneColour, 0);
}

TEST_F(DeviceReset, AWindowedDeviceTakesTheDisplayFormatAtReset)
{
    LoseAndReset();
    // The renderer's stored parameters and the device's own back buffer are both read, since the
    // two must agree on the format after Reset.
    EXPECT_EQ(renderer->GetPresentParams().backBufferFormat, host::GfxFormat::X8R8G8B8);
    EXPECT_EQ(renderer->GetDevice()->GetBackBuffer()->Desc().format, host::GfxFormat::X8R8G8B8);
}

TEST_F(DeviceReset, SwitchingToTheCurrentModeDoesNothing)
{
    renderer->BeginRender();
    renderer->SetCurrentViewport(0);
    renderer->QueueClear(0, 0, 4, 4, nullptr, 1.0f, 0, 1);
    renderer->BeginDrawRecord(nullptr, 0);
    // Something must be in the record list first; otherwise a needless frame reset would leave the
    // count at 0 before and after and go unnoticed.
    const int32_t recorded = renderer->GetRecordList(0, renderer->GetBankIndex()).Count();
    ASSERT_GT(recorded, 0);
    recorder.ClearLines();
    // Started with "-W": windowed.
    EXPECT_TRUE(renderer->SetWindowed());
    // The flag alone tells the renderer which mode is current. With the bit set by hand,
    // SetFullScreen returns true without a device call, although the device itself is still
    // windowed.
    gData.debugFlags[0] |= D3D_Renderer_Z::kDisplayFullScreen;
    EXPECT_TRUE(renderer->SetFullScreen());
    EXPECT_TRUE(recorder.Lines().empty());
    EXPECT_EQ(renderer->GetRecordList(0, renderer->GetBankIndex()).Count(), recorded);
    // The single entry is the placement made when the device was created.
    EXPECT_EQ(windowModes.size(), 1u);
}

TEST_F(DeviceReset, SwitchFullScreenTogglesTheModeAndPlacesTheWindow)
{
    TestConsole console;
    // Raised here so that the check after the switch can see that SwitchFullScreen clears this
    // console bit.
    console->SetFlags(0x40);
    renderer->BeginRender();
    renderer->SetCurrentViewport(0);
    renderer->QueueClear(0, 0, 4, 4, nullptr, 1.0f, 0, 1);
    renderer->BeginDrawRecord(nullptr, 0);
    ResetImage bitmap;
    ASSERT_NE(renderer->BindBitmap(0, &bitmap), nullptr);

    renderer->SwitchFullScreen();
    EXPECT_TRUE(IsFullScreen());
    EXPECT_FALSE(renderer->GetPresentParams().windowed);
    EXPECT_FALSE(renderer->GetDevice()->PresentParams().windowed);
    // An entry is true for a windowed placement: the first comes from creating the device, the
    // second from this switch.
    EXPECT_EQ(windowModes, (std::vector<bool>{true, false}));
    EXPECT_EQ(console->Flags() & 0x40, 0u);
    // The frame was reset before anything was released.
    EXPECT_EQ(renderer->GetRecordList(0, renderer->GetBankIndex()).Count(), 0);
    EXPECT_EQ(bitmap.deviceTexture, Bitmap_Z::kNoDeviceTexture);
    EXPECT_GE(renderer->GetScreenTargets().sceneColour, 0);

    renderer->SwitchFullScreen();
    EXPECT_FALSE(IsFullScreen());
    EXPECT_TRUE(renderer->GetPresentParams().windowed);
    EXPECT_EQ(windowModes, (std::vector<bool>{true, false, true}));
    // No lines were cleared in this test, so two means one Reset for each toggle.
    EXPECT_EQ(LinesStarting("Reset").size(), 2u);
}

TEST_F(DeviceReset, AFailedResetKeepsTheModeTheDeviceHas)
{
    recorder.FailCall("Reset", host::GfxResult::InvalidCall);
    EXPECT_FALSE(renderer->SetFullScreen());
    // The bit, the parameters and the window follow the device, which stayed windowed.
    EXPECT_FALSE(IsFullScreen());
    EXPECT_TRUE(renderer->GetPresentParams().windowed);
    // The second true is the window being placed again as windowed after the refusal, which keeps
    // it in step with the device.
    EXPECT_EQ(windowModes, (std::vector<bool>{true, true}));
    // A refused Reset must still bring the screen targets back, because the device goes on in its
    // old mode.
    EXPECT_GE(renderer->GetScreenTargets().sceneColour, 0);

    // SwitchFullScreen falls back to the window it already has.
    renderer->SwitchFullScreen();
    EXPECT_FALSE(IsFullScreen());
    // One line comes from SetFullScreen and one from SwitchFullScreen. Falling back to the present
    // mode therefore makes no further Reset call.
    EXPECT_EQ(LinesStarting("Reset").size(), 2u);

    recorder.ClearFailures();
    renderer->SwitchFullScreen();
    EXPECT_TRUE(IsFullScreen());
    // From full screen, a refused Reset keeps full screen.
    recorder.FailCall("Reset", host::GfxResult::InvalidCall);
    EXPECT_FALSE(renderer->SetWindowed());
    EXPECT_TRUE(IsFullScreen());
    EXPECT_FALSE(renderer->GetPresentParams().windowed);
}

TEST(DeviceResetWithoutDevice, SwitchesReportFalseAndChangeNothing)
{
    // CreateDevice is not called, so both switches have to cope with having no device.
    D3D_Renderer_Z renderer;
    // The flags are global and outlive this test, so the old value is put back at the end.
    // Clearing the bit first gives the check a known starting point.
    const uint32_t saved = gData.debugFlags[0];
    gData.debugFlags[0] &= ~D3D_Renderer_Z::kDisplayFullScreen;
    EXPECT_FALSE(renderer.SetFullScreen());
    renderer.SwitchFullScreen();
    EXPECT_EQ(gData.debugFlags[0] & D3D_Renderer_Z::kDisplayFullScreen, 0u);
    gData.debugFlags[0] = saved;
    renderer.Close();
}

using DeviceResetShaders = ShaderProgramTest<NullShaderBackend>;

TEST_F(DeviceResetShaders, ProgramsAreDeclaredAgainAndLoadFromTheDiskCache)
{
    PShaderDecl_Z* program = renderer->DeclarePixelShader("plain.phl", "ph_plain");
    ASSERT_EQ(renderer->GetLoadedPixelShader(program), program);
    // The first load compiles the source and leaves a cache file, which the load after the reset
    // is expected to use.
    EXPECT_TRUE(renderer->GetShaders().CompiledFromSource());
    ASSERT_TRUE(HasCacheFile(*program));
    // Counts the variant table's programs plus the one declared here. With 10 in the table this is
    // 11 before the reset and 10 after it, so 10 + 1 matches.
    const uint32_t pixelsBefore = renderer->GetShaders().PixelCount();

    // The same steps as LoseAndReset, written out because this fixture does not derive from
    // DeviceReset.
    recorder.SetDeviceState(host::GfxResult::DeviceLost);
    renderer->BeginRender();
    renderer->EndRender(0.02f);
    recorder.SetDeviceState(host::GfxResult::DeviceNotReset);
    renderer->BeginRender();
    ASSERT_FALSE(renderer->IsDeviceLost());

    // The variant table declared its programs anew (ours was dropped with the rest).
    EXPECT_EQ(renderer->GetShaders().PixelCount() + 1, pixelsBefore);
    // The program is declared again and the earlier pointer left alone, since the reset dropped
    // the declaration it referred to.
    PShaderDecl_Z* again = renderer->DeclarePixelShader("plain.phl", "ph_plain");
    ASSERT_EQ(renderer->GetLoadedPixelShader(again), again);
    EXPECT_FALSE(renderer->GetShaders().CompiledFromSource());
}
