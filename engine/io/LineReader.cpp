#include "engine/io/LineReader.h"

#include "engine/io/KeywordText.h"

#include <climits>

namespace {

bool IsLineGap(char c)
{
    return c == '\n' || c == '\r' || c == ' ';
}

void SkipLineGaps(LineReader& reader)
{
    while (reader.position < reader.size && IsLineGap(reader.data[reader.position]))
        ++reader.position;
}

} // namespace

LineReader MakeLineReader(const KeywordText& text)
{
    // Loading keeps texts far below this; clamping keeps the reader inside the buffer regardless.
    const size_t size = text.bytes.size() < static_cast<size_t>(INT32_MAX) ? text.bytes.size() : INT32_MAX;
    return LineReader{text.bytes.data(), static_cast<int32_t>(size), 0};
}

const char* ReadLine(LineReader& reader, int32_t& length)
{
    length = 0;
    if (!reader.data || reader.position < 0 || reader.size <= 0)
        return nullptr;
    // Skipping before the line too means a text that starts with blank lines yields no empty line.
    SkipLineGaps(reader);
    if (reader.position >= reader.size)
        return nullptr;
    const int32_t start = reader.position;
    while (reader.position < reader.size && reader.data[reader.position] != '\n')
        ++reader.position;
    length = reader.position - start;
    SkipLineGaps(reader);
    return reader.data + start;
}

float ReadDecimal(const char*& cursor)
{
    float value = 0.0f;
    if (!cursor)
        return value;
    while (*cursor >= '0' && *cursor <= '9') {
        value = value * 10.0f + static_cast<float>(*cursor - '0');
        ++cursor;
    }
    if (*cursor)
        ++cursor;
    return value;
}
