/*
 * Exercises the platform-independent part of the input manager: contexts made from templates, pad
 * controls summed into device channels, device switches, rows of key bindings and the loading of a
 * key map. A context updates its actions only once a pad is assigned to it and, while the game is
 * paused, only if its template allows that. Small subclasses take the place of a platform: one
 * supplies pad control values, the other reads key maps. The key map test also swaps in a file
 * system held in memory.
 */
#include "engine/kernel/InputPlatForm_Z.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/KeyMapFile.h"
#include "engine/kernel/NameKey_Z.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/FakeFileSystem.h"

#include <gtest/gtest.h>

namespace {

// A manager whose pad controls read a fixed value per control number, as the platform's would.
class PadValueInput : public InputPlatForm_Z {
public:
    float controlValues[kPadControlCount] = {};
    // Device and pad state are ignored. A control outside the array, such as the -1 of an unset
    // one, reads as 0 and adds nothing to a sum.
    float GetPadControlValue(int32_t, int32_t control, const PadState&, uint8_t) override
    {
        return control >= 0 && control < kPadControlCount ? controlValues[control] : 0.0f;
    }
};

struct InputManagerFixture : ::testing::Test {
    PadValueInput input;

    void SetUp() override
    {
        ASSERT_TRUE(input.Init());
        input.AddDevice();
        input.AddDevice();
    }
    // A template of two actions on channels 0 and 1.
    int32_t AddTemplate(uint8_t runWhilePaused)
    {
        const int32_t number = input.templates.Add();
        // The reference is taken after Add and used up before the next one, as a growing template
        // list may move its elements.
        InputContext& context = input.templates[number];
        context.idBase = number << 16;
        context.runWhilePaused = runWhilePaused;
        // The actions get a channel but no device; the device is filled in when a pad is assigned
        // to the context made from the template.
        for (int32_t channel : {0, 1}) {
            InputAction action;
            action.channel = channel;
            context.actions.push_back(action);
        }
        return number;
    }
};

TEST_F(InputManagerFixture, WithNoActiveContextNothingUpdatesButChannelsStillChange)
{
    const int32_t slot = input.AddContext(AddTemplate(0), 1);
    input.devices[1].channels[0].value = 1.0f;
    input.UpdateInput(0.02f);
    EXPECT_EQ(input.GetAction(slot, 0)->pressed, 0) << "not active until a pad is assigned";
    EXPECT_EQ(input.devices[1].channels[0].value, 1.0f);
    // Assigning the pad activates the context and writes device 1 into its actions. The channel
    // has been at 1 all along, yet the action's first update still counts as a press.
    input.SetContextPad(1, slot);
    input.UpdateInput(0.02f);
    EXPECT_EQ(input.GetAction(slot, 0)->pressed, 1);
    EXPECT_EQ(input.GetAction(slot, 0)->device, 1);
}

TEST_F(InputManagerFixture, APausedGameUpdatesOnlyContextsThatRunWhilePaused)
{
    // SetContextPad answers the slot it was given, so the calls can be nested.
    const int32_t frozen = input.SetContextPad(0, input.AddContext(AddTemplate(0), 0));
    const int32_t running = input.SetContextPad(0, input.AddContext(AddTemplate(1), 0));
    input.paused = 1;
    input.devices[0].channels[1].value = 1.0f;
    input.UpdateInput(0.02f);
    EXPECT_EQ(input.GetAction(frozen, 1)->down, 0);
    EXPECT_EQ(input.GetAction(running, 1)->down, 1);
    // The channel is still at 1, so the frozen context catches up in the first update after the
    // pause.
    input.paused = 0;
    input.UpdateInput(0.02f);
    EXPECT_EQ(input.GetAction(frozen, 1)->down, 1);
}

TEST_F(InputManagerFixture, ARemovedContextFreesTheLowestSlotForTheNextAdd)
{
    const int32_t t = AddTemplate(0);
    const int32_t a = input.AddContext(t, 0);
    const int32_t b = input.AddContext(t, 0);
    const int32_t c = input.AddContext(t, 0);
    EXPECT_EQ((std::vector<int32_t>{a, b, c}), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(input.RemoveContext(b));
    EXPECT_FALSE(input.RemoveContext(b));
    EXPECT_EQ(input.GetAction(b, 0), nullptr);
    // Slot 1 is now a hole: two contexts are in use, and the hole is what the next AddContext
    // fills.
    EXPECT_EQ(input.activeContexts.UsedCount(), 2);
    EXPECT_EQ(input.AddContext(t, 1), 1);
    EXPECT_TRUE(input.RemoveContext(2));
    // Removing the last slot shortens the list, unlike removing one in the middle.
    EXPECT_EQ(input.activeContexts.SlotCount(), 2);
    EXPECT_EQ(input.NextContextSlot(input.FirstContextSlot()), 1);
}

TEST_F(InputManagerFixture, AnUnknownPadControlNameLeavesThatControlUnset)
{
    input.SetPadControls(4, NameKeyOf("LT"), NameKeyOf("NOT_A_CONTROL"));
    // LT is found as control 6, while the unknown name gives -1 without spoiling the first half of
    // the pair.
    EXPECT_EQ(input.GetPadControlEntry(4).first, 6);
    EXPECT_EQ(input.GetPadControlEntry(4).second, -1);
    input.controlValues[6] = 0.25f;
    input.ApplyPadState(0, PadState{}, false);
    EXPECT_FLOAT_EQ(input.devices[0].channels[4].value, 0.25f);
}

TEST_F(InputManagerFixture, PadStateSumsAreClampedUnlessRaw)
{
    input.SetPadControls(7, NameKeyOf("A"), NameKeyOf("RT"));
    input.controlValues[0] = 1.0f;
    input.controlValues[7] = 0.5f;
    input.ApplyPadState(1, PadState{}, false);
    // The two controls of a channel are added: 1.0 + 0.5 = 1.5, cut to 1 here and kept as 1.5 in
    // raw mode below.
    EXPECT_EQ(input.devices[1].channels[7].value, 1.0f);
    input.ApplyPadState(1, PadState{}, true);
    EXPECT_FLOAT_EQ(input.devices[1].channels[7].value, 1.5f);
    // No controls were set for channel 8, so it stays at 0.
    EXPECT_EQ(input.devices[1].channels[8].value, 0.0f);
}

TEST_F(InputManagerFixture, DeviceActivityAndEnabledFollowTheirDevice)
{
    // Sets all activity bits, so any mask matches on device 1. Device 0 has none, and index 5 does
    // not exist.
    input.devices[1].activity = -1;
    EXPECT_TRUE(input.TestDeviceActivity(0x4, -1));
    EXPECT_TRUE(input.TestDeviceActivity(0x4, 1));
    EXPECT_FALSE(input.TestDeviceActivity(0x4, 0));
    EXPECT_FALSE(input.TestDeviceActivity(0x4, 5));
    // -1 addresses all devices, here and in TestDeviceActivity, where one active device is enough.
    input.SetDeviceEnabled(-1, 0);
    input.SetDeviceEnabled(1, 1);
    EXPECT_EQ(input.devices[0].enabled, 0);
    EXPECT_EQ(input.devices[1].enabled, 1);
    input.ResetDevices();
    EXPECT_EQ(input.devices[0].enabled, 1);
    // The full mask would show any activity bit that the reset had left on either device.
    EXPECT_FALSE(input.TestDeviceActivity(~0u, -1));
}

TEST_F(InputManagerFixture, BindingRowsCopyOnlyTheirCommonPart)
{
    KeyMapFile::ResizeRow(input.bindingRows[2], 3);
    DynArray_Z<BindingEntry> source;
    KeyMapFile::ResizeRow(source, 5);
    // Numbers the entries 1 to 5, so that each one can be recognised after the copy.
    for (uint32_t i = 0; i < 5; ++i)
        source[i].primary = ControlId{-1, static_cast<int16_t>(i + 1)};
    // The target row keeps its length of 3: entries 1 to 3 are copied, 4 and 5 are dropped.
    input.SetBindingRow(source, 2);
    // Position 3 is just past the end of row 2, and there is no row 9 for the next call; both are
    // ignored.
    input.SetBinding(BindingEntry{{-2, 1}, {}, -1}, 2, 3);
    input.SetBinding(BindingEntry{{-2, 1}, {}, -1}, 9, 0);
    DynArray_Z<BindingEntry> out;
    input.GetBindingRow(out, 2);
    ASSERT_EQ(out.GetCount(), 3u);
    EXPECT_EQ(out[2].primary, (ControlId{-1, 3}));
    // The third member does not take part in the comparison: 55 there leaves the entries equal.
    EXPECT_TRUE(input.BindingsEqual(out[0], BindingEntry{{-1, 1}, {}, 55}));
    EXPECT_FALSE(input.BindingsEqual(out[0], out[1]));
}

TEST_F(InputManagerFixture, TheGenericCaptureOnlyMovesItsState)
{
    ControlId pair[2];
    EXPECT_EQ(input.StartBindingCapture(pair, 1), 1);
    EXPECT_EQ(input.GetCaptureState(), InputPlatForm_Z::kCaptureBinding);
    input.CancelCapture();
    std::string typed;
    // Asking for typed text is itself what enters the text state.
    input.GetTypedText(typed);
    EXPECT_EQ(input.GetCaptureState(), InputPlatForm_Z::kCaptureText);
    input.EndCapture();
    EXPECT_EQ(input.GetCaptureState(), InputPlatForm_Z::kCaptureIdle);
}

// The generic manager has no key-map reader; a platform's reader is stood in by the file's own.
class KeyMapInput : public InputPlatForm_Z {
public:
    int32_t ReadKeyMap(const uint8_t* bytes, size_t size, DynArray_Z<BindingEntry>& out, int32_t row) override
    {
        return KeyMapFile::ReadRows(bytes, size, out, row);
    }
};

TEST(InputKeyMapLoad, TheDataRootKeyMapFillsTheRowAndADamagedOneKeepsIt)
{
    FakeFileSystem files;
    // The fake lives on this test's stack, so the previous file system has to be put back before
    // the test ends.
    PlatformFile* previous = SetPlatformFile(&files);
    ScopedPaths paths;
    ScopedPaths::Set(0, "/DATA");
    KeyMapInput input;
    DynArray_Z<BindingEntry> row;
    KeyMapFile::ResizeRow(row, 1);
    EXPECT_FALSE(input.LoadKeyMap(row, 0)) << "no file";

    std::vector<uint8_t> payload;
    ByteWriter out(payload);
    out.WriteU32(1);
    out.WriteU32(1);
    out.WriteU32(1);
    // The first two of these numbers become the primary control of the first entry, {-1, 44}.
    for (int16_t v : {-1, 44, 0, 3})
        out.WriteU16(static_cast<uint16_t>(v));
    out.WriteI32(-1);
    std::vector<uint8_t> file;
    // The file is the payload with its size in front: 12 + 8 + 4 = 24 bytes after a 4-byte size.
    ByteWriter(file).WriteU32(static_cast<uint32_t>(payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    files.AddFile("/DATA/DftMap.map", file);
    ASSERT_TRUE(input.LoadKeyMap(row, 0));
    // Loading sets the row to 32 entries, although it had one before and the file describes only
    // one.
    ASSERT_EQ(row.GetCount(), 32u);
    EXPECT_EQ(row[0].primary, (ControlId{-1, 44}));

    file[0] = 0xFF; // a payload size past the end of the file
    files.AddFile("/DATA/DftMap.map", file);
    // Differs from the 44 in the file, so a load that wrote to the row before checking the size
    // would show.
    row[0].primary = ControlId{-1, 2};
    EXPECT_FALSE(input.LoadKeyMap(row, 0));
    EXPECT_EQ(row[0].primary, (ControlId{-1, 2}));
    SetPlatformFile(previous);
}

} // namespace
