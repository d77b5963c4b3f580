#pragma once

#include <cstddef>
#include <cstdint>

/// The small text helpers that the font routines and the rest of the engine share. Texts are
/// zero-terminated UTF-8 byte strings; characters are handled as packed codes: the bytes of a
/// sequence read as one big-endian number (U+00A7 is 0xC2A7). Pure functions.

/// Packed code of the section sign, which sets the size factor of later drawing calls.
inline constexpr uint32_t kCodeSection = 0xC2A7;
/// Packed code of the superscript two, drawn as a space.
inline constexpr uint32_t kCodeSuperscriptTwo = 0xC2B2;
/// Code of a byte that starts no sequence.
inline constexpr uint32_t kCodeStray = 1;

/// Bytes of the sequence that lead starts: 1 below 0x80, 2 for 110xxxxx, 3 for 1110xxxx, 4 for
/// 11110xxx, 1 for anything else.
int32_t Utf8_SeqLength(uint8_t lead);

/// Packed code of the character at text, with its byte count in length. A byte that starts no
/// sequence, or a sequence that the terminator cuts short, gives kCodeStray and length 1. text
/// must not be at its terminator.
uint32_t Utf8_Decode(const char* text, int32_t& length);

/// 0 when the first n characters of a and b are equal and none of them is the terminator;
/// 1 otherwise (a terminator within the n characters, even in both texts, makes them differ).
int ComparePrefix(size_t n, const char* a, const char* b);

/// 0 when a and b are equal without regard to ASCII case, terminator included; 1 otherwise.
int CompareNamesNoCase(const char* a, const char* b);

/// Writes 'A' plus each 4-bit group of a (lowest first) into bytes 0 to 7, the same for b into
/// bytes 8 to 15, and a terminator: 17 bytes, a name made unique by two numbers.
void WriteLetterCode(char (&buffer)[17], uint32_t a, uint32_t b);

/// Copies field n (from 0) of text, whose fields are split by separator, into out (capacity
/// bytes, cut to fit, always terminated); the last field runs to the end of the text. False when
/// the text has fewer fields or the field is empty.
bool GetField(int32_t n, const char* text, char* out, size_t capacity, char separator);

/// One step through a text for the font routines: a character, or an inline code.
struct TextToken {
    enum class Kind { Character, Skipped, Size };
    Kind kind = Kind::Skipped;
    uint32_t code = 0;          ///< Character: its packed code
    int32_t sizePercent = 0;    ///< Size: the number after "§"
    int32_t bytes = 1;          ///< bytes to move past it, never past the terminator
};

/// The token at text (not at its terminator): "^" and three characters and the single "|" and
/// "~" are skipped codes, "§" and three digits a size, anything else a character.
TextToken ReadTextToken(const char* text);
