/*
 * Runs the treetool commands on words already split, handing back text and an exit code instead of
 * printing. RunTreeTool picks the command by its name and number of words; the commands then index
 * the words without checking again. "write" goes through WriteTreeText, while "stats" and "gen"
 * load a description with LoadTreeFile. "gen" settles the material groups first, since the pool
 * handed to GenerateTree is sized from them, then measures the meshes and can write them as OBJ
 * text.
 */
#include "tools/treetool/TreeTool.h"

#include "engine/io/ReplaceWholeFile.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "platform/os/WinFile_Z.h"
#include "tools/treetool/TreeText.h"
#include "worldgen/decor/BuildVegetation.h"
#include "worldgen/decor/GenerateTree.h"
#include "worldgen/decor/LoadTreeDescription.h"
#include "worldgen/decor/TreeDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>

namespace {

constexpr const char* kTreeToolUsageText =
    "usage: treetool write <text> <out>\n"
    "       treetool stats <file>\n"
    "       treetool gen <file> <seed> <u> [sides] [out.obj]\n"
    "       treetool --help | -h\n";
/// The tool makes no more groups than this, whatever index a description names.
constexpr int32_t kTreeToolMostGroups = 64;

[[gnu::format(printf, 2, 3)]] void AppendTreeText(std::string& out, const char* format, ...)
{
    // One call adds at most 511 characters; longer text is cut. Text that may be long, such as the
    // report's message, is appended directly.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// Answers the failure code itself, so a command can set the error and return in one statement.
int TreeToolFails(std::string& error, const std::string& what)
{
    error = ">? treetool: " + what + "\n";
    return kTreeToolFailed;
}

bool ParseTreeToolNumber(const std::string& word, float& value)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // from_chars also reads "inf" and "nan", which the last test refuses.
    return !word.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

/// Loads a description as the game does, with the file's folder as the data root.
bool LoadTreeFile(const std::string& path, TreeDescription& description, std::string& error)
{
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    const std::string folder = full.parent_path().string();
    const std::string name = full.filename().string();
    // The data root is a global, so it is swapped for the load and put back before the result is
    // looked at; nothing else may use it in between. For "trees/oak.bin" in "/work" the root
    // becomes "/work/trees" and the name "oak.bin".
    char* root = gData.paths[kPathDbRoot];
    // A folder as long as the array is refused, because the root needs a closing zero.
    if (failed || folder.size() >= sizeof gData.paths[kPathDbRoot] || name.empty()) {
        error = ">? treetool: cannot load " + path + "\n";
        return false;
    }
    char saved[sizeof gData.paths[kPathDbRoot]];
    std::memcpy(saved, root, sizeof saved);
    std::memset(root, 0, sizeof saved);
    std::memcpy(root, folder.data(), folder.size());
    WinFile_Z files;
    const bool loaded = LoadTreeDescription(description, name.c_str(), files);
    std::memcpy(root, saved, sizeof saved);
    if (!loaded)
        error = ">? treetool: cannot load " + path + "\n";
    return loaded;
}

int WriteCommand(const std::vector<std::string>& words, std::string& error)
{
    std::ifstream in(words[1], std::ios::binary);
    if (!in)
        return TreeToolFails(error, "cannot read " + words[1]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    std::string what;
    // The text is parsed in full before the output file is touched, so a mistake in it leaves an
    // earlier file as it was.
    if (!WriteTreeText(text, bytes, what))
        return TreeToolFails(error, words[1] + ": " + what);
    if (!ReplaceWholeFile(words[2], bytes))
        return TreeToolFails(error, CannotWriteText(words[2]));
    return kTreeToolOk;
}

int StatsCommand(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    auto description = std::make_unique<TreeDescription>();
    if (!LoadTreeFile(words[1], *description, error))
        return kTreeToolFailed;
    AppendTreeText(out, "tree %s version %d\n", description->Name(), description->Version());
    // Run i is printed as u = i / 10, so the fourth line shows u 0.3.
    for (size_t i = 0; i < TreeDescription::kStatisticsRuns; ++i)
        AppendTreeText(out, "u %.1f triangles %.1f\n", 0.1 * static_cast<double>(i), description->triangles[i]);
    AppendTreeText(out, "height %.4f\nwidth %.4f\n", description->largestHeight, description->largestWidth);
    return kTreeToolOk;
}

/// Gives each texture whose loading cleared its kind's material index a group of its own, after
/// the highest index in use; answers the number of groups the description names.
int32_t AssignTreeGroups(TreeDescription& d)
{
    const size_t pairs[2][2] = {{treekind::kTubeTexture, treekind::kTubeMaterial},
                                {treekind::kLeafTexture, treekind::kLeafMaterial}};
    // Starting at 0 means negative indices do not count. The highest index must be known before
    // any is handed out, hence the separate pass.
    int32_t used = 0;
    for (size_t k = 0; k < TreeDescription::kMaxKinds; ++k)
        for (const auto& pair : pairs)
            used = std::max(used, d.KindInt(k, pair[1]));
    std::vector<std::string> textures;
    for (size_t k = 0; k < TreeDescription::kMaxKinds; ++k) {
        for (const auto& pair : pairs) {
            const char* text = reinterpret_cast<const char*>(d.kinds[k] + pair[0]);
            // The length is bounded by the slot, so a name that fills it without a closing zero is
            // still read correctly.
            const std::string texture(text, strnlen(text, treekind::kTextureBytes));
            if (texture.empty() || d.KindInt(k, pair[1]) != 0)
                continue;
            auto found = std::find(textures.begin(), textures.end(), texture);
            if (found == textures.end())
                found = textures.insert(textures.end(), texture);
            // Kinds that share a texture share a group. If 2 is the highest index in use and the
            // textures without one are a, b and a, they get 3, 4 and 3, and the answer is 4.
            d.SetKindInt(k, pair[1], used + 1 + static_cast<int32_t>(found - textures.begin()));
        }
    }
    return std::min(used + static_cast<int32_t>(textures.size()), kTreeToolMostGroups);
}

std::string TreeObjText(const DecorGroupPool& pool)
{
    std::string obj = "# one generated tree, a group per material\n";
    // OBJ numbers start at 1 and run on through the whole file, while each mesh counts its own
    // vertices. After a first group of 10 vertices the second group starts at 11.
    uint32_t first = 1;
    for (size_t g = 0; g < pool.size(); ++g) {
        const LightBuildMesh& mesh = pool[g]->mesh;
        AppendTreeText(obj, "g group%zu\n", g + 1);
        // Maps a vertex's index in the mesh to its number in the file. The used vertices form a
        // linked list ended by index 0, so their indices may have gaps and need not be in order.
        std::vector<uint32_t> number(mesh.vertices.GetNextIndex() + 1u, 0);
        uint32_t next = first;
        for (uint16_t v = mesh.vertices.GetHead(); v != 0; v = mesh.vertices.Next(v)) {
            const LightVertex& o = mesh.vertices[v];
            AppendTreeText(obj, "v %.6f %.6f %.6f\nvt %.6f %.6f\nvn %.6f %.6f %.6f\n", o.position[0], o.position[1],
                           o.position[2], o.uv0[0], o.uv0[1], o.normal[0], o.normal[1], o.normal[2]);
            // Position, texture coordinate and normal are written once per vertex, so this one
            // number serves for all three in the faces.
            number[v] = next++;
        }
        for (uint16_t t = mesh.triangles.GetHead(); t != 0; t = mesh.triangles.Next(t)) {
            const uint16_t* i = mesh.triangles[t].index;
            AppendTreeText(obj, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", number[i[0]], number[i[0]], number[i[0]], number[i[1]],
                           number[i[1]], number[i[1]], number[i[2]], number[i[2]], number[i[2]]);
        }
        first = next;
    }
    return obj;
}

int GenCommand(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    TreeGenParams params;
    int32_t sides = 7;
    if (!ParseTreeToolNumber(words[2], params.seed) || !ParseTreeToolNumber(words[3], params.lod))
        return TreeToolFails(error, "the seed and u are numbers");
    size_t next = 4;
    // A fifth word made of digits alone is the side count; any other, such as "7.obj", is the
    // output file.
    if (words.size() > next && words[next].find_first_not_of("0123456789") == std::string::npos) {
        const auto result = std::from_chars(words[next].data(), words[next].data() + words[next].size(), sides);
        if (result.ec != std::errc() || sides < 3 || sides > 64)
            return TreeToolFails(error, "sides takes 3 to 64");
        ++next;
    }
    // Six words are allowed only if the fifth was a side count; two file names are refused here.
    if (words.size() > next + 1)
        return TreeToolFails(error, "gen takes <file> <seed> <u> [sides] [out.obj]");
    auto description = std::make_unique<TreeDescription>();
    if (!LoadTreeFile(words[1], *description, error))
        return kTreeToolFailed;
    DecorGroupPool pool;
    // AssignTreeGroups runs once, as the loop starts, and also writes the new material indices
    // into the description, so it has to come before GenerateTree.
    for (int32_t g = AssignTreeGroups(*description); g > 0; --g)
        pool.push_back(std::make_unique<DecorMeshGroup>());
    params.maxSides = sides;
    const TreeGenReport report = GenerateTree(*description, params, pool);
    float height = 0.0f;
    float width = 0.0f;
    for (size_t g = 0; g < pool.size(); ++g) {
        const LightBuildMesh& mesh = pool[g]->mesh;
        AppendTreeText(out, "group %zu triangles %u vertices %u\n", g + 1, mesh.triangles.GetUsedCount(),
                       mesh.vertices.GetUsedCount());
        for (uint16_t v = mesh.vertices.GetHead(); v != 0; v = mesh.vertices.Next(v)) {
            const LightVertex& o = mesh.vertices[v];
            // Each extent is enlarged by the size of the vertex's params. A vertex at (3, 5, 4)
            // with params 0.5 and 0.25 gives a width of 5 + 0.5 = 5.5 and a height of 5.25.
            height = std::max(height, o.position[1] + std::fabs(o.params[1]));
            width = std::max(width, std::sqrt(o.position[0] * o.position[0] + o.position[2] * o.position[2]) + std::fabs(o.params[0]));
        }
    }
    AppendTreeText(out, "branches %u\nheight %.4f\nwidth %.4f\n", report.branches, height, width);
    if (!report.message.empty())
        out += report.message + "\n";
    // The report is already in out by now, so it stays there even if writing the OBJ file fails.
    if (words.size() > next) {
        const std::string obj = TreeObjText(pool);
        if (!ReplaceWholeFile(words[next], std::span(reinterpret_cast<const uint8_t*>(obj.data()), obj.size())))
            return TreeToolFails(error, CannotWriteText(words[next]));
    }
    return kTreeToolOk;
}

} // namespace

const char* TreeToolUsage()
{
    return kTreeToolUsageText;
}

int RunTreeTool(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    // Help that was asked for goes to out and succeeds; a command with the wrong number of words
    // gets the same text in error and a code of its own.
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        out = kTreeToolUsageText;
        return kTreeToolOk;
    }
    if (words.size() == 3 && words[0] == "write")
        return WriteCommand(words, error);
    if (words.size() == 2 && words[0] == "stats")
        return StatsCommand(words, out, error);
    if (words.size() >= 4 && words.size() <= 6 && words[0] == "gen")
        return GenCommand(words, out, error);
    error = kTreeToolUsageText;
    return kTreeToolUsage;
}
