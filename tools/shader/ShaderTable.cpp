/*
 * Runs the shadertable command line and gathers its text in strings, with the exit code as the
 * return value. RunShaderTable reads the options and the command, then takes one of two paths:
 * stats and find build the table on the null back end through NullShaderTable and read it, while
 * compile works on an OpenGL device. NullShaderTable replaces process-wide state, the platform
 * file layer and gData.arguments, and puts it back when destroyed, so objects of it that overlap
 * must be destroyed in reverse order.
 */
#include "tools/shader/ShaderTable.h"

#include "tools/shader/ShaderKeyVisit.h"
#include "tools/shader/ShaderTableCompile.h"

#include "engine/kernel/Globals.h"

#include <charconv>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <unordered_set>

namespace {

// Goes to out for --help and, through BadShaderTableLine, to error after a wrong line.
constexpr const char* kShaderTableUsage =
    "usage: shadertable [--shaders FOLDER] stats\n"
    "       shadertable [--shaders FOLDER] find MODE CLASS PASS MATERIAL FLAGS\n"
    "       shadertable [--shaders FOLDER] [--cache FOLDER] compile [MODE...]\n"
    "       shadertable --help | -h\n"
    "Builds the shader variant table on the null back end from the shader folder (default: the sample\n"
    "data root's Shaders/). stats counts keys, sets, program variants, declarations and the compilations\n"
    "of the build; find looks a key up with the draw path's fall-back rule and prints the set found (its\n"
    "pass count, declaration and, per pass, each program's source, entry point, flag text and cache file\n"
    "name) or \"none\". compile makes the device on OpenGL (a surfaceless EGL context), loads every distinct\n"
    "program of the table's keys (of the given lighting modes 0 to 7 only, when some are given) from its\n"
    "cache file or compiles it and writes the cache file (default cache folder: shadertable-cache/ in the\n"
    "system's temporary folder), prints the counts and each failed program's cache name, and exits with\n"
    "1 when a program failed. Exit code 2 for a wrong line, 1 when the device cannot be made.\n";

// The buffer bounds a line to 511 characters; snprintf cuts what goes beyond.
void AppendLine(std::string& out, const char* format, auto... values)
{
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
}

// A pass may lack a program for a role; it is then printed as "none", so each pass still gives two
// lines. withCache adds the cache file name, which find shows and DumpShaderTable leaves out.
void AppendProgram(std::string& out, const char* role, int32_t pass, const ShaderDecl_Z* program, bool withCache)
{
    if (program == nullptr) {
        AppendLine(out, "  pass %d %s none\n", pass, role);
        return;
    }
    if (withCache)
        AppendLine(out, "  pass %d %s %s %s \"%s\" %s\n", pass, role, program->sourceName, program->entryPoint,
                   program->flagText, program->cacheName);
    else
        AppendLine(out, "  pass %d %s %s %s \"%s\"\n", pass, role, program->sourceName, program->entryPoint,
                   program->flagText);
}

void AppendSet(std::string& out, const ShaderSet& set, bool withCache)
{
    AppendLine(out, "passes %d declaration %s\n", set.passCount,
               set.vertexDeclaration != nullptr ? set.vertexDeclaration->name : "none");
    for (int32_t pass = 0; pass < set.passCount; ++pass) {
        AppendProgram(out, "vertex", pass, set.vertexPrograms[pass], withCache);
        AppendProgram(out, "pixel", pass, set.pixelPrograms[pass], withCache);
    }
}

bool ParseShaderKeyPart(const std::string& word, int32_t& value)
{
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be the number: "12" passes, while "12x", an empty word, "-1" and a
    // number too large for int32_t are refused.
    return error == std::errc{} && end == word.data() + word.size() && value >= 0;
}

// Returns the exit code, so a caller can report the fault and leave in one statement.
int BadShaderTableLine(std::string& error, const char* what)
{
    error = std::string(">? shadertable: ") + what + "\n" + kShaderTableUsage;
    return kShaderTableBadLine;
}

int CompileShaderTableCommand(const std::string& folder, const std::string& cacheFolder,
                              const std::vector<int32_t>& modes, std::string& out, std::string& error)
{
    GlShaderTable table;
    if (!table.Open(folder, cacheFolder)) {
        error = ">? shadertable: no OpenGL 3.3 device could be made\n";
        return kShaderTableFailed;
    }
    const ShaderCompileReport report = CompileShaderTable(table.Renderer(), modes);
    AppendLine(out, "programs %u (%u vertex, %u pixel)\n", report.vertexPrograms + report.pixelPrograms,
               report.vertexPrograms, report.pixelPrograms);
    AppendLine(out, "compiled %u, from cache %u, loaded with the device %u\n", report.compiled, report.fromCache,
               report.loadedAtCreation);
    AppendLine(out, "failed %u\n", static_cast<uint32_t>(report.failures.size()));
    for (const std::string& name : report.failures)
        AppendLine(out, "failed %s\n", name.c_str());
    // One failed program is enough for exit code 1, though the counts are printed in full either
    // way.
    return report.failures.empty() ? kShaderTableOk : kShaderTableFailed;
}

} // namespace

