/*
 * Reads and parses the named volume text into locals and appends its serialised bytes as the last
 * step, so each early return leaves the payload as it was.
 */
#include "tools/bigfile/VolumeDirective.h"

#include "tools/bigfile/BigFileManifest.h"
#include "tools/payloads/CollisionVolText.h"

bool AppendVolumeDirective(const std::vector<std::string>& words, const std::string& fileFolder,
                           std::vector<uint8_t>& payload, std::string& what)
{
    if (words.size() != 2) {
        what = "volume takes one file";
        return false;
    }
    std::string text;
    std::string path;
    if (!ReadManifestFile(words[1], fileFolder, text, path, what))
        return false;
    CollisionVolText volume;
    std::string error;
    if (!CollisionVolText::Parse(text, volume, error)) {
        // A parser that gives no message still yields a reason: the path and "cannot read".
        what = path + ": " + (error.empty() ? "cannot read" : error);
        return false;
    }
    const std::vector<uint8_t> bytes = WriteCollisionVolPayload(volume.data);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return true;
}
