/*
 * Holds a block of keyword text and answers questions about its lines, ignoring letter case. Load
 * and SetText replace the text and rewind the read position. NextLine walks the lines through that
 * position, while HasLine, FindLine and ReadDistActive scan from the start through a shared line
 * cutter and leave the position alone.
 */
#include "engine/scene/UserDefine_Z.h"

#include "engine/kernel/ByteReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::string_view kDistActiveKeyword = "DISTACTIVE_";

bool UserDefineSameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: toupper is undefined for a negative char other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool UserDefineStartsNoCase(std::string_view line, std::string_view prefix)
{
    return line.size() >= prefix.size() && UserDefineSameNoCase(line.substr(0, prefix.size()), prefix);
}

/// Every line of the text, as the line reader cuts them, until visit answers false.
template <class Visit>
void ForEachUserDefineLine(const std::string& bytes, Visit&& visit)
{
    // Line breaks and spaces after a line are skipped together, so blank lines and the next line's
    // indentation vanish: "A\n\n  B" visits "A" and "B". A text that begins with a line break
    // still gives one empty first line.
    const size_t size = bytes.size();
    size_t position = 0;
    while (position < size) {
        const size_t start = position;
        while (position < size && bytes[position] != '\n')
            ++position;
        if (!visit(std::string_view(bytes.data() + start, position - start)))
            return;
        while (position < size && (bytes[position] == '\r' || bytes[position] == '\n' || bytes[position] == ' '))
            ++position;
    }
}

/// The values of one "DISTACTIVE_" rest (already within the line buffer) appended to out.
int32_t ReadDistActiveValues(const char* rest, int32_t* out, int32_t count, int32_t capacity)
{
    const char* cursor = rest;
    while (count < capacity) {
        char* end = nullptr;
        const long value = std::strtol(cursor, &end, 10);
        // Parts without a number and negative ones are skipped, not stored as 0: "10_x_-5_25"
        // gives 10 and 25. Parsing stops by itself at the underscore.
        if (end != cursor && value >= 0 && value <= INT_MAX)
            out[count++] = static_cast<int32_t>(value);
        const char* separator = std::strchr(cursor, '_');
        if (separator == nullptr)
            break;
        cursor = separator + 1;
    }
    return count;
}

} // namespace

bool UserDefine_Z::Load(ByteReader& cursor)
{
    const uint32_t size = cursor.ReadU32();
    // The size is checked before the span is read, so a failed or oversized length never reaches
    // ReadSpan.
    const uint8_t* bytes = cursor.Failed() || size > kMaxKeywordTextBytes ? nullptr : cursor.ReadSpan(size);
    if (!bytes) {
        LogReadFailure("user define text", cursor);
        return false;
    }
    KeywordText loaded;
    loaded.bytes.assign(reinterpret_cast<const char*>(bytes), size);
    ConvertTextSeparators(loaded);
    // The members change only after the read succeeded, so a failed load keeps the old text and
    // position.
    text = std::move(loaded);
    readPosition = 0;
    return true;
}

void UserDefine_Z::SetText(std::string_view newText)
{
    // The text is stored as given, without the separator conversion that Load applies.
    text.bytes.assign(newText);
    readPosition = 0;
}

// Returns a pointer into the stored text with no terminator at the line's end, so the caller must
// stop at the line break itself. Replacing the text invalidates the pointer. Lines are cut as in
// the scans of the other methods.
const char* UserDefine_Z::NextLine()
{
    const int32_t size = GetSize();
    if (readPosition < 0 || readPosition >= size)
        return nullptr;
    const char* data = text.bytes.data();
    const int32_t start = readPosition;
    int32_t position = start;
    while (position < size && data[position] != '\n')
        ++position;
    while (position < size && (data[position] == '\r' || data[position] == '\n' || data[position] == ' '))
        ++position;
    readPosition = position;
    return data + start;
}

bool UserDefine_Z::HasLine(std::string_view word) const
{
    bool found = false;
    ForEachUserDefineLine(text.bytes, [&](std::string_view line) {
        found = UserDefineSameNoCase(line, word);
        // Stopping at the first match also keeps a later line from resetting found to false.
        return !found;
    });
    return found;
}

bool UserDefine_Z::FindLine(std::string_view prefix, char* out, int32_t capacity) const
{
    bool found = false;
    ForEachUserDefineLine(text.bytes, [&](std::string_view line) {
        if (!UserDefineStartsNoCase(line, prefix))
            return true;
        found = true;
        if (out && capacity > 0) {
            // One byte is kept for the terminator: capacity 5 turns "ABCDEFG" into "ABCD". A null
            // out or a capacity of 0 makes this a plain test for the prefix.
            const size_t length = std::min(line.size(), static_cast<size_t>(capacity - 1));
            std::memcpy(out, line.data(), length);
            out[length] = '\0';
        }
        return false;
    });
    return found;
}

int32_t UserDefine_Z::ReadDistActive(int32_t* out, int32_t capacity) const
{
    int32_t count = 0;
    ForEachUserDefineLine(text.bytes, [&](std::string_view line) {
        if (!UserDefineStartsNoCase(line, kDistActiveKeyword))
            return true;
        // The rest is read from a bounded copy: a longer line is cut, never overrun.
        char rest[kLineBufferBytes];
        const std::string_view tail = line.substr(kDistActiveKeyword.size());
        const size_t length = std::min(tail.size(), static_cast<size_t>(kLineBufferBytes - 1));
        std::memcpy(rest, tail.data(), length);
        rest[length] = '\0';
        // The count carries over from line to line, so "DISTACTIVE_10_20" and a later
        // "DISTACTIVE_30" give 10, 20, 30. The scan ends once out is full.
        count = ReadDistActiveValues(rest, out, count, capacity);
        return count < capacity;
    });
    return count;
}
