/*
 * Keeps the control bindings and input settings, opens and closes the SDL host, and turns pad
 * states into control values. The constructor fills the binding rows with defaults;
 * LoadActionNames resizes them to the action list, LoadSettings overwrites them from the settings
 * store, and SaveKeyMap and WriteKeyMapRow write them out as key map data. Captures run through
 * captureState: a start call arms it, EndCapture marks it done, and the next StartBindingCapture
 * hands over the result. The hostOpen flag pairs each successful open of the host with one close.
 */
#include "platform/os/WinInput_Z.h"

#include "engine/kernel/File_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/KeyMapFile.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/text/TextTable.h"
#include "platform/os/Options.h"
#include "platform/os/WinGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// One default action: the key becomes the entry's primary control, the joystick code its secondary
// one.
struct InputDefaultBindingPair {
    int16_t key;
    int16_t joystickCode;
};

// The bindings every row starts with: a keyboard key and a control of joystick 0.
constexpr InputDefaultBindingPair kWinInputDefaultBindings[WinInput_Z::kDefaultBindingCount] = {
    {81, 0}, {80, 1}, {79, 2}, {75, 3}, {71, 10}, {72, 11}, {55, 12}, {12, 13},
    {181, 15}, {73, 14}, {156, 8}, {78, 9}, {82, 6}, {83, 7}, {76, 4}, {77, 5},
    {203, 0x400}, {205, 0x401}, {200, 0x410}, {208, 0x411}, {211, 0x320}, {209, 0x321}, {199, 0x420}, {207, 0x421},
};

// More contexts than a binding row can hold mark a damaged setting.
constexpr uint32_t kWinInputMaxContexts = 8191;

// The options file wins over the settings store. When neither has the name the result is false,
// and callers then keep their current value.
bool LookupInputSetting(const Options& options, const char* name, uint32_t& out)
{
    return options.LookupOption(name, out) || options.ReadRegistryDword(name, out);
}

// The low half of the word is the first field of the control and the high half the second, both
// signed: 0x04000001 gives {1, 0x400}, and a half of 0xFFFF gives -1.
ControlId ControlOfSettingWord(uint32_t word)
{
    return ControlId{static_cast<int16_t>(word & 0xFFFFu), static_cast<int16_t>(word >> 16)};
}

} // namespace

WinInput_Z::WinInput_Z()
{
    SetDefaultBindings();
}

WinInput_Z::~WinInput_Z()
{
    // Virtual calls in a destructor stay in this class, so this closes the host here even if a
    // derived class overrides Shutdown.
    Shutdown();
}

void WinInput_Z::SetDefaultBindings()
{
    // Every row gets the same 24 entries. Entry 0, for example, binds key 81 and code 0 of
    // joystick 0.
    for (DynArray_Z<BindingEntry>& row : bindingRows) {
        KeyMapFile::ResizeRow(row, kDefaultBindingCount);
        for (int k = 0; k < kDefaultBindingCount; ++k) {
            row[static_cast<uint32_t>(k)] = BindingEntry{{ControlId::kKeyboard, kWinInputDefaultBindings[k].key},
                                                         {0, kWinInputDefaultBindings[k].joystickCode}, -1};
        }
    }
}

bool WinInput_Z::Init()
{
    if (!InputPlatForm_Z::Init())
        return false;
    // A repeated Init leaves an open host alone. After a failed open the flag stays false, so a
    // later Init tries again.
    if (!hostOpen) {
        if (!host.Open()) {
            LogF(kLogChannel, 0, ">? Input devices cannot be opened: %s", host.Error());
            return false;
        }
        hostOpen = true;
    }
    return true;
}

void WinInput_Z::Shutdown()
{
    if (hostOpen) {
        host.Close();
        hostOpen = false;
    }
}

void WinInput_Z::AddDevice()
{
    // Once two player devices exist, further calls do nothing.
    if (devices.GetCount() == kMaxPlayerDevices)
        return;
    InputPlatForm_Z::AddDevice();
    // The base class has just appended the device, so the last element is the new one. Its flag
    // bit 0 is cleared and the other bits are kept.
    devices[devices.GetCount() - 1].flags &= ~1u;
}

void WinInput_Z::SetVibration(int32_t device, uint8_t rightMotor, uint8_t leftMotor)
{
    if (device < 0 || static_cast<uint32_t>(device) >= devices.GetCount())
        return;
    // The rumble call goes out only for a device that is currently a pad.
    if (devices[static_cast<uint32_t>(device)].padKind != InputDevice::kPadKindPad)
        return;
    // The left motor is the heavy, low-frequency one.
    host.SetRumble(device, static_cast<uint16_t>(leftMotor * 257), static_cast<uint16_t>(rightMotor * 257));
}

int32_t WinInput_Z::GetPadStatus(int32_t, int32_t)
{
    return 0;
}

