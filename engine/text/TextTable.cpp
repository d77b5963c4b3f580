/*
 * Keeps texts in one character pool and finds them through packed entries sorted by id. StoreText
 * appends the text and inserts or redirects its entry; GetText searches for the entry and returns
 * a pointer into the pool, valid only until the next store or clear.
 */
#include "engine/text/TextTable.h"

#include <cstring>

TextTable gTextTable;

namespace {

int32_t IdOf(uint32_t entry)
{
    return static_cast<int32_t>(entry & TextTable::kIdMask);
}

} // namespace

bool TextTable::FindId(int32_t id, uint32_t& index) const
{
    const int32_t count = static_cast<int32_t>(entries.GetCount());
    if (count == 0) {
        index = 0;
        return false;
    }
    int32_t lo = 0;
    int32_t hi = count - 1;
    int32_t probe = hi / 2;
    // The range narrows until lo meets hi. For 25 in 10, 20, 30 the probes are indices 1, 1 and 2,
    // and the answer is index 2; for 35 it is 3, past the end.
    for (;;) {
        const int32_t probed = IdOf(entries[static_cast<uint32_t>(probe)]);
        if (probed == id) {
            index = static_cast<uint32_t>(probe);
            return true;
        }
        if (probed > id) {
            hi = probe;
            if (hi == lo) {
                index = static_cast<uint32_t>(probe);
                return false;
            }
        } else if (lo == hi - 1) {
            // With two entries left the probe rounds down to lo, so lo has to step to hi or the
            // loop would not end.
            lo = hi;
        } else {
            lo = probe;
            if (hi == lo) {
                index = static_cast<uint32_t>(probe + 1);
                return false;
            }
        }
        probe = (lo + hi) / 2;
    }
}

const char* TextTable::GetText(int32_t id) const
{
    uint32_t index = 0;
    if (bankMarker == -1 || id < 0 || id > kMaxId || !FindId(id, index))
        return "";
    return pool.data() + (entries[index] >> kIdBits);
}

void TextTable::ReplaceAll(char* text, const char* pattern, char character)
{
    if (!text || !pattern || pattern[0] == '\0')
        return;
    const size_t patternLength = std::strlen(pattern);
    char* found = std::strstr(text, pattern);
    while (found) {
        *found = character;
        // The move takes the terminator along: "x--y" with "--" and '+' becomes "x+y".
        std::memmove(found + 1, found + patternLength, std::strlen(found + patternLength) + 1);
        found = std::strstr(found + 1, pattern);
    }
}

bool TextTable::StoreText(int32_t id, std::string_view text)
{
    const size_t cut = text.find('\0');
    if (cut != std::string_view::npos)
        text = text.substr(0, cut);
    if (id < 0 || id > kMaxId || text.empty() || pool.size() + text.size() + 1 > kPoolLimit)
        return false;
    // The pool limit keeps the offset within the 18 bits above the id.
    const uint32_t entry = static_cast<uint32_t>(pool.size()) << kIdBits | static_cast<uint32_t>(id);
    uint32_t index = 0;
    if (FindId(id, index))
        entries[index] = entry;
    else
        entries.Insert(entry, index);
    pool.insert(pool.end(), text.begin(), text.end());
    pool.push_back('\0');
    return true;
}

void TextTable::Clear()
{
    entries.SetCount(0, false);
    pool.clear();
}
