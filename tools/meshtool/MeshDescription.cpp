/*
 * Converts a build mesh to and from line-based text. Reading splits each line into words, parses
 * it as a vertex or a triangle, links vertices into the mesh at once and holds triangles back
 * until the whole text has proved good. Writing walks both lists from the head and gives vertices
 * consecutive numbers, so the result can refer to them by line order. Slot 0 ends a list, which is
 * why vertex numbers start at 1.
 */
#include "tools/meshtool/MeshDescription.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Accepts a word only if strtof uses it up and the value is finite, so "1.5x", "inf" and "nan"
// fail. errno is cleared first because strtof sets it on a range error but doesn't reset it on
// success.
bool ReadFloat(const std::string& word, float& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(word.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Reads one to most values separated by commas. A shorter list leaves the remaining elements as
// they were: "n=0,1" sets two components and keeps the other two at the zero the vertex started
// with. On failure, earlier elements may already be written.
bool ReadFloats(const std::string& list, float* out, size_t most)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(list);
    while (std::getline(in, part, ','))
        parts.push_back(part);
    if (parts.empty() || parts.size() > most)
        return false;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!ReadFloat(parts[i], out[i]))
            return false;
    return true;
}

// Base 0 lets the prefix choose the radix: "0x10" is 16, "10" is 10 and "010" is 8. A leading
// minus is refused because strtoul would wrap it to a large positive number. The explicit upper
// limit matters where unsigned long has 64 bits.
bool ReadWord32(const std::string& word, uint32_t& out)
{
    if (word.empty() || word[0] == '-')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(word.c_str(), &end, 0);
    if (*end != '\0' || errno == ERANGE || value > 0xFFFFFFFFul)
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

// Splits the word at its first "=" and stores the value in the field the key names. An unknown key
// fails the whole line; a repeated key overwrites the values it gives again.
bool ReadField(const std::string& word, FullVertex& v)
{
    const size_t eq = word.find('=');
    if (eq == std::string::npos)
        return false;
    const std::string key = word.substr(0, eq);
    const std::string value = word.substr(eq + 1);
    if (key == "n")
        return ReadFloats(value, v.normal, 4);
    if (key == "a1")
        return ReadFloats(value, v.axis1, 4);
    if (key == "a2")
        return ReadFloats(value, v.axis2, 4);
    if (key == "uv0")
        return ReadFloats(value, v.uv0, 2);
    if (key == "uv1")
        return ReadFloats(value, v.uv1, 2);
    if (key == "p")
        return ReadFloats(value, v.params, 16);
    if (key == "c")
        return ReadWord32(value, v.colour);
    if (key == "c2")
        return ReadWord32(value, v.colour2);
    return false;
}

bool ReadVertex(const std::vector<std::string>& words, FullVertex& v)
{
    if (words.size() < 4)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!ReadFloat(words[static_cast<size_t>(i) + 1], v.position[i]))
            return false;
    for (size_t i = 4; i < words.size(); ++i)
        if (!ReadField(words[i], v))
            return false;
    return true;
}

// Numbers must lie between 1 and the count of vertices read so far, so a triangle has to come
// after the vertices it uses. That count stays within kMaxDescribedVertices, so the cast to 16
// bits loses nothing.
bool ReadTriangle(const std::vector<std::string>& words, int vertexCount, uint16_t (&index)[3])
{
    if (words.size() != 4)
        return false;
    for (int i = 0; i < 3; ++i) {
        uint32_t value = 0;
        if (!ReadWord32(words[static_cast<size_t>(i) + 1], value) || value == 0
            || value > static_cast<uint32_t>(vertexCount))
            return false;
        index[i] = static_cast<uint16_t>(value);
    }
    return true;
}

// Drops everything from the first "#", then splits at white space, which also removes the carriage
// return of a CRLF line. A blank or comment line gives no words.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Nine significant digits are enough for a float to read back as the same value.
std::string Floats(const float* values, int count)
{
    std::string out;
    char buffer[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof(buffer), "%s%.9g", i ? "," : "", static_cast<double>(values[i]));
        out += buffer;
    }
    return out;
}

