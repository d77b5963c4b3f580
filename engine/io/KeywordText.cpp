/*
 * Copies a length-prefixed text out of a byte block once its count has been checked, then rewrites
 * the separators in the copy.
 */
#include "engine/io/KeywordText.h"

#include "engine/kernel/Log_Z.h"

namespace {

constexpr size_t kCountBytes = 4;

// Built byte by byte, so neither the alignment of p nor the processor's byte order matters.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void LogBadBlock(const char* what, std::string_view sourceName, size_t position)
{
    LogF(kLogChannel, 0, ">? Keyword text: %s in %.*s at byte %zu", what, static_cast<int>(sourceName.size()),
         sourceName.data(), position);
}

} // namespace

bool LoadKeywordText(KeywordText& text, std::span<const uint8_t> source, size_t& position,
                     std::string_view sourceName)
{
    // The first test keeps the unsigned subtraction from wrapping. With 10 bytes and position 7, 3
    // are left, too few for a count.
    if (position > source.size() || source.size() - position < kCountBytes) {
        LogBadBlock("no byte count", sourceName, position);
        return false;
    }
    const uint32_t count = ReadU32(source.data() + position);
    const size_t left = source.size() - position - kCountBytes;
    if (count > left) {
        LogBadBlock("byte count beyond the end", sourceName, position);
        return false;
    }
    if (count > kMaxKeywordTextBytes) {
        LogBadBlock("text too long", sourceName, position);
        return false;
    }
    const auto* first = reinterpret_cast<const char*>(source.data() + position + kCountBytes);
    text.bytes.assign(first, count);
    // Moved only after all the checks, so a refused block leaves the caller's position in place.
    position += kCountBytes + count;
    ConvertTextSeparators(text);
    return true;
}

void ConvertTextSeparators(KeywordText& text)
{
    std::string converted;
    converted.reserve(text.bytes.size());
    // "[A;B]" becomes A, line feed, carriage return, B: 5 bytes turn into 4, while "A;B" grows
    // from 3 to 4.
    for (char c : text.bytes) {
        if (c == ';')
            converted += "\n\r";
        else if (c != '[' && c != ']')
            converted += c;
    }
    text.bytes = std::move(converted);
}
