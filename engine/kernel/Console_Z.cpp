/*
 * Holds the console's base state: level and flag masks, an optional popup menu, the command list
 * it owns and a bounded text history. PrintV formats a line, stores it through AppendHistory and
 * passes it on to WriteLog and Refresh, whose bodies here do nothing. The history exists only
 * between Init and Shutdown, and outside that time printing is dropped without an error.
 */
#include "engine/kernel/Console_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/PopupMenu_Z.h"

#include <cstring>

namespace {

bool LoggingOff()
{
    return gData.IsDebugFlagSet(kDebugFlagDisableConsole);
}

} // namespace

Console_Z::Console_Z()
{
    for (int i = 0; i < kMaxWords; ++i)
        words[i] = wordText[i];
}

Console_Z::~Console_Z()
{
    while (commands) {
        // The next pointer is read before the entry that holds it is deleted.
        CommandEntry_Z* next = commands->next;
        delete commands;
        commands = next;
    }
}

void Console_Z::Init()
{
    // The array starts zeroed, so the empty history is already a terminated string.
    history = std::make_unique<char[]>(kHistoryBytes);
    historyLength = 0;
    SetSymbol("_MASTER");
    SetSymbol("_BIGFILE");
}

bool Console_Z::Open()
{
    return false;
}

void Console_Z::Shutdown()
{
    history.reset();
    historyLength = 0;
}

// Adds to the mask and leaves the other bits alone: 0x1 followed by 0x4 gives 0x5.
void Console_Z::SetLevels(uint32_t bits)
{
    levelMask |= bits;
}

void Console_Z::ClearLevels(uint32_t bits)
{
    levelMask &= ~bits;
}

void Console_Z::SetFlags(uint32_t bits)
{
    flags |= bits;
}

void Console_Z::ClearFlags(uint32_t bits)
{
    flags &= ~bits;
}

void Console_Z::Update(float dt)
{
    if (menu)
        menu->Update(dt);
}

void Console_Z::Draw(DrawContext& context)
{
    UpdateDebugMouse(context);
    DrawDebug(context);
    // The menu comes last, after the debug drawing.
    if (menu)
        menu->Draw(16.0f, 32.0f);
}

PopupMenu_Z* Console_Z::GetMenu()
{
    return menu.get();
}

// Takes ownership and destroys the previous menu. Null removes the menu, which Update and Draw
// allow for.
void Console_Z::SetMenu(std::unique_ptr<PopupMenu_Z> newMenu)
{
    menu = std::move(newMenu);
}

void Console_Z::Refresh(bool)
{
}

void Console_Z::SetStatus(int, const char*)
{
}

void Console_Z::SetStatusF(int line, const char* format, ...)
{
    if (LoggingOff())
        return;
    char text[kLineBytes];
    va_list args;
    va_start(args, format);
    FormatInto(text, kLineBytes, format, args);
    va_end(args);
    SetStatus(line, text);
}

void Console_Z::WriteLog(const char*)
{
}

void Console_Z::WriteLog2(const char* text)
{
    WriteLog(text);
}

void Console_Z::PrintV(bool, uint32_t, uint32_t, const char* format, va_list args)
{
    if (!history || LoggingOff())
        return;
    // Room for the "\r\n" that the log file gets after a full-length line.
    char line[kLineBytes + 2];
    const int length = FormatInto(line, kLineBytes, format, args);
    // Stored before the line end is attached, because AppendHistory adds a line feed of its own.
    AppendHistory(line, false);
    // Three bytes, so the terminator moves behind the new line end.
    std::memcpy(line + length, "\r\n", 3);
    WriteLog(line);
    Refresh(false);
}

void Console_Z::UpdateDebugMouse(DrawContext&)
{
}

void Console_Z::DrawDebug(DrawContext&)
{
}

// Keeps the buffer as whole lines, each closed by a line feed, with a terminator after
// historyLength. With replaceLast the newest line is removed first: "ab\ncd\n" has length 6, the
// cut goes from 5 back to 3, and "ab\n" remains. A single line is cut to nothing.
void Console_Z::AppendHistory(const char* text, bool replaceLast)
{
    if (!history || !text)
        return;
    char* buffer = history.get();
    if (replaceLast && historyLength >= 2) {
        // The final line ends with the last byte; cut after the line feed before it.
        size_t cut = historyLength - 1;
        while (cut > 0 && buffer[cut - 1] != '\n')
            --cut;
        historyLength = cut;
        buffer[historyLength] = '\0';
    }
    // The text, its line feed and the terminator must fit, so a longer text is cut.
    constexpr size_t kLongestText = kHistoryBytes - 3;
    size_t textLength = std::strlen(text);
    if (textLength > kLongestText)
        textLength = kLongestText;
    // Drops the oldest lines one at a time until the text fits. The length limit above guarantees
    // an end: with an empty history the sum is at most kHistoryBytes - 1, while a longer text
    // would loop forever with nothing left to drop.
    while (historyLength + textLength + 2 >= static_cast<size_t>(kHistoryBytes)) {
        const char* feed = static_cast<const char*>(std::memchr(buffer, '\n', historyLength));
        const size_t drop = feed ? static_cast<size_t>(feed - buffer) + 1 : historyLength;
        std::memmove(buffer, buffer + drop, historyLength - drop);
        historyLength -= drop;
        buffer[historyLength] = '\0';
    }
    std::memcpy(buffer + historyLength, text, textLength);
    historyLength += textLength;
    // The line feed counts towards historyLength, the terminator does not.
    buffer[historyLength++] = '\n';
    buffer[historyLength] = '\0';
}