NullShaderTable::NullShaderTable()
{
    previousFiles = SetPlatformFile(&files);
    // Saved before Open parses its own command line, so the destructor can put the caller's
    // arguments back.
    std::memcpy(savedArguments, gData.arguments, sizeof savedArguments);
}

NullShaderTable::~NullShaderTable()
{
    // The renderer is closed and destroyed by hand while this object's file layer is still
    // installed. Left to member destruction, it would go only after the body had restored the
    // previous one. It also goes before the recorder and adapters, which are members destroyed
    // later.
    renderer->Close();
    renderer.reset();
    SetPlatformFile(previousFiles);
    std::memcpy(gData.arguments, savedArguments, sizeof savedArguments);
}

bool NullShaderTable::Open(const std::string& shaderFolder)
{
    // The arguments and the environment must be in place before CreateDevice, as creating the
    // device builds the table.
    gData.ParseCommandLine("-W");
    D3D_Renderer_Z::Environment env;
    env.adapters = &adapters;
    // Waits return at once on this device.
    env.wait = [](uint32_t) {};
    env.shaderFolder = shaderFolder;
    renderer->SetEnvironment(env);
    return renderer->CreateDevice(64, 48, 0, true);
}

ShaderTableStats CountShaderTable(D3D_Renderer_Z& renderer)
{
    ShaderTableStats stats;
    std::unordered_set<const ShaderSet*> distinct;
    VisitShaderKeys(renderer.GetShaderSets().FirstTopNode(), [&](const std::vector<int32_t>& path, const ShaderSet& set) {
        // A full key has five parts: mode, class, pass, material and flags. Sets found at other
        // depths are not counted.
        if (path.size() != 5)
            return;
        ++stats.keys;
        // The check guards the array of eight modes. A key with another mode still counts in keys,
        // so the modes may add up to less.
        if (path[0] >= 0 && path[0] < 8)
            ++stats.keysByMode[path[0]];
        // Several keys can lead to the same set, and insert reports true only the first time.
        // Three keys sharing one two-pass set add 3 to keys but 1 to setsByPassCount[2].
        if (distinct.insert(&set).second && set.passCount >= 0 && set.passCount < 4)
            ++stats.setsByPassCount[set.passCount];
    });
    stats.sets = static_cast<uint32_t>(distinct.size());
    ShaderRegistry& shaders = renderer.GetShaders();
    stats.vertexPrograms = shaders.VertexCount();
    stats.pixelPrograms = shaders.PixelCount();
    // Registered programs need not be loaded, so the loaded ones are counted one by one.
    for (uint32_t i = 0; i < shaders.VertexCount(); ++i)
        stats.compiledVertexPrograms += shaders.VertexAt(i).IsLoaded() ? 1 : 0;
    for (uint32_t i = 0; i < shaders.PixelCount(); ++i)
        stats.compiledPixelPrograms += shaders.PixelAt(i).IsLoaded() ? 1 : 0;
    stats.declarations = renderer.GetVertexDecls().Count();
    stats.pixelNameMapSlots = shaders.PixelTableSlots();
    stats.vertexNameMapSlots = shaders.VertexTableSlots();
    stats.compileProgress = renderer.GetCompileProgress();
    return stats;
}

std::string DescribeShaderKey(D3D_Renderer_Z& renderer, const int32_t (&key)[5])
{
    // The path is passed without a length, so kNoKey marks its end.
    const int32_t path[] = {key[0], key[1], key[2], key[3], key[4], ShaderSetNode::kNoKey};
    const ShaderSet* set = renderer.GetShaderSets().FindShaderSet(path);
    if (set == nullptr)
        return "none\n";
    std::string out;
    AppendSet(out, *set, true);
    return out;
}

