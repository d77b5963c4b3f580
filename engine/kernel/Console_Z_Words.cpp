#include "engine/kernel/Console_Z.h"

#include "engine/kernel/AsciiText.h"

#include <cmath>
#include <cstring>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Adds a character to a word being read; characters past the word's limit are dropped.
void Put(char* out, size_t& length, char c)
{
    if (length < static_cast<size_t>(Console_Z::kWordChars))
        out[length++] = c;
}

} // namespace

Console_Z::Number Console_Z::ParseNumber(const char* word)
{
    Number number;
    if (!word)
        return number;
    const char* p = word;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    float value = 0.0f;
    float factor = 0.1f;
    bool afterPoint = false;
    bool ok = true;
    for (; *p; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            const float digit = static_cast<float>(c - '0');
            if (afterPoint) {
                value += digit * factor;
                factor *= 0.1f;
            } else {
                value = value * 10.0f + digit;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c == 'f' && afterPoint) {
            break;
        } else {
            ok = false;
            break;
        }
    }
    number.isNumber = ok;
    number.value = negative ? value * -1.0f : value;
    return number;
}

// Reads one word starting at pos into out (at most kWordChars characters, then the terminator)
// and answers the position after it.
size_t Console_Z::ReadWord(const char* line, size_t pos, char* out)
{
    size_t length = 0;
    bool quoted = false;
    while (line[pos] != '\0') {
        const char c = line[pos];
        if (c == '\\' && line[pos + 1] == '"') {
            Put(out, length, '"');
            pos += 2;
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            ++pos;
            continue;
        }
        if (!quoted && IsBlank(c))
            break;
        Put(out, length, c);
        ++pos;
    }
    out[length] = '\0';
    return pos;
}

void Console_Z::SplitWords(const char* line)
{
    wordCount = 0;
    size_t pos = 0;
    while (IsBlank(line[pos]))
        ++pos;
    while (line[pos] != '\0' && wordCount < kMaxWords) {
        char* text = wordText[wordCount];
        pos = ReadWord(line, pos, text);
        words[wordCount] = text;
        Number number;
        if (text[0] != '\0')
            number = ParseNumber(text);
        if (EqualsIgnoringCase(text, "TRUE") || EqualsIgnoringCase(text, "On"))
            number = {true, 1.0f};
        else if (EqualsIgnoringCase(text, "FALSE") || EqualsIgnoringCase(text, "Off"))
            number = {true, 0.0f};
        numberFlags[wordCount] = number.isNumber ? 1 : 0;
        values[wordCount] = number.value;
        ++wordCount;
        while (IsBlank(line[pos]))
            ++pos;
    }
}

// "#define A B": A and B move down to words 0 and 1. The texts stay where they are.
void Console_Z::ShiftWordsDown()
{
    for (int i = 1; i < wordCount; ++i) {
        words[i - 1] = words[i];
        numberFlags[i - 1] = numberFlags[i];
        values[i - 1] = values[i];
    }
    --wordCount;
    words[wordCount] = wordText[wordCount];
}

int32_t Console_Z::IntValue(int index) const
{
    const float value = std::trunc(Value(index));
    if (std::isnan(value))
        return 0;
    // 2^31 is the first float past the range; every float below it converts exactly.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
