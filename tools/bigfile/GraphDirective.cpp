#include "tools/bigfile/GraphDirective.h"

#include "tools/bigfile/BigFileManifest.h"
#include "tools/payloads/GraphText.h"

#include <fstream>
#include <iterator>

bool AppendGraphDirective(const std::vector<std::string>& words, const std::string& fileFolder,
                          std::vector<uint8_t>& payload, std::string& what)
{
    if (words.size() != 2) {
        what = "graph takes one file";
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
    GraphText graph;
    std::string error;
    if (in.bad() || !GraphText::Parse(text, graph, error) || !WriteGraphPayload(graph, payload, error)) {
        what = path + ": " + (error.empty() ? "cannot read" : error);
        return false;
    }
    return true;
}
