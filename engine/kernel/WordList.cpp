#include "engine/kernel/WordList.h"

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t';
}

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Copies one word starting at position into out (cut to fit) and returns the position after it.
int32_t TakeWord(const char* text, int32_t length, int32_t position, char* out)
{
    int32_t used = 0;
    bool quoted = false;
    for (; position < length && text[position] != '\0'; ++position) {
        const char c = text[position];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && IsSeparator(c))
            break;
        if (used < WordList::kMaxWordLength)
            out[used++] = UpperAscii(c);
    }
    out[used] = '\0';
    return position;
}

} // namespace

bool SplitWords(const char* text, int32_t length, WordList& list)
{
    list.count = 0;
    if (!text)
        return false;
    int32_t position = 0;
    while (position < length && text[position] != '\0') {
        if (IsSeparator(text[position])) {
            ++position;
            continue;
        }
        // A full list keeps reusing its last slot: the 16th word is always the latest one.
        const int32_t slot = list.count < WordList::kMaxWords ? list.count : WordList::kMaxWords - 1;
        position = TakeWord(text, length, position, list.words[slot]);
        if (list.count < WordList::kMaxWords)
            ++list.count;
    }
    return list.count > 0;
}
