#pragma once

#include <cstdint>

struct KeywordText;

/// Reads a keyword text one line at a time. Never reads at or past data + size.
struct LineReader {
    const char* data = nullptr;
    int32_t size = 0;
    int32_t position = 0;
};

/// A reader over the whole of a loaded text.
LineReader MakeLineReader(const KeywordText& text);

/// The next line that is not blank, its leading spaces skipped, or null (length 0) at the end.
/// length counts the bytes up to the next line feed or the end, so a carriage return before
/// the line feed belongs to the line; the line is not zero-terminated. Never an empty line.
const char* ReadLine(LineReader& reader, int32_t& length);

/// Value of the decimal digits at cursor (no sign, no point). The cursor ends one past the first
/// non-digit, or on the terminating zero; the text must be zero-terminated.
float ReadDecimal(const char*& cursor);
