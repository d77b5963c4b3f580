/*
 * Runs the mesh tool's commands on words already split from the command line. RunMeshTool clears
 * both strings and picks a command; pack and draw read a description file, build a primitive block
 * and then dump or draw it, rock generates a mesh and returns it as a description, and stride
 * gives a format's vertex size. Results go to out and failures to error, with the status as the
 * return value.
 */
#include "tools/meshtool/MeshTool.h"

#include "engine/render/MeshShaping.h"
#include "engine/render/PrimitiveBlock.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexFormat.h"
#include "tools/meshtool/BlockImage.h"
#include "tools/meshtool/MeshDescription.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The usage text in Rock spells this limit out as "0-3", so change both together.
constexpr uint32_t kMaxSubdivisions = 3;
constexpr uint32_t kImageSize = 256;

// Takes a decimal number from 0 to most that fills the whole word. The minus test is needed
// because strtoul accepts a sign and wraps the value.
bool ReadNumber(const std::string& word, uint32_t most, uint32_t& out)
{
    if (word.empty() || word[0] == '-')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(word.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value > most)
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

// False only if the file cannot be opened; an empty file gives an empty text.
bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::string Triangle(const uint16_t* index)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "t %u %u %u\n", index[0], index[1], index[2]);
    return buffer;
}

// Writes a header line, the bytes of each vertex in hex, then the triangles. With a stride of 36,
// vertex 2 starts at byte 72. Without a block, both loops are skipped and "no block" follows the
// header.
std::string HexDump(const PrimitiveBlockResult& r, uint32_t format)
{
    const uint32_t stride = VertexFormatSize(format);
    std::string out = "format " + std::to_string(format) + " stride " + std::to_string(stride) + " vertices "
                      + std::to_string(r.vertexCount) + " triangles " + std::to_string(r.triangleCount) + "\n";
    char buffer[24];
    for (uint32_t v = 0; r.block && v < r.vertexCount; ++v) {
        std::snprintf(buffer, sizeof(buffer), "v%u", v);
        out += buffer;
        for (uint32_t b = 0; b < stride; ++b) {
            std::snprintf(buffer, sizeof(buffer), " %02x", r.block[v * stride + b]);
            out += buffer;
        }
        out += "\n";
    }
    // The 16-bit indices start right behind the last vertex, three to a triangle.
    const uint16_t* indices = r.block ? reinterpret_cast<const uint16_t*>(r.block + stride * r.vertexCount) : nullptr;
    for (uint32_t t = 0; indices && t < r.triangleCount; ++t)
        out += Triangle(indices + 3 * t);
    if (!r.block)
        out += "no block\n";
    return out;
}

// Replaces any earlier error, drops partial output and returns the failure status, so a command
// can report and leave in one statement.
int Fail(std::string& out, std::string& error, const std::string& message)
{
    out.clear();
    error.assign(">? ");
    error.append(message);
    error.push_back('\n');
    return kMeshToolFailed;
}

// The optional fourth word must be exactly "optimise"; anything else gives the usage message.
int Pack(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    uint32_t format = 0;
    const bool optimise = words.size() == 4 && words[3] == "optimise";
    if ((words.size() != 3 && !optimise) || !ReadNumber(words[2], 0xFFFF, format))
        return Fail(out, error, "pack FILE FORMAT [optimise]");
    std::string text;
    if (!ReadFile(words[1], text))
        return Fail(out, error, std::string("cannot read ").append(words[1]));
    BuildMesh mesh;
    // The reader has already put its own line in error, so Fail is not called, as it would
    // overwrite it.
    if (!ReadMeshDescription(text, mesh, error))
        return kMeshToolFailed;
    Renderer_Z optimiser;   // the generic renderer: its two optimisation operations are ours
    const PrimitiveBlockResult r = BuildPrimitiveBlock(mesh, format, optimise ? &optimiser : nullptr);
    out = HexDump(r, format);
    // The block belongs to this function and is released with free, after HexDump has read it;
    // free accepts null when no block was made.
    std::free(r.block);
    return kMeshToolOk;
}

