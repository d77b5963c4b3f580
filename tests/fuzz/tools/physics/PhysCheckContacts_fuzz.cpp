// Arbitrary words as a physcheck line: every line either answers (exit 0, no error) or is
// refused with one ">?" line and no answer; the contact commands never write past their room.

#include "tools/physics/PhysCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == ' ' || c == '\n') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    std::string out;
    std::string error;
    const int code = RunPhysCheck(words, out, error);
    if (code == kPhysCheckOk ? !error.empty() : (!out.empty() || error.rfind(">?", 0) != 0))
        std::abort();
    return 0;
}
