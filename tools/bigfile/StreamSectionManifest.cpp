/*
 * Collects the section's lines into payloads and packs, one line at a time. Payloads are kept
 * once, in order of appearance, and packs refer to them by index, so a shared payload is just the
 * same index in a second pack. The parser relies on what being empty on entry, because several
 * branches test it to learn whether an earlier check failed.
 */
#include "tools/bigfile/StreamSectionManifest.h"

#include <charconv>

namespace {

// Takes decimal digits only: a sign, a trailing letter or a value past 32 bits is refused.
bool ParseCount(const std::string& word, uint32_t& out)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

} // namespace

std::vector<uint8_t>* StreamSectionManifest::ParseLine(const std::vector<std::string>& words, std::string& what)
{
    const std::string& keyword = words[0];
    if (keyword == "stream") {
        if (present)
            what = "a second \"stream\" line";
        else if (words.size() == 3 && words[1] == "work" && ParseCount(words[2], workSectors))
            present = true;
        else if (words.size() == 1)
            present = true;
        else
            what = "\"stream\" takes only \"work <sectors>\"";
    } else if (keyword == "pack" && words.size() == 1) {
        packs.emplace_back();
    } else if (keyword == "payload" && (words.size() == 3 || (words.size() == 4 && words[3] == "packed"))) {
        if (packs.empty())
            what = "a payload before the first pack";
        for (const Payload& payload : payloads) {
            if (payload.name == words[2])
                what = "a second payload of " + words[2] + " (\"share\" stores it again)";
        }
        if (what.empty()) {
            // The index is taken before the payload is appended, so the size is the number the new
            // payload will have.
            packs.back().push_back(static_cast<uint32_t>(payloads.size()));
            payloads.push_back(Payload{words[1], words[2], words.size() == 4, {}});
        }
    } else if (keyword == "data" && words.size() >= 2) {
        // Data goes to the newest payload, and only while it is the current pack's last entry;
        // straight after a "pack" line there is none, so the line is refused.
        if (payloads.empty() || packs.empty() || packs.back().empty() || packs.back().back() != payloads.size() - 1)
            what = "\"data\" that follows no payload";
        else
            return &payloads.back().bytes;
    } else if (keyword == "share" && words.size() == 2) {
        if (packs.empty())
            what = "a share before the first pack";
        // Only payloads already read are searched, so a share cannot name one that comes later.
        uint32_t index = 0;
        while (index < payloads.size() && payloads[index].name != words[1])
            ++index;
        if (index == payloads.size())
            what = "no earlier payload of " + words[1];
        if (what.empty())
            packs.back().push_back(index);
    } else {
        what = "\"" + keyword + "\" line not understood in the streamed section";
    }
    return nullptr;
}
