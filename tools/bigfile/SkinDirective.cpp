/*
 * Reads the named skin text whole, parses it into a SkinText, and writes both the key part and the
 * chunk from the parsed payload. The two writers are made only once parsing has succeeded, which
 * is what leaves key and payload alone after a failure.
 */
#include "tools/bigfile/SkinDirective.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Object_Z.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/payloads/SkinText.h"

#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t kSkinObjectFlag = 0x400000;
constexpr uint32_t kAnimationTableFlag = 0x1000000;
constexpr uint32_t kSoundTableFlag = 0x800000;

void WriteSkinKey(ByteWriter& out, const std::string& objectName, const SkinPayload& skin)
{
    out.WriteU32(NameKeyOf(objectName.c_str()));
    out.WriteU32(0);
    for (const float f : skin.bounds)
        out.WriteF32(f);
    // The steps 0, 5, 10 and 15 are the diagonal, so this writes a 4 by 4 identity matrix.
    for (int i = 0; i < 16; ++i)
        out.WriteF32(i % 5 == 0 ? 1.0f : 0.0f);
    out.WriteF32(0.0f);
    // The skin flag is written for every skin, a table flag only when the payload has that table:
    // with animations and no sounds, 0x1400000 joins the default flags.
    out.WriteU32(Object_Z::kDefaultFlags | kSkinObjectFlag | (skin.hasAnimations ? kAnimationTableFlag : 0) |
                 (skin.hasSounds ? kSoundTableFlag : 0));
    out.WriteU16(static_cast<uint16_t>(ObjectType::Skin));
}

} // namespace

bool AppendSkinDirective(const std::vector<std::string>& words, const std::string& objectName,
                         const std::string& fileFolder, std::vector<uint8_t>& key, std::vector<uint8_t>& payload,
                         std::string& what)
{
    if (words.size() != 2 || !IsManifestFileName(words[1])) {
        what = "skin takes one file name inside the manifest's folder";
        return false;
    }
    const std::string path = fileFolder.empty() ? words[1] : fileFolder + "/" + words[1];
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        what = "cannot read " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SkinText skin;
    std::string error;
    // A bad stream is tested first and skips the parse, so error is still empty then and the
    // message falls back to "cannot read".
    if (in.bad() || !SkinText::Parse(text, skin, error)) {
        what = path + ": " + (error.empty() ? "cannot read" : error);
        return false;
    }
    ByteWriter keyOut(key);
    WriteSkinKey(keyOut, objectName, skin.payload);
    ByteWriter payloadOut(payload);
    WriteSkinPayload(payloadOut, skin.payload);
    return true;
}
