#include "tools/bigfile/VolumeDirective.h"

#include "tools/bigfile/BigFileManifest.h"
#include "tools/payloads/CollisionVolText.h"

#include <fstream>
#include <iterator>

bool AppendVolumeDirective(const std::vector<std::string>& words, const std::string& fileFolder,
                           std::vector<uint8_t>& payload, std::string& what)
{
    if (words.size() != 2) {
        what = "volume takes one file";
        return false;
    }
    if (!IsManifestFileName(words[1])) {
        what = "\"" + words[1] + "\" is not a file name inside the manifest's folder";
        return false;
    }
    const std::string path = fileFolder.empty() ? words[1] : fileFolder + "/" + words[1];
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        what = "cannot read " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CollisionVolText volume;
    std::string error;
    if (in.bad() || !CollisionVolText::Parse(text, volume, error)) {
        what = path + ": " + (error.empty() ? "cannot read" : error);
        return false;
    }
    const std::vector<uint8_t> bytes = WriteCollisionVolPayload(volume.data);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return true;
}