// "draw FILE OUT.tga": the mesh packed in format 42 and optimised, drawn by the OpenGL back end.
int Draw(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    if (words.size() != 3)
        return Fail(out, error, "draw FILE OUT.tga");
    std::string text;
    if (!ReadFile(words[1], text))
        return Fail(out, error, std::string("cannot read ").append(words[1]));
    BuildMesh mesh;
    if (!ReadMeshDescription(text, mesh, error))
        return kMeshToolFailed;
    Renderer_Z optimiser;
    const PrimitiveBlockResult r = BuildPrimitiveBlock(mesh, 42, &optimiser);
    // The result is kept so that the block is freed on both the success and the failure path.
    const bool drawn = DrawFormat42BlockToTga(r, kImageSize, words[2], error);
    std::free(r.block);
    if (!drawn)
        return kMeshToolFailed;
    out = "wrote " + words[2] + "\n";
    return kMeshToolOk;
}

// Starts from a box and subdivides it steps times, with the seed, 0 if left out, varying the table
// given to BuildRockBox.
int Rock(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    uint32_t steps = 0;
    uint32_t seed = 0;
    if (words.size() < 2 || words.size() > 3 || !ReadNumber(words[1], kMaxSubdivisions, steps)
        || (words.size() == 3 && !ReadNumber(words[2], 0xFFFFFFFFu, seed)))
        return Fail(out, error, "rock SUBDIVISIONS(0-3) [SEED]");
    uint8_t table[256];
    // The seed shifts all entries by the same amount modulo 256: seed 1 gives 29, 196, 107 and so
    // on. Seeds that differ by 256 therefore give the same table.
    for (uint32_t i = 0; i < 256; ++i)   // 167 is odd: a permutation of the bytes
        table[i] = static_cast<uint8_t>(i * 167u + seed * 29u);
    const float colour[4] = {0.55f, 0.5f, 0.45f, 1.0f};
    BuildMesh stages[2];
    BuildRockBox(stages[0], {1.0f, 0.0f, 0.0f}, {0.0f, 0.7f, 0.0f}, {0.0f, 0.0f, 0.8f}, {}, table, colour, 63);
    // The two meshes take turns as source and target. The target is emptied first because from the
    // second step on it holds an older stage. With 3 steps the path is 0 to 1, 1 to 0, 0 to 1, so
    // the final mesh is stages[steps % 2], which is also right for 0 steps.
    for (uint32_t i = 0; i < steps; ++i) {
        BuildMesh& to = stages[(i + 1) % 2];
        to.vertices.Clear(false);
        to.triangles.Clear(false);
        SubdivideMesh(to, stages[i % 2]);
    }
    BuildMesh result;
    // CopyBuildMesh takes the source first, while SubdivideMesh above takes the target first.
    CopyBuildMesh(stages[steps % 2], result);
    out = WriteMeshDescription(result);
    return kMeshToolOk;
}

} // namespace

const char* MeshToolUsage()
{
    return "usage: meshtool pack FILE FORMAT [optimise] | stride FORMAT | rock SUBDIVISIONS [SEED] | draw FILE OUT.tga\n"
           "       meshtool --help | -h\n";
}

// The words start with the command, without the program's name.
int RunMeshTool(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    out.clear();
    error.clear();
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        out = MeshToolUsage();
        return kMeshToolOk;
    }
    // A new command has to be added to this list as well as dispatched below; "stride" has no test
    // of its own and is what remains at the end.
    if (words.empty()
        || (words[0] != "pack" && words[0] != "stride" && words[0] != "rock" && words[0] != "draw")) {
        // Fail replaces error, so the usage can only be appended after it.
        Fail(out, error, "missing or unknown command");
        error += MeshToolUsage();
        return kMeshToolFailed;
    }
    if (words[0] == "pack")
        return Pack(words, out, error);
    if (words[0] == "rock")
        return Rock(words, out, error);
    if (words[0] == "draw")
        return Draw(words, out, error);
    uint32_t format = 0;
    if (words.size() != 2 || !ReadNumber(words[1], 0xFFFF, format))
        return Fail(out, error, "stride FORMAT");
    out = std::to_string(VertexFormatSize(format)) + "\n";
    return kMeshToolOk;
}
