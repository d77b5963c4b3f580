/*
 * Holds the platform-independent side of input: tables of player devices, pad assignments, key
 * bindings and action contexts, with several device-facing methods that do nothing or give a fixed
 * answer until a subclass overrides them. ApplyPadState turns pad controls into channel values,
 * and UpdateContexts passes the devices to the actions of active contexts. A context is copied
 * from a template by AddContext and stays idle until SetContextPad. Binding and text captures
 * share one state field, so starting one replaces the other. Init sizes the pad table, and the pad
 * setters ignore channels outside it.
 */
#include "engine/kernel/InputPlatForm_Z.h"

#include "engine/kernel/File_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/KeyMapFile.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <algorithm>
#include <cstring>

const char* const InputPlatForm_Z::kPadControlNames[kPadControlCount] = {
    "A", "B", "X", "Y", "LB", "RB", "LT", "RT", "LSTICK", "RSTICK", "BACK", "START", "LEFT", "RIGHT", "UP", "DOWN",
    "LANALOG_LEFT", "LANALOG_RIGHT", "LANALOG_UP", "LANALOG_DOWN", "RANALOG_LEFT", "RANALOG_RIGHT", "RANALOG_UP",
    "RANALOG_DOWN"};

namespace {

// Compares the key with the key of each name in turn; the index found is the control number. An
// unknown key gives -1, which PadControlEntry reads as no control.
int32_t PadControlNumberOfKey(uint32_t nameKey)
{
    for (int i = 0; i < InputPlatForm_Z::kPadControlCount; ++i) {
        if (NameKeyOf(InputPlatForm_Z::kPadControlNames[i]) == nameKey)
            return i;
    }
    return -1;
}

} // namespace

InputPlatForm_Z::InputPlatForm_Z() = default;

InputPlatForm_Z::~InputPlatForm_Z() = default;

bool InputPlatForm_Z::Init()
{
    paused = 0;
    padControls.SetCount(InputDevice::kChannelCount, false);
    // Each entry is written again, so a repeated Init also drops earlier pad assignments.
    for (PadControlEntry& entry : padControls)
        entry = PadControlEntry{};
    captureState = kCaptureIdle;
    return true;
}

void InputPlatForm_Z::Compact()
{
    devices.SetCount(devices.GetCount(), false);
    padControls.SetCount(padControls.GetCount(), false);
    templates.Compact();
    activeContexts.Compact();
}

void InputPlatForm_Z::Shutdown()
{
}

void InputPlatForm_Z::AddDevice()
{
    const uint32_t index = devices.AddZeroed();
    devices[index].Reset();
    // Reset does not touch startButton or flags, so these values survive the later ResetDevices
    // calls.
    devices[index].startButton = kStartButtonA;
    devices[index].flags = 1;
}

void InputPlatForm_Z::ResetDevices()
{
    // Reset also sets enabled to 1, so a device switched off through SetDeviceEnabled is on again
    // afterwards.
    for (InputDevice& device : devices)
        device.Reset();
}

void InputPlatForm_Z::UpdateInput(float dt)
{
    UpdateContexts(dt);
}

void InputPlatForm_Z::UpdateContexts(float dt)
{
    // Walks the slots in rising order and skips the free ones; NextUsed answers -1 after the last,
    // which ends the loop.
    for (int32_t slot = activeContexts.NextUsed(0); slot >= 0; slot = activeContexts.NextUsed(slot + 1)) {
        InputContext& context = activeContexts[slot];
        // A paused game holds back contexts whose runWhilePaused is 0, while a context without an
        // assigned pad waits in either case.
        if ((paused != 0 && context.runWhilePaused == 0) || context.active == 0)
            continue;
        for (InputAction& action : context.actions)
            action.Update(devices, dt);
    }
}

bool InputPlatForm_Z::TestDeviceActivity(uint32_t mask, int8_t device) const
{
    // With no devices the answer is false. An activity of -1 has all bits set, so it matches any
    // mask except 0, which matches nothing.
    if (device < 0) {
        return std::any_of(devices.begin(), devices.end(), [mask](const InputDevice& d) {
            return (static_cast<uint32_t>(d.activity) & mask) != 0;
        });
    }
    if (static_cast<uint32_t>(device) >= devices.GetCount())
        return false;
    return (static_cast<uint32_t>(devices[static_cast<uint32_t>(device)].activity) & mask) != 0;
}

void InputPlatForm_Z::SetPadControls(int32_t channel, uint32_t nameKey1, uint32_t nameKey2)
{
    if (channel < 0 || static_cast<uint32_t>(channel) >= padControls.GetCount())
        return;
    PadControlEntry& entry = padControls[static_cast<uint32_t>(channel)];
    // A key that names no control stores -1 and so clears that half of the assignment; the digital
    // byte is kept.
    entry.first = PadControlNumberOfKey(nameKey1);
    entry.second = PadControlNumberOfKey(nameKey2);
}

