/*
 * Answers one text query on a level of a graph and appends the result to out as printed lines.
 * RunGraphQuery checks the level word and picks a handler by the word after it; the handler parses
 * the remaining words itself and its return value becomes the exit code. The handlers check their
 * words before they append anything, so a wrong query leaves out as it was.
 */
#include "tools/restool/ResToolGraph.h"

#include "engine/world/Graph_Z.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool GraphNumber(const std::string& word, double& value)
{
    // strtod stops at the first character it can't use, so the word is a number only if end rests
    // on the terminator. An empty word ends there too, hence the separate test.
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0';
}

bool GraphIndex(const std::string& word, uint32_t& value)
{
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hexadecimal and leading-zero octal: 010 reads as 8.
    const unsigned long read = std::strtoul(word.c_str(), &end, 0);
    value = static_cast<uint32_t>(read);
    return !word.empty() && *end == '\0' && read <= 0xFFFFFFFFul;
}

// Integers travel as doubles, which hold every 32-bit value exactly, and print through %.0f. A
// format with one conversion ignores b.
void AppendLine(std::string& out, const char* format, double a, double b = 0.0)
{
    char line[96];
    std::snprintf(line, sizeof(line), format, a, b);
    out += line;
}

int Search(const std::vector<std::string>& words, GraphLevel_Z& level, std::string& out)
{
    uint32_t start = 0;
    // The order of the tests matters: words[5] exists only after the size test, and start is
    // looked up only once it has parsed.
    if (words.size() < 6 || !GraphIndex(words[5], start) || level.GetVertex(start) == nullptr)
        return 2;
    GraphSearchRequest request{level.GetVertex(start)};
    for (size_t i = 6; i < words.size(); ++i) {
        if (words[i] == "--reverse")
            request.reverse = true;
        else if (words[i] == "--recompute")
            request.recompute = true;
        else if (words[i] == "--mask" && i + 1 < words.size() && GraphIndex(words[i + 1], request.excludeMask))
            ++i;
        else
            return 2;
    }
    // The reset comes first because the search works on the link weights it leaves in the level.
    level.ResetLinkWeights();
    level.FindShortestDistances(request);
    for (uint32_t i = 0; i < level.GetVertexCount(); ++i)
        AppendLine(out, "vertex %.0f distance %g\n", i, level.GetVertex(i)->searchDistance);
    return 0;
}

int Nearest(const std::vector<std::string>& words, GraphLevel_Z& level, std::string& out)
{
    double p[3];
    uint32_t mask = 0;
    if (words.size() != 9 || !GraphNumber(words[5], p[0]) || !GraphNumber(words[6], p[1]) ||
        !GraphNumber(words[7], p[2]) || !GraphIndex(words[8], mask))
        return 2;
    const GraphVertex_Z* v = level.FindNearestVertex(
        {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])}, mask);
    if (v == nullptr)
        out += "nearest none\n";
    else
        AppendLine(out, "nearest %.0f\n", level.GetVertexIndex(v));
    return 0;
}

int Cells(const GraphLevel_Z& level, std::string& out)
{
    AppendLine(out, "grid %.0f bytes %.0f\n", level.GetGridSize(), level.GetGridBytes());
    const GraphCellGrid* grid = level.GetGrid();
    // The grid, a row or a cell may be null; each is skipped, so a level with no grid prints just
    // the first line.
    for (size_t j = 0; grid != nullptr && j < grid->rows.size(); ++j) {
        for (size_t i = 0; grid->rows[j] && i < grid->rows[j]->size(); ++i) {
            const GraphCell* cell = (*grid->rows[j])[i].get();
            if (cell == nullptr)
                continue;
            AppendLine(out, "cell %.0f %.0f:", static_cast<double>(j), static_cast<double>(i));
            for (const GraphVertex_Z* v : cell->vertices)
                AppendLine(out, " %.0f", level.GetVertexIndex(v));
            out += "\n";
        }
    }
    return 0;
}

} // namespace

int RunGraphQuery(const std::vector<std::string>& words, Graph_Z& graph, std::string& out, std::string& error)
{
    uint32_t levelIndex = 0;
    if (words.size() < 5 || !GraphIndex(words[3], levelIndex))
        return 2;
    // With 2 levels, 0 and 1 pass and 2 ends here, before GetLevel is called.
    if (levelIndex >= static_cast<uint32_t>(graph.GetLevelCount())) {
        error = ">? the graph has no level " + words[3] + "\n";
        return 1;
    }
    GraphLevel_Z& level = graph.GetLevel(static_cast<int32_t>(levelIndex));
    if (words[4] == "search")
        return Search(words, level, out);
    if (words[4] == "nearest")
        return Nearest(words, level, out);
    if (words[4] == "cells" && words.size() == 5)
        return Cells(level, out);
    return 2;
}
