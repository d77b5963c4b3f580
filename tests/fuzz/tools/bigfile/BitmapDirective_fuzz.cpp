#include "engine/kernel/ByteReader.h"
#include "engine/scene/Bitmap_Z.h"
#include "tests/fuzz/tools/bigfile/DirectiveWords.h"
#include "tools/bigfile/BitmapDirective.h"

#include <cstdlib>
#include <string>
#include <vector>

// Arbitrary words after "bitmap" (no file is there to read): a refused line adds no bytes and says
// why; an accepted one must be a bitmap the loader reads whole. Pictures wider or taller than 256
// are left out, only to keep each run short.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> words = DirectiveWords("bitmap", data, size);
    for (size_t i = 2; i < words.size() && i < 4; ++i)
        if (std::strtod(words[i].c_str(), nullptr) > 256.0)
            return 0;
    std::vector<uint8_t> key;
    std::vector<uint8_t> payload;
    std::string what;
    if (!AppendBitmapDirective(words, "FUZZ", "/nonexistent-bitmap-folder", key, payload, what)) {
        if (!key.empty() || !payload.empty() || what.empty())
            std::abort();
        return 0;
    }
    Bitmap_Z bitmap;
    ByteReader keyReader(key.data(), key.size());
    ByteReader payloadReader(payload.data(), payload.size());
    if (!bitmap.ReadKey(keyReader) || keyReader.Remaining() != 0 || !bitmap.Load(payloadReader) ||
        payloadReader.Remaining() != 0)
        std::abort();
    return 0;
}