void InputPlatForm_Z::SetChannelDigital(int32_t channel, uint8_t digital)
{
    if (channel >= 0 && static_cast<uint32_t>(channel) < padControls.GetCount())
        padControls[static_cast<uint32_t>(channel)].digital = digital;
}

void InputPlatForm_Z::SetVibration(int32_t, uint8_t, uint8_t)
{
}

void InputPlatForm_Z::SetDeviceEnabled(int32_t device, uint8_t enabled)
{
    if (device == -1) {
        for (InputDevice& d : devices)
            d.enabled = enabled;
    } else if (device >= 0 && static_cast<uint32_t>(device) < devices.GetCount()) {
        devices[static_cast<uint32_t>(device)].enabled = enabled;
    }
}

int32_t InputPlatForm_Z::GetPadStatus(int32_t, int32_t)
{
    return 1;
}

void InputPlatForm_Z::LoadActionNames()
{
}

int32_t InputPlatForm_Z::StartBindingCapture(ControlId (&)[2], uint8_t)
{
    captureState = kCaptureBinding;
    return 1;
}

void InputPlatForm_Z::StartTextCapture()
{
    captureState = kCaptureText;
}

void InputPlatForm_Z::SetBindingRow(const DynArray_Z<BindingEntry>& source, int32_t row)
{
    if (!IsBindingRow(row))
        return;
    DynArray_Z<BindingEntry>& target = bindingRows[row];
    // The target row is not resized: 64 source entries into a row of 32 copy the first 32, and a
    // longer target keeps its tail. An empty row therefore takes nothing.
    const uint32_t count = std::min(source.GetCount(), target.GetCount());
    std::copy(source.begin(), source.begin() + count, target.begin());
}

void InputPlatForm_Z::SetBinding(const BindingEntry& entry, int32_t row, int32_t column)
{
    if (IsBindingRow(row) && column >= 0 && static_cast<uint32_t>(column) < bindingRows[row].GetCount())
        bindingRows[row][static_cast<uint32_t>(column)] = entry;
}

DynArray_Z<BindingEntry>& InputPlatForm_Z::GetBindingRow(DynArray_Z<BindingEntry>& out, int32_t row) const
{
    // For a row outside 0 to 7 the caller gets its own array back unchanged.
    if (!IsBindingRow(row))
        return out;
    const DynArray_Z<BindingEntry>& source = bindingRows[row];
    out.SetCount(source.GetCount(), true);
    std::copy(source.begin(), source.end(), out.begin());
    return out;
}

void InputPlatForm_Z::CancelCapture()
{
    captureState = kCaptureIdle;
}

void InputPlatForm_Z::EndCapture()
{
    captureState = kCaptureIdle;
}

int32_t InputPlatForm_Z::GetCaptureState() const
{
    return captureState;
}

std::string& InputPlatForm_Z::GetBindingText(std::string& out, int32_t, int32_t)
{
    out = bindingText;
    return out;
}

std::string& InputPlatForm_Z::GetControlText(std::string& out, ControlId)
{
    out = bindingText;
    return out;
}

std::string& InputPlatForm_Z::GetTypedText(std::string& out)
{
    // Only an idle manager switches to text capture, so polling this during a binding capture does
    // not disturb it.
    if (captureState == kCaptureIdle)
        StartTextCapture();
    out = typedText;
    return out;
}

int32_t InputPlatForm_Z::GetTypedKeyFlags() const
{
    return typedKeyFlags;
}

// The file is a four-byte size followed by the payload that ReadKeyMap parses. A missing file
// returns false without a log line, while a damaged one is logged after the file is closed.
bool InputPlatForm_Z::LoadKeyMap(DynArray_Z<BindingEntry>& out, int32_t row)
{
    const std::string path = std::string(gData.paths[0]) + KeyMapFile::kFileName;
    File_Z file;
    if (!file.Open(0, kFileRead, path.c_str()))
        return false;
    uint32_t payloadSize = 0;
    uint8_t sizeBytes[4] = {};
    const bool sizeRead = file.Read(4, sizeBytes);
    // Put together low byte first, so the result does not depend on the machine's byte order:
    // bytes 2C 01 00 00 give 300.
    payloadSize = uint32_t{sizeBytes[0]} | uint32_t{sizeBytes[1]} << 8 | uint32_t{sizeBytes[2]} << 16 |
                  uint32_t{sizeBytes[3]} << 24;
    // The min keeps the unsigned subtraction from wrapping to a huge number if the position is
    // ever past the size.
    const uint32_t left = file.GetSize() - std::min(file.GetSize(), file.GetPosition());
    std::vector<uint8_t> payload;
    // The size is tested before the buffer is allocated, so a damaged length cannot ask for
    // gigabytes.
    bool good = sizeRead && payloadSize <= left;
    if (good) {
        payload.resize(payloadSize);
        good = file.Read(payloadSize, payload.data()) && ReadKeyMap(payload.data(), payload.size(), out, row) >= 0;
    }
    file.Close();
    if (!good)
        LogF(kLogChannel, 0, ">? Key map %s is damaged: the bindings are kept", path.c_str());
    return good;
}

