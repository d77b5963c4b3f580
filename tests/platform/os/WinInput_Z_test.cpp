/*
 * Feeds the input layer synthetic SDL events and virtual controllers, and checks what a frame
 * makes of them. A test pushes events or sets a virtual control, calls Frame to run one
 * UpdateInput, and then reads the channels, mouse state or menu keys. Binding rows tie keys, mouse
 * codes and joystick controls to numbered channels, and a device of each player holds the
 * resulting values. The renderer, net-play manager and text table are globals, so tests that
 * change them put them back.
 */
#include "platform/os/WinInput_Z.h"

#include "engine/kernel/KeyMapFile.h"
#include "engine/kernel/NameKey_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NetPlayManager_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/text/TextTable.h"
#include "platform/os/Options.h"
#include "tests/support/TempFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The default binding of channel 16 is the Left arrow (key code 203), of channel 0 numpad 3 (81).
struct WinInputFixture : ::testing::Test {
    WinInput_Z input;

    void SetUp() override
    {
        ASSERT_TRUE(input.Init());
        // Two calls give two player devices, the most that input accepts.
        input.AddDevice();
        input.AddDevice();
        Frame();
    }
    void TearDown() override { input.Shutdown(); }

    // SDL_PushEvent returns 1 once the event is queued. It does not change the key or button state
    // that SDL itself keeps, so the input layer can learn of these presses only from the events.
    // The parameter is a copy because SDL takes a non-const pointer.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Key(SDL_Scancode scancode, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = scancode;
        Push(event);
    }
    static void Focus(bool gained)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        Push(event);
    }
    static void MouseButton(Uint8 button, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        Push(event);
    }
    static void Wheel(int32_t y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        Push(event);
    }
    void Frame() { input.UpdateInput(0.02f); }
    float Channel(uint32_t device, int channel) const { return input.devices[device].channels[channel].value; }
};

TEST_F(WinInputFixture, AKeyPressSetsItsChannelAndPlayerZerosActivity)
{
    Key(SDL_SCANCODE_LEFT, true);
    Frame();
    EXPECT_EQ(Channel(0, 16), 1.0f);
    EXPECT_EQ(Channel(1, 16), 1.0f) << "every row binds the keyboard";
    // Activity is -1 in a frame with input and 0 in one without.
    EXPECT_EQ(input.devices[0].activity, -1);
    EXPECT_EQ(Channel(0, 17), 0.0f);
    Key(SDL_SCANCODE_LEFT, false);
    Frame();
    EXPECT_EQ(Channel(0, 16), 0.0f);
    EXPECT_EQ(input.devices[0].activity, 0);
}

TEST_F(WinInputFixture, TwoBindingsOfOneChannelBothPressedStillGiveOne)
{
    // Key code 30 is A and mouse code 0 is the left button. With both held the channel must read
    // 1, not 2.
    BindingEntry both{{ControlId::kKeyboard, 30}, {ControlId::kMouse, 0}, -1};
    input.SetBinding(both, 0, 5);
    Key(SDL_SCANCODE_A, true);
    MouseButton(SDL_BUTTON_LEFT, true);
    Frame();
    EXPECT_EQ(Channel(0, 5), 1.0f);
    Key(SDL_SCANCODE_A, false);
    MouseButton(SDL_BUTTON_LEFT, false);
}

TEST_F(WinInputFixture, InTheBackgroundKeyboardAndMouseReadAsIdle)
{
    Key(SDL_SCANCODE_LEFT, true);
    MouseButton(SDL_BUTTON_RIGHT, true);
    Focus(false);
    Frame();
    EXPECT_EQ(Channel(0, 16), 0.0f);
    EXPECT_EQ(input.mouseButtons[1], 0);
    EXPECT_EQ(input.devices[0].activity, 0);
    // No new press is pushed here: focus alone brings back the held key and button. Losing focus
    // must therefore hide their state, not clear it.
    Focus(true);
    Frame();
    EXPECT_EQ(Channel(0, 16), 1.0f);
    EXPECT_EQ(input.mouseButtons[1], 0xFF);
    Key(SDL_SCANCODE_LEFT, false);
    MouseButton(SDL_BUTTON_RIGHT, false);
}