bool ReadLines(const std::string& text, BuildMesh& mesh, std::vector<BuildTriangle>& triangles, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    int vertexCount = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        bool ok = false;
        // Once the limit is reached, a further "v" line leaves ok false and is reported like a
        // malformed one.
        if (words[0] == "v" && vertexCount < kMaxDescribedVertices) {
            FullVertex v{};
            ok = ReadVertex(words, v);
            if (ok) {
                const uint16_t slot = mesh.vertices.TakeUnlinked();
                mesh.vertices.LinkBack(slot);
                // The slot is already linked, and the assignment below replaces the whole vertex.
                // Its links are copied into v first; without that the zeros in v would cut the
                // list.
                v.poolNext = mesh.vertices[slot].poolNext;
                v.poolPrev = mesh.vertices[slot].poolPrev;
                mesh.vertices[slot] = v;
                ++vertexCount;
            }
        } else if (words[0] == "t") {
            BuildTriangle t{};
            ok = ReadTriangle(words, vertexCount, t.index);
            if (ok)
                triangles.push_back(t);
        }
        if (!ok) {
            error = ">? mesh line " + std::to_string(lineNumber) + " is not a vertex or triangle: " + line + "\n";
            return false;
        }
    }
    return true;
}

} // namespace

bool ReadMeshDescription(const std::string& text, BuildMesh& mesh, std::string& error)
{
    std::vector<BuildTriangle> triangles;
    if (!ReadLines(text, mesh, triangles, error)) {
        mesh.vertices.Clear(true);
        mesh.triangles.Clear(true);
        return false;
    }
    // Each triangle's numbers serve directly as vertex slots, since an empty mesh hands out slots
    // 1, 2, 3 in line order. Only the indices are copied, which leaves the links in the slot
    // intact.
    for (const BuildTriangle& t : triangles) {
        const uint16_t slot = mesh.triangles.TakeUnlinked();
        mesh.triangles.LinkBack(slot);
        std::memcpy(mesh.triangles[slot].index, t.index, sizeof(t.index));
    }
    return true;
}

std::string WriteMeshDescription(const BuildMesh& mesh)
{
    std::string out;
    // Maps a slot to its written number. If the list runs through slot 5 and then slot 2, they
    // become 1 and 2, and a triangle with indices 2, 5 starts "t 2 1".
    std::vector<uint32_t> number(static_cast<size_t>(mesh.vertices.GetNextIndex()) + 1, 0);
    uint32_t next = 0;
    char buffer[64];
    for (uint16_t v = mesh.vertices.GetHead(); v != 0; v = mesh.vertices.Next(v)) {
        const FullVertex& f = mesh.vertices[v];
        number[v] = ++next;
        out += "v " + Floats(f.position, 1) + " " + Floats(f.position + 1, 1) + " " + Floats(f.position + 2, 1);
        out += " n=" + Floats(f.normal, 4) + " a1=" + Floats(f.axis1, 4) + " a2=" + Floats(f.axis2, 4);
        out += " uv0=" + Floats(f.uv0, 2) + " uv1=" + Floats(f.uv1, 2) + " p=" + Floats(f.params, 16);
        std::snprintf(buffer, sizeof(buffer), " c=0x%08X c2=0x%08X\n", f.colour, f.colour2);
        out += buffer;
    }
    // Triangles come after all vertices, as both the number table and ReadTriangle need.
    for (uint16_t t = mesh.triangles.GetHead(); t != 0; t = mesh.triangles.Next(t)) {
        const uint16_t* i = mesh.triangles[t].index;
        std::snprintf(buffer, sizeof(buffer), "t %u %u %u\n", number[i[0]], number[i[1]], number[i[2]]);
        out += buffer;
    }
    return out;
}