void InputPlatForm_Z::SaveKeyMap()
{
}

int32_t InputPlatForm_Z::ReadKeyMap(const uint8_t*, size_t, DynArray_Z<BindingEntry>&, int32_t)
{
    return 0;
}

int32_t InputPlatForm_Z::WriteKeyMapRow(std::vector<uint8_t>&, int32_t)
{
    return 0;
}

int32_t InputPlatForm_Z::BindingEntryBytes() const
{
    // Two controls of two 16-bit fields each and one 32-bit word: 4 + 4 + 4.
    return 12;
}

bool InputPlatForm_Z::BindingsEqual(const BindingEntry& a, const BindingEntry& b) const
{
    // The reserved word is left out, so entries that differ only there are equal. Order counts:
    // the same two controls swapped are not.
    return a.primary == b.primary && a.secondary == b.secondary;
}

void InputPlatForm_Z::SetCursorPosition(float, float)
{
}

// Overwrites the value of each channel in the pad table, so one with no controls falls to 0
// instead of keeping its last value. The smooth byte is not touched.
void InputPlatForm_Z::ApplyPadState(int32_t device, const PadState& state, bool raw)
{
    if (device < 0 || static_cast<uint32_t>(device) >= devices.GetCount())
        return;
    InputDevice& target = devices[static_cast<uint32_t>(device)];
    const uint32_t count = std::min<uint32_t>(padControls.GetCount(), InputDevice::kChannelCount);
    for (uint32_t c = 0; c < count; ++c) {
        const PadControlEntry& entry = padControls[c];
        float v = 0.0f;
        if (entry.first >= 0)
            v = GetPadControlValue(device, entry.first, state, entry.digital);
        if (entry.second >= 0)
            v += GetPadControlValue(device, entry.second, state, entry.digital);
        // Two controls add up: 0.75 and 0.5 make 1.25, which becomes 1 here but stays 1.25 when
        // raw.
        if (!raw)
            v = std::clamp(v, -1.0f, 1.0f);
        target.channels[c].value = v;
    }
}

float InputPlatForm_Z::GetPadControlValue(int32_t, int32_t, const PadState&, uint8_t)
{
    return 0.0f;
}

int32_t InputPlatForm_Z::AddContext(int32_t templateNumber, int32_t pad)
{
    const int32_t slot = activeContexts.Add();
    // Taken after Add, which may move the table's storage. Templates live in a separate table, so
    // source is not affected; templateNumber must be a valid slot there, as operator[] does not
    // test it.
    InputContext& context = activeContexts[slot];
    const InputContext& source = templates[templateNumber];
    context.runWhilePaused = source.runWhilePaused;
    context.idBase = source.idBase;
    context.actions = source.actions;
    context.pad = pad;
    // The copied actions still hold the template's device number, so each is pointed at this pad.
    for (InputAction& action : context.actions)
        action.device = pad;
    context.active = 0;
    return slot;
}

int32_t InputPlatForm_Z::SetContextPad(int32_t pad, int32_t slot)
{
    // The slot must be one that AddContext returned and that is still in use; it is not tested
    // here.
    InputContext& context = activeContexts[slot];
    context.pad = pad;
    context.active = 1;
    // Actions read their own device field, so changing context.pad alone would leave them on the
    // old pad.
    for (InputAction& action : context.actions)
        action.device = pad;
    return slot;
}

bool InputPlatForm_Z::RemoveContext(int32_t slot)
{
    return activeContexts.Remove(slot);
}

// The pointer leads into the context's own action vector, so it must not be used after
// RemoveContext frees that slot. An unused slot or an action number out of range gives null.
InputAction* InputPlatForm_Z::GetAction(int32_t slot, int32_t action)
{
    if (!activeContexts.IsUsed(slot))
        return nullptr;
    std::vector<InputAction>& actions = activeContexts[slot].actions;
    if (action < 0 || static_cast<size_t>(action) >= actions.size())
        return nullptr;
    return &actions[static_cast<size_t>(action)];
}