TEST_F(WinInputFixture, MouseMovementIsScaledAndItsYFollowsTheInvertSetting)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 4;
    motion.motion.yrel = 8;
    Push(motion);
    Frame();
    // At the default sensitivity movement is scaled by 1.25, so 4 gives 5 and 8 gives 10. The y
    // value is negated until InvertYAxis is set.
    EXPECT_FLOAT_EQ(input.mouseMove[0], 5.0f);
    EXPECT_FLOAT_EQ(input.mouseMove[1], -10.0f);
    Frame();
    EXPECT_EQ(input.mouseMove[0], 0.0f) << "movement is per frame";

    TempFolder folder;
    // NbPlayer has to be there, as LoadSettings takes nothing from a store without it.
    folder.Write("settings.txt", "[Software\\ridgerun]\n\"NbPlayer\"=dword:00000001\n\"InvertYAxis\"=dword:00000001\n");
    Options options;
    options.Read(folder / "config.opt", folder / "settings.txt", "ridgerun");
    input.LoadSettings(options);
    Push(motion);
    Frame();
    EXPECT_FLOAT_EQ(input.mouseMove[1], 10.0f);
}

TEST_F(WinInputFixture, TheWheelDrivesCodesEightAndNine)
{
    // Code 8 is the wheel turned up and 9 the wheel turned down. Channel 2 takes both directions
    // and channel 3 only down, so the step of +1 must reach channel 2 alone.
    input.SetBinding(BindingEntry{{ControlId::kMouse, 8}, {ControlId::kMouse, 9}, -1}, 0, 2);
    input.SetBinding(BindingEntry{{ControlId::kMouse, 9}, {}, -1}, 0, 3);
    Wheel(1);
    Frame();
    // One wheel step counts as 120.
    EXPECT_EQ(input.mouseWheel, 120);
    EXPECT_EQ(Channel(0, 2), 1.0f);
    EXPECT_EQ(Channel(0, 3), 0.0f);
    Wheel(-2);
    Frame();
    EXPECT_EQ(Channel(0, 3), 1.0f);
    // The wheel has no release event, so its channels must fall back to 0 by themselves in the
    // next frame.
    Frame();
    EXPECT_EQ(Channel(0, 2), 0.0f);
    EXPECT_EQ(Channel(0, 3), 0.0f);
}

TEST_F(WinInputFixture, KeyboardMenuKeysFollowTheirKeys)
{
    // Each key with the menu bytes it must set. Escape sets two of them, and bytes 4, 14 and 15
    // belong to no key in this table.
    const struct { SDL_Scancode key; std::vector<int> bytes; } cases[] = {
        {SDL_SCANCODE_RETURN, {0}}, {SDL_SCANCODE_SPACE, {1}}, {SDL_SCANCODE_ESCAPE, {2, 5}},
        {SDL_SCANCODE_BACKSPACE, {3}}, {SDL_SCANCODE_UP, {6}}, {SDL_SCANCODE_DOWN, {7}}, {SDL_SCANCODE_LEFT, {8}},
        {SDL_SCANCODE_RIGHT, {9}}, {SDL_SCANCODE_PAGEUP, {10}}, {SDL_SCANCODE_PAGEDOWN, {11}},
        {SDL_SCANCODE_KP_MINUS, {12}}, {SDL_SCANCODE_KP_PLUS, {13}}, {SDL_SCANCODE_F1, {16}},
        {SDL_SCANCODE_KP_8, {17}}, {SDL_SCANCODE_KP_2, {18}}, {SDL_SCANCODE_KP_4, {19}}, {SDL_SCANCODE_KP_6, {20}}};
    for (const auto& c : cases) {
        Key(c.key, true);
        Frame();
        // All bytes are compared, not just the expected ones, so a key that sets a wrong byte as
        // well is noticed. Device 1 is read to show that the keyboard also drives the second
        // player's menus.
        for (int b = 0; b < InputDevice::kMenuKeyCount; ++b) {
            const bool expected = std::find(c.bytes.begin(), c.bytes.end(), b) != c.bytes.end();
            EXPECT_EQ(input.devices[1].menuKeys[b], expected ? 0xFF : 0) << SDL_GetScancodeName(c.key) << " byte " << b;
        }
        // This release is handled by the next case's Frame, together with that case's press.
        Key(c.key, false);
    }
}