std::string DumpShaderTable(D3D_Renderer_Z& renderer)
{
    std::string out;
    // Unlike CountShaderTable, this takes paths of every depth, and a set reached by several keys
    // is printed under each of them.
    VisitShaderKeys(renderer.GetShaderSets().FirstTopNode(), [&](const std::vector<int32_t>& path, const ShaderSet& set) {
        out += "key";
        for (int32_t part : path)
            out += ' ' + std::to_string(part);
        out += ": ";
        AppendSet(out, set, false);
    });
    return out;
}

int RunShaderTable(const std::vector<std::string>& words, const std::string& defaultFolder, std::string& out,
                   std::string& error)
{
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        out = kShaderTableUsage;
        return kShaderTableOk;
    }
    size_t at = 0;
    std::string folder = defaultFolder;
    std::string cacheFolder = (std::filesystem::temp_directory_path() / "shadertable-cache/").string();
    // Options come before the command, and a repeated one overrides the earlier. An option needs a
    // word after it: a lone "--shaders" at the end stays as the command and is refused below.
    while (at + 1 < words.size() && (words[at] == "--shaders" || words[at] == "--cache")) {
        (words[at] == "--shaders" ? folder : cacheFolder) = words[at + 1];
        at += 2;
    }
    if (at >= words.size())
        return BadShaderTableLine(error, "no command");
    const std::string& command = words[at];
    // Filled only by find. The words are checked before any device is made, so a wrong line
    // returns without building a table.
    int32_t key[5] = {};
    if (command == "find") {
        // The command and its five key parts make six words from at.
        if (words.size() != at + 6)
            return BadShaderTableLine(error, "find takes MODE CLASS PASS MATERIAL FLAGS");
        for (int i = 0; i < 5; ++i)
            if (!ParseShaderKeyPart(words[at + 1 + i], key[i]))
                return BadShaderTableLine(error, "a key part is not a number from 0 up");
    } else if (command == "compile") {
        std::vector<int32_t> modes;
        for (size_t i = at + 1; i < words.size(); ++i) {
            int32_t mode = 0;
            // Negative numbers are already refused by the parser, so only the upper bound is
            // tested here.
            if (!ParseShaderKeyPart(words[i], mode) || mode > 7)
                return BadShaderTableLine(error, "a lighting mode is not a number from 0 to 7");
            modes.push_back(mode);
        }
        // compile leaves here with its own device; only find and stats reach the null table below.
        // An empty modes list stands for all modes.
        return CompileShaderTableCommand(folder, cacheFolder, modes, out, error);
    } else if (command != "stats" || words.size() != at + 1) {
        return BadShaderTableLine(error, "unknown command or extra words");
    }
    // A local object, so the file layer and the arguments are restored on every return below.
    NullShaderTable table;
    if (!table.Open(folder)) {
        error = ">? shadertable: the null device could not be made\n";
        return kShaderTableFailed;
    }
    if (command == "find") {
        out = DescribeShaderKey(table.Renderer(), key);
        return kShaderTableOk;
    }
    const ShaderTableStats stats = CountShaderTable(table.Renderer());
    AppendLine(out, "keys %u\n", stats.keys);
    for (int mode = 0; mode < 8; ++mode)
        AppendLine(out, "keys of lighting mode %d %u\n", mode, stats.keysByMode[mode]);
    AppendLine(out, "sets %u\n", stats.sets);
    // Sets with no pass or more than three have no line of their own, so these three counts may
    // add up to less than sets.
    AppendLine(out, "sets of 1 pass %u\n", stats.setsByPassCount[1]);
    AppendLine(out, "sets of 2 passes %u\n", stats.setsByPassCount[2]);
    AppendLine(out, "sets of 3 passes %u\n", stats.setsByPassCount[3]);
    AppendLine(out, "vertex programs %u\n", stats.vertexPrograms);
    AppendLine(out, "pixel programs %u\n", stats.pixelPrograms);
    AppendLine(out, "declarations %u\n", stats.declarations);
    AppendLine(out, "compilations %u (%u vertex, %u pixel)\n", stats.compiledVertexPrograms + stats.compiledPixelPrograms,
               stats.compiledVertexPrograms, stats.compiledPixelPrograms);
    AppendLine(out, "name map slots %u pixel, %u vertex\n", stats.pixelNameMapSlots, stats.vertexNameMapSlots);
    AppendLine(out, "compile progress %g\n", static_cast<double>(stats.compileProgress));
    return kShaderTableOk;
}
