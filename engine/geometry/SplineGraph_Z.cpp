/*
 * Extends a spline's payload with a word list and two text lists. Load makes two passes: a probe
 * reader checks the whole payload against scratch storage, and only then are the real members
 * filled. The text buffers come from malloc and are owned through plain pointers, so each path
 * that drops a list must free its texts first.
 */
#include "engine/geometry/SplineGraph_Z.h"

#include "engine/io/KeywordText.h"
#include "engine/kernel/ByteReader.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct ReadSplineGraphExtras {
    std::vector<uint32_t> words;
    std::vector<KeywordText> texts[2];
};

bool ReadExtras(ByteReader& cursor, ReadSplineGraphExtras& read)
{
    const uint32_t wordCount = cursor.ReadU32();
    // The product is taken in 64 bits so that a large count cannot wrap and pass the test.
    if (cursor.Failed() || wordCount > DynArray_Z<uint32_t>::kMaxCount || uint64_t{wordCount} * 4 > cursor.Remaining())
        return false;
    read.words.resize(wordCount);
    for (uint32_t& w : read.words)
        w = cursor.ReadU32();
    for (std::vector<KeywordText>& list : read.texts) {
        const uint32_t count = cursor.ReadU32();
        // Each text needs at least its 4-byte length word, so 12 bytes left admit at most 3 texts.
        if (cursor.Failed() || count > DynArray_Z<SplineGraphText>::kMaxCount || uint64_t{count} * 4 > cursor.Remaining())
            return false;
        list.resize(count);
        for (KeywordText& text : list) {
            const uint32_t length = cursor.ReadU32();
            const uint8_t* bytes = length <= kMaxKeywordTextBytes ? cursor.ReadSpan(length) : nullptr;
            // An oversized length leaves bytes null without failing the cursor, so it is caught
            // here; a null span is accepted only for an empty text.
            if (cursor.Failed() || (bytes == nullptr && length > 0))
                return false;
            text.bytes.assign(reinterpret_cast<const char*>(bytes), length);
            ConvertTextSeparators(text);
        }
    }
    return !cursor.Failed();
}

void FreeTexts(DynArray_Z<SplineGraphText, 8>& list)
{
    for (SplineGraphText& t : list) {
        std::free(t.text);
        // Clearing the pointer makes a second pass over the same list harmless, such as the
        // destructor's after a Load or Minimize.
        t.text = nullptr;
    }
}

} // namespace

SplineGraph_Z::~SplineGraph_Z()
{
    for (auto& list : texts)
        FreeTexts(list);
}

bool SplineGraph_Z::Load(ByteReader& cursor)
{
    // Everything is read into a scratch spline first, so that a payload that ends early changes
    // nothing.
    ByteReader probe = cursor;
    Spline_Z scratch;
    ReadSplineGraphExtras read;
    if (!scratch.Load(probe))
        return false;
    if (!ReadExtras(probe, read)) {
        LogReadFailure("SplineGraph_Z payload", probe);
        return false;
    }
    Spline_Z::Load(cursor);
    // The spline part has moved the real cursor already, so only the extras are skipped and it
    // ends where the probe did.
    cursor.Skip(probe.Position() - cursor.Position());
    words.SetCount(static_cast<uint32_t>(read.words.size()), true);
    if (!read.words.empty())
        std::memcpy(words.GetArray(), read.words.data(), read.words.size() * 4);
    for (int l = 0; l < 2; ++l) {
        // The elements have no destructor, so the old buffers must go before SetCount changes the
        // list.
        FreeTexts(texts[l]);
        texts[l].SetCount(static_cast<uint32_t>(read.texts[l].size()), true);
        for (uint32_t i = 0; i < texts[l].GetCount(); ++i) {
            const std::string& bytes = read.texts[l][i].bytes;
            SplineGraphText& t = texts[l][i];
            t.text = static_cast<char*>(std::malloc(bytes.size() + 1));
            ENGINE_CHECK(t.text != nullptr, "out of memory for a spline graph text");
            // The copied size includes the terminating zero, while length leaves it out: a 5-byte
            // text takes 6 bytes and stores 5.
            std::memcpy(t.text, bytes.c_str(), bytes.size() + 1);
            t.length = static_cast<uint32_t>(bytes.size());
            t.reserved = 0;
        }
    }
    return true;
}

void SplineGraph_Z::Minimize()
{
    Spline_Z::Minimize();
    words.Clear();
    for (auto& list : texts) {
        FreeTexts(list);
        list.Clear();
    }
}