TEST_F(WinInputFixture, TheTwentyFourDefaultBindings)
{
    DynArray_Z<BindingEntry> row;
    // Row 7 lies beyond the two devices, yet it starts out with the full set of defaults as well.
    input.GetBindingRow(row, 7);
    ASSERT_EQ(row.GetCount(), 24u);
    // The first number of a ControlId names the device: -1 is the keyboard, -2 the mouse, and 0 or
    // more a joystick. The second is the code of the key, button or axis on it.
    EXPECT_EQ(row[0].primary, (ControlId{-1, 81}));
    EXPECT_EQ(row[0].secondary, (ControlId{0, 0}));
    EXPECT_EQ(row[8].primary, (ControlId{-1, 181}));
    EXPECT_EQ(row[8].secondary, (ControlId{0, 15}));
    EXPECT_EQ(row[10].primary, (ControlId{-1, 156}));
    EXPECT_EQ(row[20].secondary, (ControlId{0, 0x320}));
    EXPECT_EQ(row[23].primary, (ControlId{-1, 207}));
    EXPECT_EQ(row[23].secondary, (ControlId{0, 0x421}));
    EXPECT_EQ(row[23].reserved, -1);
}

// A net-play manager whose online overlay the test opens and closes.
struct OverlayNetPlay : NetPlayManager_Z {
    bool open = false;
    bool IsOverlayOpen() override { return open; }
};