// Counts contexts in the text table to size the binding rows. The texts run as a title, the action
// names and "END OF ACTION" for each context, with "END OF CONTEXT" after the last. Two such
// blocks give two contexts and rows of 2 * kActionsPerContext entries.
void WinInput_Z::LoadActionNames()
{
    constexpr int32_t kFirstActionText = 15700;
    uint32_t contexts = 0;
    uint32_t actions = 0;
    bool expectTitle = true;
    for (int32_t id = kFirstActionText; id <= TextTable::kMaxId; ++id) {
        const char* text = gTextTable.GetText(id);
        if (std::strcmp(text, "END OF CONTEXT") == 0)
            break;
        if (expectTitle) {
            // The title is skipped without counting it as an action.
            expectTitle = false;
        } else if (std::strcmp(text, "END OF ACTION") == 0) {
            ++contexts;
            actions = 0;
            expectTitle = true;
        } else if (++actions > KeyMapFile::kActionsPerContext) {
            // A context with too many actions does not fit the row layout, so the function leaves
            // before any row is resized.
            return;
        }
    }
    for (DynArray_Z<BindingEntry>& row : bindingRows)
        KeyMapFile::ResizeRow(row, contexts * KeyMapFile::kActionsPerContext);
}

// Meant to be called repeatedly. The first call arms the capture and returns 1, calls while a
// capture is running return -1, and the first call after it is done fills out and returns 3. out
// is written only in that last case.
int32_t WinInput_Z::StartBindingCapture(ControlId (&out)[2], uint8_t target)
{
    if (captureState == kCaptureIdle) {
        captureState = kCaptureBinding;
        typedKeyFlags = 0;
        captureTarget = target;
        return 1;
    }
    if (captureState == kCaptureDone) {
        out[0] = capturedPrimary;
        out[1] = capturedSecondary;
        // Back to idle, so the result is handed over once and the next call starts a new capture.
        captureState = kCaptureIdle;
        return 3;
    }
    return -1;
}

void WinInput_Z::StartTextCapture()
{
    // Takes over from whatever state the capture was in and drops the text typed before.
    captureState = kCaptureText;
    typedText.clear();
    typedKeyFlags = 0;
}

void WinInput_Z::EndCapture()
{
    captureState = kCaptureDone;
    captureDelay = 0.0f;
}

void WinInput_Z::SaveKeyMap()
{
    // Writes row 0 as a one-row key map that LoadKeyMap reads back.
    std::vector<uint8_t> payload;
    KeyMapFile::WriteRow(bindingRows[0], payload);
    std::vector<uint8_t> bytes(4);
    // The leading size counts the row count and the payload but not itself: a payload of 100 bytes
    // gives 104, in a file of 108 bytes.
    const uint32_t size = static_cast<uint32_t>(payload.size() + 4);
    std::memcpy(bytes.data(), &size, 4);
    // The row count, 1, as four bytes with the lowest first.
    bytes.insert(bytes.end(), {1, 0, 0, 0});
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    // The file name is appended directly, so paths[0] has to end with a slash.
    const std::string path = std::string(gData.paths[0]) + KeyMapFile::kFileName;
    File_Z file;
    if (!file.Open(0, kFileWrite | kFileCreate | kFileTruncate, path.c_str()) ||
        !file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())))
        LogF(kLogChannel, 0, ">? Key map %s cannot be written", path.c_str());
    file.Close();
}

int32_t WinInput_Z::ReadKeyMap(const uint8_t* bytes, size_t size, DynArray_Z<BindingEntry>& out, int32_t row)
{
    return KeyMapFile::ReadRows(bytes, size, out, row);
}

int32_t WinInput_Z::WriteKeyMapRow(std::vector<uint8_t>& out, int32_t row)
{
    // A bad row number returns 0 and leaves out as it was; a valid one replaces its contents.
    if (!IsBindingRow(row))
        return 0;
    out.clear();
    return KeyMapFile::WriteRow(bindingRows[row], out);
}

void WinInput_Z::SetCursorPosition(float x, float y)
{
    // Without a renderer or with an empty picture there is nothing to scale by, and the divisions
    // below would be by zero.
    if (!gData.renderer || gData.renderer->Width() <= 0 || gData.renderer->Height() <= 0)
        return;
    const auto width = static_cast<float>(gData.renderer->Width());
    const auto height = static_cast<float>(gData.renderer->Height());
    const auto pixelX = static_cast<int32_t>(std::ceil(x * width));
    const auto pixelY = static_cast<int32_t>(std::ceil(y * height));
    // The stored position is the rounded pixel, not the requested fraction, so it agrees with the
    // system cursor. At width 1024, x = 0.3 gives 307.2, pixel 308 and a stored 0.30078.
    cursor[0] = static_cast<float>(pixelX) / width;
    cursor[1] = static_cast<float>(pixelY) / height;
    host.WarpCursor(gWinGlobals.window ? gWinGlobals.window->Native() : nullptr, pixelX, pixelY);
}

