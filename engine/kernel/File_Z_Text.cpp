#include "engine/kernel/File_Z.h"

#include <charconv>

namespace {

// A zero byte in a text file counts as a line end: copied into a line it would cut the caller's
// text short (or leave it empty).
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n' || c == '\0';
}

bool IsNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E';
}

// Appends c when there is room for it and the closing zero.
void Append(char* out, size_t capacity, size_t& length, char c)
{
    if (length + 1 < capacity)
        out[length++] = c;
}

} // namespace

bool File_Z::NextByte(char& c)
{
    if (IsMemoryFile()) {
        if (position >= size)
            return false;
        c = static_cast<char>(buffer[position++]);
        return true;
    }
    return Read(1, &c);
}

bool File_Z::PeekByte(char& c)
{
    if (IsMemoryFile()) {
        if (position >= size)
            return false;
        c = static_cast<char>(buffer[position]);
        return true;
    }
    if (!NextByte(c))
        return false;
    return SeekFromStart(position - 1);
}

bool File_Z::SkipSpaces()
{
    char c = 0;
    while (PeekByte(c)) {
        if (!IsSpace(c))
            return true;
        ++position;
        if (!IsMemoryFile())
            SeekFromStart(position);
    }
    return false;
}

bool File_Z::StartText(char* out, size_t capacity)
{
    if (capacity == 0)
        return false;
    out[0] = '\0';
    return SkipSpaces();
}

void File_Z::CopyWhile(char* out, size_t capacity, bool (*keep)(char))
{
    size_t length = 0;
    char c = 0;
    while (PeekByte(c) && keep(c)) {
        NextByte(c);
        Append(out, capacity, length, c);
    }
    out[length] = '\0';
}

bool File_Z::ReadWord(char* out, size_t capacity)
{
    if (!StartText(out, capacity))
        return false;
    size_t length = 0;
    char c = 0;
    while (NextByte(c) && !IsSpace(c))
        Append(out, capacity, length, c);
    out[length] = '\0';
    return true;
}

void File_Z::ReadNumberText(char* out, size_t capacity)
{
    if (capacity == 0)
        return;
    SkipSpaces();
    CopyWhile(out, capacity, &IsNumberCharacter);
}

bool File_Z::ReadFloat(double& out)
{
    char text[64];
    ReadNumberText(text, sizeof(text));
    const char* first = text;
    if (*first == '+')
        ++first;
    const char* last = first;
    while (*last)
        ++last;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc())
        return false;
    out = value;
    return true;
}

bool File_Z::ReadLine(char* out, size_t capacity)
{
    // Blank lines before the first one are skipped too, so that no empty line is ever returned.
    if (!StartText(out, capacity))
        return false;
    CopyWhile(out, capacity, [](char c) { return !IsLineEnd(c); });
    SkipSpaces();
    return true;
}
