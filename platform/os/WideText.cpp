/*
 * Converts between UTF-8 and UTF-16 one code point at a time, and writes UTF-16 into fixed
 * buffers. Decoding never fails as a whole: malformed input turns into U+FFFD and the conversion
 * goes on. Append finds the end of the present text and leaves the bounded write to Copy, so both
 * cut and terminate alike.
 */
#include "platform/os/WideText.h"

#include <algorithm>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
        return;
    }
    // Codes above 0xFFFF become a surrogate pair, ten bits in each half: U+1F600 leaves 0xF600,
    // which gives 0xD83D and 0xDE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Six bits go in each following byte, the rest in the first: U+20AC gives E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code of the sequence at text[at], its length in length; kReplacement with length 1 for a
// byte that starts no valid, shortest-form sequence.
char32_t DecodeUtf8(std::string_view text, size_t at, size_t& length)
{
    const auto lead = static_cast<uint8_t>(text[at]);
    length = 1;
    if (lead < 0x80)
        return lead;
    // 0xC0 and 0xC1 could only start overlong forms and get 0. Bytes from 0xF5 up come out as 3
    // here and are refused by the next test.
    const size_t count = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (count == 0 || (lead >= 0xF0 && count != 4) || at + count > text.size())
        return kReplacement;
    char32_t code = lead & (0x7F >> count);
    for (size_t i = 1; i < count; ++i) {
        const auto next = static_cast<uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        code = (code << 6) | (next & 0x3F);
    }
    const char32_t least = count == 2 ? 0x80 : count == 3 ? 0x800 : 0x10000;
    // Refuses overlong forms, codes past the Unicode range and encoded surrogates. length is still
    // 1, so decoding resumes at the very next byte: E2 82 41 gives two U+FFFD and then "A".
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return kReplacement;
    length = count;
    return code;
}

} // namespace

HResult WideText::Copy(char16_t* dest, size_t size, std::u16string_view text)
{
    if (size == 0)
        return kResultInvalidArgument;
    // One unit is kept back for the terminator: "abcde" into a size of 4 leaves "abc" and answers
    // kResultInsufficientBuffer.
    const size_t kept = std::min(text.size(), size - 1);
    std::copy_n(text.data(), kept, dest);
    dest[kept] = u'\0';
    return kept == text.size() ? kResultOk : kResultInsufficientBuffer;
}

HResult WideText::Append(char16_t* dest, size_t size, std::u16string_view text)
{
    if (size == 0)
        return kResultInvalidArgument;
    const char16_t* end = std::find(dest, dest + size, u'\0');
    if (end == dest + size)
        return kResultInvalidArgument;
    const size_t used = static_cast<size_t>(end - dest);
    // The terminator lies inside dest, so at least one unit is left for Copy, which overwrites it.
    return Copy(dest + used, size - used, text);
}

std::u16string WideText::FromUtf8(std::string_view text)
{
    std::u16string out;
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        AppendUtf16(out, DecodeUtf8(text, at, length));
        at += length;
    }
    return out;
}

std::string WideText::ToUtf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        char32_t code = unit;
        // A valid pair takes two units; the ++i inside the expression steps over the second. A
        // half without its partner goes to the next branch.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00);
        else if (unit >= 0xD800 && unit < 0xE000)
            code = kReplacement;
        AppendUtf8(out, code);
    }
    return out;
}
