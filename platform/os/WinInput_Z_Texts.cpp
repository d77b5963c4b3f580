/*
 * Builds the readable names of keys and controls, mostly from numbered entries of the text table.
 * GetBindingText finds the control bound at a row and column and hands it to GetControlText, which
 * chooses by device between KeyName, a mouse text and JoystickControlText. KeyName also supplies
 * the characters that a text capture appends, so a change to a name changes what gets typed.
 */
#include "platform/os/WinInput_Z.h"

#include "engine/text/TextTable.h"
#include "platform/host/input/SdlKeyCodes.h"

#include <cstdio>

namespace {

struct InputKeyText {
    int32_t key;
    int32_t textId;
};

constexpr InputKeyText kWinInputKeyTexts[] = {
    {1, 15645},   {14, 15638},  {15, 15639},  {28, 15640},  {29, 15641},  {42, 15643},  {54, 15644},  {56, 15608},
    {57, 15610},  {157, 15642}, {184, 15609}, {199, 15613}, {200, 15614}, {201, 15619}, {203, 15616}, {205, 15617},
    {207, 15618}, {208, 15615}, {209, 15620}, {210, 15621}, {211, 15622}, {219, 15623}, {220, 15624}};

struct InputNumpadDigit {
    int32_t key;
    char digit;
};

constexpr InputNumpadDigit kWinInputNumpadDigits[] = {{71, '7'}, {72, '8'}, {73, '9'}, {75, '4'}, {76, '5'},
                                                 {77, '6'}, {79, '1'}, {80, '2'}, {81, '3'}, {82, '0'}};

// The format must take exactly two strings; a result that does not fit is cut to kTextBytes - 1
// characters.
std::string FormatInputText(const char* format, const char* a, const char* b)
{
    char text[InputPlatForm_Z::kTextBytes];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Takes the code apart as WinInput_Z::JoystickValue does: 0x411 is kind 4, axis 1, positive half,
// and ends in "Y+". Buttons and hats print their whole low byte, so hat 1 pointing right, 0x111,
// prints 17.
std::string JoystickControlText(int32_t joystick, int32_t code)
{
    char prefix[InputPlatForm_Z::kTextBytes];
    std::snprintf(prefix, sizeof prefix, "%s %d - ", gTextTable.GetText(15536), joystick);
    // Twice the usual size, so a long prefix does not crowd out the control's name before the
    // final cut.
    char text[InputPlatForm_Z::kTextBytes * 2];
    const int32_t kind = code >> 8 & 0xFF;
    if (kind == 0 || kind == 1) {
        std::snprintf(text, sizeof text, "%s%s %d", prefix, gTextTable.GetText(kind == 0 ? 15633 : 15631), code & 0xFF);
    } else {
        const int32_t textId = kind == 2 ? 15632 : kind == 3 ? 15630 : 15629;
        const int32_t axis = code >> 4 & 0xF;
        const char letter = axis == 0 ? 'X' : axis == 1 ? 'Y' : 'Z';
        std::snprintf(text, sizeof text, "%s%s %c%c", prefix, gTextTable.GetText(textId), letter,
                      (code & 0xF) != 0 ? '+' : '-');
    }
    return std::string(text).substr(0, InputPlatForm_Z::kTextBytes - 1);
}

} // namespace

// The special cases come before the host's own name, which is the fallback: key 79 must give the
// numpad text with "1" behind it. A key that cannot be bound has an empty name.
std::string WinInput_Z::KeyName(int32_t keyCode)
{
    if (!IsBindableKey(keyCode))
        return {};
    for (const InputKeyText& entry : kWinInputKeyTexts) {
        if (entry.key == keyCode)
            return gTextTable.GetText(entry.textId);
    }
    for (const InputNumpadDigit& entry : kWinInputNumpadDigits) {
        if (entry.key == keyCode) {
            // FormatInputText needs a terminated string, so the single character gets its own
            // terminator.
            const char digit[2] = {entry.digit, '\0'};
            return FormatInputText("%s - %s", gTextTable.GetText(15611), digit);
        }
    }
    if (keyCode == 156)
        return FormatInputText("%s - %s", gTextTable.GetText(15611), gTextTable.GetText(15612));
    return std::string(host::KeyCodeName(keyCode)).substr(0, kTextBytes - 1);
}

std::string& WinInput_Z::GetControlText(std::string& out, ControlId control)
{
    out.clear();
    if (control.IsNone())
        return out;
    if (control.device == ControlId::kKeyboard) {
        out = KeyName(control.code);
    } else if (control.device == ControlId::kMouse) {
        if (control.code == 8 || control.code == 9) {
            out = FormatInputText("%s - %s", gTextTable.GetText(15535), gTextTable.GetText(control.code == 8 ? 15625 : 15626));
        } else {
            char text[kTextBytes];
            std::snprintf(text, sizeof text, "%s - %s %d", gTextTable.GetText(15535), gTextTable.GetText(15633),
                          control.code);
            out = text;
        }
    } else {
        out = JoystickControlText(control.device, control.code);
    }
    return out;
}

std::string& WinInput_Z::GetBindingText(std::string& out, int32_t row, int32_t column)
{
    out.clear();
    // The row is checked before it indexes bindingRows; a row or column out of range leaves the
    // text empty.
    if (IsBindingRow(row) && column >= 0 && static_cast<uint32_t>(column) < bindingRows[row].GetCount())
        GetControlText(out, bindingRows[row][static_cast<uint32_t>(column)].primary);
    return out;
}
