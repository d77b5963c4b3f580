/*
 * Small helpers for UTF-8 characters, name comparison, separated fields and the inline codes of
 * drawn texts. ReadTextToken builds on Utf8_Decode and answers how many bytes to move, so a caller
 * can walk a text token by token until the terminator.
 */
#include "engine/text/TextUtilities.h"

#include <cstring>

namespace {

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

} // namespace

int32_t Utf8_SeqLength(uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

uint32_t Utf8_Decode(const char* text, int32_t& length)
{
    const uint8_t lead = static_cast<uint8_t>(text[0]);
    // Set first, so that a stray byte or a cut sequence moves the caller on by one byte.
    length = 1;
    if (lead < 0x80)
        return lead;
    const int32_t count = Utf8_SeqLength(lead);
    if (count == 1)
        return kCodeStray;
    uint32_t code = lead;
    for (int32_t i = 1; i < count; ++i) {
        // A sequence cut short by the end of the text never reads past it.
        if (text[i] == '\0')
            return kCodeStray;
        // The bytes are packed as they stand, not turned into a code point: C3 A9 gives 0xC3A9.
        code = code << 8 | static_cast<uint8_t>(text[i]);
    }
    length = count;
    return code;
}

int ComparePrefix(size_t n, const char* a, const char* b)
{
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == '\0' || b[i] == '\0' || a[i] != b[i])
            return 1;
    }
    return 0;
}

int CompareNamesNoCase(const char* a, const char* b)
{
    for (size_t i = 0;; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return 1;
        if (a[i] == '\0')
            return 0;
    }
}

void WriteLetterCode(char (&buffer)[17], uint32_t a, uint32_t b)
{
    // The lowest group comes first: 0x12 starts with "CB", and the letters run from A to P.
    for (int i = 0; i < 8; ++i) {
        buffer[i] = static_cast<char>('A' + ((a >> (4 * i)) & 0xF));
        buffer[8 + i] = static_cast<char>('A' + ((b >> (4 * i)) & 0xF));
    }
    buffer[16] = '\0';
}

bool GetField(int32_t n, const char* text, char* out, size_t capacity, char separator)
{
    if (capacity == 0)
        return false;
    out[0] = '\0';
    if (n < 0)
        return false;
    const char* start = text;
    for (int32_t field = 0; field < n; ++field) {
        const char* next = std::strchr(start, separator);
        // strchr finds the terminator when asked for '\0', and start would then pass the end of
        // the text.
        if (!next || separator == '\0')
            return false;
        start = next + 1;
    }
    const char* end = separator == '\0' ? nullptr : std::strchr(start, separator);
    const size_t length = end ? static_cast<size_t>(end - start) : std::strlen(start);
    const size_t copied = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(out, start, copied);
    out[copied] = '\0';
    // Judged by the full length, so a field that was cut to fit still counts as present.
    return length > 0;
}

namespace {

// Bytes of an inline code of count bytes at text, fewer when the text ends inside it.
int32_t CodeBytes(const char* text, int32_t count)
{
    // Starts at 1 because the caller has already seen the first byte.
    int32_t bytes = 1;
    while (bytes < count && text[bytes] != '\0')
        ++bytes;
    return bytes;
}

} // namespace

TextToken ReadTextToken(const char* text)
{
    TextToken token;
    if (text[0] == '^') {
        token.bytes = CodeBytes(text, 4);
        return token;
    }
    if (text[0] == '|' || text[0] == '~')
        return token;
    int32_t length = 1;
    const uint32_t code = Utf8_Decode(text, length);
    if (code == kCodeSection) {
        token.kind = TextToken::Kind::Size;
        token.bytes = CodeBytes(text, 5);
        // The section sign takes two bytes, so digits start at index 2. "§080" gives 80; "§50x"
        // gives 50 but still moves five bytes, past the x.
        for (int32_t i = 2; i < token.bytes && text[i] >= '0' && text[i] <= '9'; ++i)
            token.sizePercent = token.sizePercent * 10 + (text[i] - '0');
        return token;
    }
    token.kind = TextToken::Kind::Character;
    token.code = code;
    token.bytes = length;
    return token;
}
