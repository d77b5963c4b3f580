/*
 * Cuts a script line at each "~" into a local list and moves it into words only once both limits
 * hold, so a failed split leaves words as it was.
 */
#include "tools/rtcscript/RtcScriptLine.h"

bool RtcScriptLine::Split(std::string_view line, std::string& what)
{
    std::vector<std::string> cut;
    for (size_t start = 0;;) {
        const size_t end = line.find('~', start);
        const std::string_view word = line.substr(start, end == std::string_view::npos ? end : end - start);
        if (word.size() > kMaxWordChars) {
            what = "a word longer than 255 characters";
            return false;
        }
        // Tested before adding, so sixteen words pass and a seventeenth fails.
        if (cut.size() == kMaxWords) {
            what = "more than 16 words";
            return false;
        }
        cut.emplace_back(word);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    words = std::move(cut);
    return true;
}
