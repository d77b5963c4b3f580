#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// A small parameter text of a resource ("POINT=...", user-define strings), in memory after
/// loading: lines end with a line feed and a carriage return, and a zero follows the last byte.
struct KeywordText {
    std::string bytes;
};

/// Longest stored text accepted: every ";" may double, and line readers count in 32 bits.
constexpr uint32_t kMaxKeywordTextBytes = 0x3FFFFFFFu;

/// Reads a stored block at position (u32 little-endian byte count, then the bytes) and converts its
/// separators; position moves past the block. A count beyond the bytes left (or the limit) gets a
/// ">?" log line naming sourceName and the position, returns false and changes neither text nor position.
bool LoadKeywordText(KeywordText& text, std::span<const uint8_t> source, size_t& position,
                     std::string_view sourceName);

/// Every ";" becomes a line feed followed by a carriage return; "[" and "]" are dropped.
void ConvertTextSeparators(KeywordText& text);
