/*
 * Reads the text file a graph line names, parses it and writes the graph to payload, each step
 * running only if the one before it succeeded.
 */
#include "tools/bigfile/GraphDirective.h"

#include "tools/bigfile/BigFileManifest.h"
#include "tools/payloads/GraphText.h"

bool AppendGraphDirective(const std::vector<std::string>& words, const std::string& fileFolder,
                          std::vector<uint8_t>& payload, std::string& what)
{
    if (words.size() != 2) {
        what = "graph takes one file";
        return false;
    }
    std::string text;
    std::string path;
    if (!ReadManifestFile(words[1], fileFolder, text, path, what))
        return false;
    GraphText graph;
    std::string error;
    // A step that fails without a text of its own is reported as "cannot read".
    if (!GraphText::Parse(text, graph, error) || !WriteGraphPayload(graph, payload, error)) {
        what = path + ": " + (error.empty() ? "cannot read" : error);
        return false;
    }
    return true;
}