TEST_F(WinInputFixture, TheCursorShowsWhileTheOnlineOverlayIsOpen)
{
    EXPECT_EQ(input.CursorDisplayCounter(), -1) << "no net-play manager, no change";
    OverlayNetPlay netPlay;
    gData.netPlayManager = &netPlay;
    Frame();
    EXPECT_EQ(input.CursorDisplayCounter(), -1);
    netPlay.open = true;
    Frame();
    EXPECT_EQ(input.CursorDisplayCounter(), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // A second frame with the overlay still open must leave the counter at 0; it moves when the
    // overlay opens or closes, not once per frame.
    Frame();
    EXPECT_EQ(input.CursorDisplayCounter(), 0);
    netPlay.open = false;
    Frame();
    EXPECT_EQ(input.CursorDisplayCounter(), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // netPlay is a local object, so the global must drop it before the test ends. The cursor's
    // visibility is SDL's own state and is put back as well.
    gData.netPlayManager = nullptr;
    SDL_ShowCursor(SDL_ENABLE);
}

TEST_F(WinInputFixture, SetCursorPositionRoundsUpToAPixelOfTheRenderSize)
{
    input.SetCursorPosition(0.5f, 0.5f);
    EXPECT_EQ(input.cursor[0], 0.0f) << "no renderer, no size to place it in";
    ASSERT_TRUE(NullRenderer_Z::Install(800, 600));
    // 0.5001 * 800 is 400.08, which rounds up to pixel 401, while 0.25 * 600 is exactly 150 and
    // stays. The position is stored as a fraction of the render size again.
    input.SetCursorPosition(0.5001f, 0.25f);
    EXPECT_FLOAT_EQ(input.cursor[0], 401.0f / 800.0f);
    EXPECT_FLOAT_EQ(input.cursor[1], 150.0f / 600.0f);
    // The installed renderer is left to the test to delete, and the pointer is cleared so that
    // later tests find none.
    delete gData.renderer;
    gData.renderer = nullptr;
}

TEST_F(WinInputFixture, AddJoyStickAddsPlayerDevicesUpToTwo)
{
    // SetUp has already added two devices, so this third call must add none.
    input.AddDevice();
    EXPECT_EQ(input.devices.GetCount(), 2u);
    EXPECT_EQ(input.devices[1].flags & 1u, 0u);
}

TEST_F(WinInputFixture, BindingCaptureWaitsTwentyFiveFramesThenTakesMouseKeyboardInOrder)
{
    ControlId pair[2];
    EXPECT_EQ(input.GetCaptureState(), 0);
    // The return value tells the stage: 1 starts a capture, -1 means that one is still waiting,
    // and 3 hands over the result and returns the state to 0.
    EXPECT_EQ(input.StartBindingCapture(pair, 1), 1);
    EXPECT_EQ(input.GetCaptureState(), 1);
    EXPECT_EQ(input.StartBindingCapture(pair, 1), -1);
    Key(SDL_SCANCODE_B, true);
    // B is held all through these 25 frames and is still not taken; the 26th frame is the first
    // that looks at the controls.
    for (int frame = 0; frame < 25; ++frame)
        Frame();
    EXPECT_EQ(input.GetCaptureState(), 1);
    MouseButton(SDL_BUTTON_MIDDLE, true);
    Frame();
    EXPECT_EQ(input.GetCaptureState(), 3);
    EXPECT_EQ(input.StartBindingCapture(pair, 1), 3);
    EXPECT_EQ(pair[0], (ControlId{-1, 48})) << "the keyboard comes after the mouse and overwrites it";
    EXPECT_EQ(input.GetCaptureState(), 0);

    Key(SDL_SCANCODE_B, false);
    // With B released, the middle button, which is still held, is all there is to capture. The
    // second argument picks the slot: 1 filled pair[0] before, and 0 fills pair[1] now.
    EXPECT_EQ(input.StartBindingCapture(pair, 0), 1);
    for (int frame = 0; frame < 26; ++frame)
        Frame();
    EXPECT_EQ(input.StartBindingCapture(pair, 0), 3);
    EXPECT_EQ(pair[1], (ControlId{-2, 2}));
    MouseButton(SDL_BUTTON_MIDDLE, false);
}

TEST_F(WinInputFixture, TextCaptureTypesNamesButControlKeysOnlySetFlags)
{
    std::string typed;
    // With no capture running, asking for the text starts one, which is state 2 instead of the 1
    // of a binding capture.
    input.GetTypedText(typed);
    EXPECT_EQ(input.GetCaptureState(), 2);
    for (int frame = 0; frame < 25; ++frame)
        Frame();
    Key(SDL_SCANCODE_Q, true);
    Frame();
    EXPECT_EQ(input.GetCaptureState(), 3);
    EXPECT_EQ(input.GetTypedText(typed), "Q");
    Key(SDL_SCANCODE_Q, false);

    // The flag each key must report. Space has neither a flag nor a text.
    const struct { SDL_Scancode key; int32_t flags; } controls[] = {
        {SDL_SCANCODE_BACKSPACE, 16}, {SDL_SCANCODE_RETURN, 4}, {SDL_SCANCODE_LCTRL, 1}, {SDL_SCANCODE_RSHIFT, 2},
        {SDL_SCANCODE_RALT, 8}, {SDL_SCANCODE_DELETE, 32}, {SDL_SCANCODE_SPACE, 0}};
    for (const auto& c : controls) {
        // Ends whatever the previous case left behind, so that each key gets a new capture with
        // its own wait of 25 frames.
        input.CancelCapture();
        input.StartTextCapture();
        for (int frame = 0; frame < 25; ++frame)
            Frame();
        Key(c.key, true);
        Frame();
        EXPECT_EQ(input.GetTypedKeyFlags(), c.flags) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(input.GetTypedText(typed), "") << SDL_GetScancodeName(c.key);
        Key(c.key, false);
    }
}

TEST_F(WinInputFixture, PadControlValuesFollowTheirSources)
{
    PadState state;
    state.buttons = PadState::kB | PadState::kDpadUp;
    state.leftTrigger = 51;
    state.thumbLX = -32768;
    state.thumbLY = 16384;
    state.thumbRY = -32767;
    // A trigger at 51 gives 51 / 255 = 0.2. Each stick direction is a control of its own: the left
    // stick fully to the left gives 1 on control 16 and 0 on 17. A stick pushed halfway reads 127
    // / 255, and the codes -1 and 24 read 0.
    const struct { int32_t control; float value; } cases[] = {
        {0, 0.0f}, {1, 1.0f}, {14, 1.0f}, {15, 0.0f}, {6, 0.2f}, {7, 0.0f}, {16, 1.0f}, {17, 0.0f},
        {18, 127.0f / 255.0f}, {19, 0.0f}, {23, 1.0f}, {22, 0.0f}, {24, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(input.GetPadControlValue(0, c.control, state, 0), c.value, 1e-6f) << c.control;
}

TEST_F(WinInputFixture, KeyNamesComeFromTheTextTableElseFromTheKeyboard)
{
    gTextTable.Clear();
    gTextTable.SetBankMarker(1);
    ASSERT_TRUE(gTextTable.StoreText(15611, "Pad"));
    ASSERT_TRUE(gTextTable.StoreText(15612, "Enter"));
    ASSERT_TRUE(gTextTable.StoreText(15610, "Space bar"));
    // Stored texts come first: 15610 names the space bar, and 15611 is put in front of the numpad
    // keys, joined with " - ". Key 30 has no text here and gets its name from the keyboard.
    EXPECT_EQ(WinInput_Z::KeyName(57), "Space bar");
    EXPECT_EQ(WinInput_Z::KeyName(71), "Pad - 7");
    EXPECT_EQ(WinInput_Z::KeyName(156), "Pad - Enter");
    EXPECT_EQ(WinInput_Z::KeyName(30), "A");
    EXPECT_EQ(WinInput_Z::KeyName(41), "") << "not a key the game binds";
    std::string text;
    input.SetBinding(BindingEntry{{-1, 44}, {}, -1}, 0, 17);
    EXPECT_EQ(input.GetBindingText(text, 0, 17), "Z");
    // The digits of 0x411 stand for an axis, the second axis (Y) and its positive half, as the
    // expected text spells out.
    input.SetBinding(BindingEntry{{0, 0x411}, {}, -1}, 0, 17);
    ASSERT_TRUE(gTextTable.StoreText(15536, "Stick"));
    ASSERT_TRUE(gTextTable.StoreText(15629, "axis"));
    EXPECT_EQ(input.GetBindingText(text, 0, 17), "Stick 0 - axis Y+");
    gTextTable.Clear();
    gTextTable.SetBankMarker(-1);
}

TEST_F(WinInputFixture, ActionNamesSizeTheRowsAndAThirtyThirdActionChangesNothing)
{
    gTextTable.Clear();
    gTextTable.SetBankMarker(1);
    int32_t id = 15700;
    // The texts get consecutive ids from 15700 on. id is captured by reference, so setting it back
    // later starts a new list at the same place.
    const auto add = [&id](const char* text) { ASSERT_TRUE(gTextTable.StoreText(id++, text)); };
    for (int context = 0; context < 3; ++context) {
        add("Title");
        for (int a = 0; a < 5; ++a)
            add("Action");
        add("END OF ACTION");
    }
    add("END OF CONTEXT");
    input.LoadActionNames();
    DynArray_Z<BindingEntry> row;
    // Each context takes 32 entries however few actions it names, so three contexts of 5 actions
    // give 3 * 32 = 96.
    EXPECT_EQ(input.GetBindingRow(row, 3).GetCount(), 96u);
    EXPECT_EQ(row[0].primary, (ControlId{-1, 81})) << "the defaults stay";

    gTextTable.Clear();
    id = 15700;
    add("Title");
    // A context holds at most 32 actions. This list of 33 is refused as a whole, so the row keeps
    // its 96 entries instead of shrinking to the 32 of a single context.
    for (int a = 0; a < 33; ++a)
        add("Action");
    add("END OF ACTION");
    add("END OF CONTEXT");
    input.LoadActionNames();
    EXPECT_EQ(input.GetBindingRow(row, 3).GetCount(), 96u);
    gTextTable.Clear();
    gTextTable.SetBankMarker(-1);
}

TEST_F(WinInputFixture, SettingsLoadBindingRowsFromTheStore)
{
    TempFolder folder;
    // The key names hold the context and the action, and the value holds the device in its low
    // half and the code in its high half. 0x001effff is thus device -1 with code 0x1e = 30, and
    // 0x0008fffe is device -2 with code 8.
    folder.Write("settings.txt", "[Software\\ridgerun]\n\"NbPlayer\"=dword:00000001\n\"MouseSensitivity\"=dword:00000064\n"
                                 "[Software\\ridgerun\\Controls01]\n\"NbContext\"=dword:00000002\n"
                                 "\"Control.01.03.Primary\"=dword:001effff\n\"Control.00.00.Secondary\"=dword:0008fffe\n");
    Options options;
    options.Read(folder / "config.opt", folder / "settings.txt", "ridgerun");
    input.LoadSettings(options);
    EXPECT_EQ(input.MouseSensitivity(), 100);
    DynArray_Z<BindingEntry> row;
    input.GetBindingRow(row, 1);
    ASSERT_EQ(row.GetCount(), 64u);
    // Context 1, action 3 is entry 1 * 32 + 3 = 35.
    EXPECT_EQ(row[35].primary, (ControlId{-1, 30}));
    EXPECT_EQ(row[0].secondary, (ControlId{-2, 8}));
    // Only the secondary control of entry 0 was stored, so its primary keeps the default.
    EXPECT_EQ(row[0].primary, (ControlId{-1, 81}));
    // The section Controls01 belongs to row 1; row 0 stays at its 24 defaults.
    EXPECT_EQ(input.GetBindingRow(row, 0).GetCount(), 24u);
}

TEST_F(WinInputFixture, WithoutNbPlayerNoSettingIsLoaded)
{
    TempFolder folder;
    folder.Write("settings.txt", "[Software\\ridgerun]\n\"MouseSensitivity\"=dword:00000064\n");
    Options options;
    options.Read(folder / "config.opt", folder / "settings.txt", "ridgerun");
    input.LoadSettings(options);
    // The stored 100 (0x64) is not taken, and the default of 50 remains.
    EXPECT_EQ(input.MouseSensitivity(), 50);
}

TEST_F(WinInputFixture, AWrittenRowReadsBackWithRowMinusOne)
{
    std::vector<uint8_t> bytes;
    // Grows the row from its 24 defaults to the 32 entries of one whole context, the count
    // expected when it is read back.
    KeyMapFile::ResizeRow(input.bindingRows[4], 32);
    input.SetBinding(BindingEntry{{-2, 9}, {1, 0x201}, -1}, 4, 7);
    ASSERT_GT(input.WriteKeyMapRow(bytes, 4), 0);
    DynArray_Z<BindingEntry> back;
    // ReadKeyMap returns the number of bytes it used, which must be all that were written. The
    // entries arrive in the array passed in.
    ASSERT_EQ(input.ReadKeyMap(bytes.data(), bytes.size(), back, -1), static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(back.GetCount(), 32u);
    EXPECT_EQ(back[0].primary, (ControlId{-1, 81}));
    EXPECT_EQ(back[7].primary, (ControlId{-2, 9}));
    EXPECT_EQ(back[7].secondary, (ControlId{1, 0x201}));
}

} // namespace

namespace {

// SDL virtual devices stand in for a pad and a joystick: values set on them raise the same events
// as real ones.
struct VirtualDevice {
    int deviceIndex = -1;
    SDL_Joystick* handle = nullptr;
    Uint16 rumbleLow = 0;
    Uint16 rumbleHigh = 0;
    int rumbleCalls = 0;

    // SDL calls this through a plain function pointer, so it is static and gets its object back
    // from userdata. Returning 0 reports success.
    static int Rumble(void* self, Uint16 low, Uint16 high)
    {
        auto* device = static_cast<VirtualDevice*>(self);
        device->rumbleLow = low;
        device->rumbleHigh = high;
        ++device->rumbleCalls;
        return 0;
    }

    VirtualDevice(SDL_JoystickType type, int axes, int buttons, int hats)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.nhats = static_cast<Uint16>(hats);
        desc.userdata = this;
        desc.Rumble = &VirtualDevice::Rumble;
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        // A negative index means that attaching failed. The handle then stays null and Ok()
        // returns false.
        if (deviceIndex >= 0)
            handle = SDL_JoystickOpen(deviceIndex);
    }
    ~VirtualDevice()
    {
        if (handle) {
            // Device indexes can shift when devices come and go, so the device to detach is found
            // by its instance id, which has to be read before the handle is closed.
            const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
            SDL_JoystickClose(handle);
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) == id)
                    SDL_JoystickDetachVirtual(i);
            }
        }
    }
    bool Ok() const { return handle != nullptr; }
};

using WinInputDeviceFixture = WinInputFixture;

TEST_F(WinInputDeviceFixture, AVirtualPadIsAPadNeverAJoystick)
{
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    // The input layer takes up the new controller during this frame.
    Frame();
    EXPECT_EQ(input.Host().JoystickCount(), 0u);
    EXPECT_TRUE(input.Host().Pad(0).connected);
    EXPECT_EQ(input.devices[0].padKind, InputDevice::kPadKindPad);
    EXPECT_EQ(input.devices[1].padKind, 0);

    // Channel 3 gets one pad control, with 0 in place of the second; channel 4 gets two.
    input.SetPadControls(3, NameKeyOf("RT"), 0);
    input.SetPadControls(4, NameKeyOf("LANALOG_LEFT"), NameKeyOf("A"));
    // A virtual trigger axis spans the whole axis range: its middle is half the trigger.
    SDL_JoystickSetVirtualAxis(pad.handle, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    SDL_JoystickSetVirtualAxis(pad.handle, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_START, 1);
    Frame();
    EXPECT_NEAR(Channel(0, 3), 127.0f / 255.0f, 1e-6f);
    EXPECT_EQ(Channel(0, 4), 1.0f) << "a stick half and a button add up to exactly 1";
    EXPECT_EQ(input.devices[0].menuKeys[5], 0xFF);
    // Menu keys carry the strength of a pad control: the half-pulled right trigger gives 127 here,
    // while the Start button gives 0xFF.
    EXPECT_EQ(input.devices[0].menuKeys[13], 127);
    EXPECT_EQ(input.devices[0].activity, -1);
}

TEST_F(WinInputDeviceFixture, JoystickHatsAndAxisHalvesDriveTheirBindings)
{
    VirtualDevice stick(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 4, 1);
    ASSERT_TRUE(stick.Ok()) << SDL_GetError();
    Frame();
    ASSERT_EQ(input.Host().JoystickCount(), 1u);
    input.SetBinding(BindingEntry{{0, 0x103}, {0, 0x100}, -1}, 0, 2);   // hat left, hat up
    input.SetBinding(BindingEntry{{0, 0x401}, {}, -1}, 0, 3);           // X positive
    input.SetChannelDigital(3, 0);
    input.SetBinding(BindingEntry{{0, 0x410}, {}, -1}, 0, 4);           // Y negative, digital
    input.SetChannelDigital(4, 1);

    SDL_JoystickSetVirtualHat(stick.handle, 0, SDL_HAT_LEFTUP);          // 31500: no direction
    SDL_JoystickSetVirtualAxis(stick.handle, 0, 16384);                  // X about +128
    SDL_JoystickSetVirtualAxis(stick.handle, 1, -16384);                 // Y about -128
    Frame();
    EXPECT_EQ(input.Host().Joystick(0).hats[0], 31500);
    EXPECT_EQ(Channel(0, 2), 0.0f);
    // The expected value is built from the axis value the host reports, so the test does not
    // depend on how that value was rounded.
    EXPECT_NEAR(Channel(0, 3), static_cast<float>(input.Host().Joystick(0).axes[0]) / 255.0f, 1e-6f);
    EXPECT_EQ(Channel(0, 4), 0.0f) << "a digital half switches only past 128";

    SDL_JoystickSetVirtualHat(stick.handle, 0, SDL_HAT_LEFT);
    // Y now goes to its negative end, past the threshold, and the digital channel jumps from 0 to
    // 1 without values in between.
    SDL_JoystickSetVirtualAxis(stick.handle, 1, -32767);
    Frame();
    EXPECT_EQ(Channel(0, 2), 1.0f);
    EXPECT_EQ(Channel(0, 4), 1.0f);
    EXPECT_EQ(Channel(0, 3), std::min(1.0f, static_cast<float>(input.Host().Joystick(0).axes[0]) / 255.0f));

    // In the background the joystick keeps working.
    Focus(false);
    Frame();
    EXPECT_EQ(Channel(0, 2), 1.0f);
    Focus(true);

    // A capture takes the joystick when neither mouse nor keyboard offers anything; the hat at
    // 31500 is no direction for it either, so the Y axis half is taken.
    SDL_JoystickSetVirtualHat(stick.handle, 0, SDL_HAT_LEFTUP);
    // With X centred, Y is the only axis still pushed, at its negative end, which is code 0x410 on
    // joystick 0.
    SDL_JoystickSetVirtualAxis(stick.handle, 0, 0);
    ControlId pair[2];
    input.StartBindingCapture(pair, 1);
    for (int frame = 0; frame < 26; ++frame)
        Frame();
    ASSERT_EQ(input.StartBindingCapture(pair, 1), 3);
    EXPECT_EQ(pair[0], (ControlId{0, 0x410}));
}

TEST_F(WinInputDeviceFixture, VibrationReachesPadsOnly)
{
    input.SetVibration(0, 255, 255);   // no pad: nothing happens
    VirtualDevice pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_TRUE(pad.Ok());
    Frame();
    input.SetVibration(1, 10, 20);     // the second player has no pad
    // Neither the call made before the pad existed nor the one for the second player may reach
    // this pad.
    EXPECT_EQ(pad.rumbleCalls, 0);
    input.SetVibration(0, 10, 20);
    EXPECT_EQ(pad.rumbleCalls, 1);
    // Multiplying by 257 stretches a byte over the 16-bit range, as 255 * 257 = 65535. The last
    // argument drives the low-frequency motor (20 gives 5140) and the middle one the
    // high-frequency motor (10 gives 2570).
    EXPECT_EQ(pad.rumbleLow, 20 * 257) << "the left motor is the low-frequency one";
    EXPECT_EQ(pad.rumbleHigh, 10 * 257);
}

} // namespace