float WinInput_Z::GetPadControlValue(int32_t, int32_t control, const PadState& state, uint8_t)
{
    // Entries 6 and 7 are 0 because those controls are the triggers, answered by the switch before
    // the table is read.
    static constexpr uint16_t kButtonOfControl[16] = {
        PadState::kA, PadState::kB, PadState::kX, PadState::kY, PadState::kLeftShoulder, PadState::kRightShoulder, 0, 0,
        PadState::kLeftThumb, PadState::kRightThumb, PadState::kBack, PadState::kStart, PadState::kDpadLeft,
        PadState::kDpadRight, PadState::kDpadUp, PadState::kDpadDown};
    // Gives one direction of an axis as 0 to 1 in steps of 1/255. Half way, 16384 becomes 127 and
    // then 0.498; the opposite direction is negative and clamps to 0. Deflections below 129 also
    // come out as 0. Working in 32 bits lets -32768 be negated without overflow.
    const auto stick = [](int32_t v) { return static_cast<float>(std::clamp(v * 255 / 32767, 0, 255)) / 255.0f; };
    switch (control) {
    case 6: return static_cast<float>(state.leftTrigger) / 255.0f;
    case 7: return static_cast<float>(state.rightTrigger) / 255.0f;
    // Each stick axis serves two controls, one for each sign, so at most one of the pair is above
    // 0.
    case 16: return stick(-state.thumbLX);
    case 17: return stick(state.thumbLX);
    case 18: return stick(state.thumbLY);
    case 19: return stick(-state.thumbLY);
    case 20: return stick(-state.thumbRX);
    case 21: return stick(state.thumbRX);
    case 22: return stick(state.thumbRY);
    case 23: return stick(-state.thumbRY);
    default: break;
    }
    // Controls outside the table, negative ones included, read as released.
    if (control < 0 || control >= 16)
        return 0.0f;
    return (state.buttons & kButtonOfControl[control]) != 0 ? 1.0f : 0.0f;
}

void WinInput_Z::LoadSettings(const Options& options)
{
    uint32_t value = 0;
    // NbPlayer serves as the sign that settings were saved at all. Its value is not used, and
    // without it the settings and bindings stay as they are.
    if (!LookupInputSetting(options, "NbPlayer", value))
        return;
    if (LookupInputSetting(options, "InvertYAxis", value))
        invertYAxis = static_cast<int32_t>(value);
    if (LookupInputSetting(options, "MouseSensitivity", value))
        mouseSensitivity = static_cast<int32_t>(value);
    if (LookupInputSetting(options, "PadsSensitivity", value))
        padsSensitivity = static_cast<int32_t>(value);
    for (int32_t row = 0; row < kBindingRowCount; ++row)
        LoadBindingRow(options, row);
}

void WinInput_Z::LoadBindingRow(const Options& options, int32_t row)
{
    char name[64];
    std::snprintf(name, sizeof name, "\\Controls%02d", row);
    // Row 3 reads from the key path followed by "\Controls03". The path is copied here because
    // name is reused for the value names below.
    const std::string keyPath = options.KeyPath() + name;
    const SettingsStore& store = options.Store();
    // A row without a valid context count is skipped whole and keeps its present bindings.
    const SettingsStore::Value* count = store.Find(keyPath, "NbContext");
    if (!count || count->type != SettingsStore::ValueType::Dword)
        return;
    // Checked before the multiplication and the resize, so a damaged count cannot ask for a huge
    // row.
    if (count->dword > kWinInputMaxContexts) {
        LogF(kLogChannel, 0, ">? %s: NbContext %u is too large, the bindings are kept", keyPath.c_str(), count->dword);
        return;
    }
    DynArray_Z<BindingEntry>& target = bindingRows[row];
    KeyMapFile::ResizeRow(target, count->dword * KeyMapFile::kActionsPerContext);
    for (uint32_t c = 0; c < count->dword; ++c) {
        for (uint32_t a = 0; a < KeyMapFile::kActionsPerContext; ++a) {
            // Entries lie context after context: action 2 of context 1 is at kActionsPerContext +
            // 2.
            BindingEntry& entry = target[c * KeyMapFile::kActionsPerContext + a];
            std::snprintf(name, sizeof name, "Control.%02u.%02u.Primary", c, a);
            // A missing value or one of another type leaves this control as it stood after the
            // resize, and primary and secondary are judged separately.
            if (const SettingsStore::Value* v = store.Find(keyPath, name); v && v->type == SettingsStore::ValueType::Dword)
                entry.primary = ControlOfSettingWord(v->dword);
            std::snprintf(name, sizeof name, "Control.%02u.%02u.Secondary", c, a);
            if (const SettingsStore::Value* v = store.Find(keyPath, name); v && v->type == SettingsStore::ValueType::Dword)
                entry.secondary = ControlOfSettingWord(v->dword);
        }
    }
}
