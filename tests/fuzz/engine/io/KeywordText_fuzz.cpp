/*
 * Loads the bytes as keyword text and walks it line by line, trapping unless each line is
 * non-empty and lies wholly inside the loaded bytes.
 */
#include "engine/io/KeywordText.h"
#include "engine/io/LineReader.h"
#include "engine/kernel/WordList.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Stored keyword-text bytes from a resource payload: load, then every line and its words.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KeywordText text;
    size_t position = 0;
    if (!LoadKeywordText(text, std::span<const uint8_t>(data, size), position, "fuzz"))
        return 0;
    LineReader reader = MakeLineReader(text);
    WordList words;
    int32_t length = 0;
    while (const char* line = ReadLine(reader, length)) {
        // A line may end exactly at the end of the bytes, but a length of 0 already traps.
        if (length <= 0 || line + length > text.bytes.data() + text.bytes.size())
            __builtin_trap();
        SplitWords(line, length, words);
        const char* cursor = line;
        ReadDecimal(cursor);
    }
    return 0;
}
