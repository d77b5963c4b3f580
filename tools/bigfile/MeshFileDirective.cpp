/*
 * Turns two line-based text formats into binary mesh data: a whole mesh (key part and payload) and
 * a separate mesh-data payload. ReadLines splits a file into words and hands each line to a
 * parser; for a mesh, ParseLine gathers everything in one MeshText, which CrossChecks then tests
 * and BuildCollisionTree may complete. Writing starts after these steps have succeeded, so a wrong
 * text leaves the output vectors untouched. WriteKey and WritePayload then emit the fields in a
 * fixed order, with counts ahead of the lists, so the order of the write calls is the format.
 */
#include "tools/bigfile/MeshFileDirective.h"

#include "engine/geometry/CollisionTree.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/VertexFormat.h"
#include "tools/bigfile/BigFileManifest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

namespace {

// Must equal what WriteGeometry emits per plain vertex: position 12, colour 4, packed normal 4 and
// two texture pairs of 8 bytes each make 36.
constexpr uint32_t kPlainStride = 36;
constexpr uint32_t kMorphStride = 12;
/// The one-bone skin layout: the plain one's position, colour, normal and first texture pair, then
/// the bone's palette row as a float index (row / 255) and its weight.
constexpr uint32_t kOneBoneStride = 48;
/// The shadow-volume layout: the position and the normal as three floats each.
constexpr uint32_t kVolumeStride = 24;
constexpr uint16_t kVolumeFormat = 1;
constexpr uint32_t kBufferFlags = 0x22;
constexpr uint32_t kDefaultObjectFlags = 0x00DFFC30;
constexpr uint16_t kMeshType = 6;
constexpr uint16_t kTriangleList = 4;
// Steps per unit of a packed collision point. A signed 16-bit coordinate therefore reaches just
// under 32 units from the mesh's origin, and 1.5 is stored as 1536.
constexpr float kPackedUnit = 1024.0f;

// The defaults stand for whatever a "v" line leaves out: a normal pointing up, texture coordinates
// 0 0 and no bone.
struct TextVertex {
    float p[3];
    float n[3] = {0.0f, 1.0f, 0.0f};
    float uv[2] = {0.0f, 0.0f};
    float bone = -1.0f;     ///< the batch's bone slot of a skinned vertex, -1 for none
};

// One draw of the mesh. The indices are already counted from 0, while advert counts from 1 and
// keeps 0 for no advertising surface.
struct TextPrimitive {
    int32_t material = -1;
    uint16_t format = 0;
    uint32_t advert = 0;
    std::vector<uint16_t> indices;
};

struct TextGroup {
    NameKey_Z key = 0;
    uint32_t value = 0;
    std::vector<uint16_t> indices;
};

struct TextMorph {
    std::string name;
    uint32_t value = 0;
};

/// Every field of a mesh as the text gives it.
struct MeshText {
    // Vertices are shared by all primitives, and the position in this list is the index that the
    // triangles store.
    std::vector<TextVertex> vertices;
    std::vector<TextPrimitive> primitives;
    std::vector<NameKey_Z> materials;
    // Holds the keys of the "reference" lines and also those of the "material" lines, in the order
    // of the text.
    std::vector<NameKey_Z> references;
    float fadeOut = 0.0f, fadeIn = 0.0f, maximum = 0.0f, volume = 1.5f;
    uint32_t flags = kDefaultObjectFlags;
    NameKey_Z data = 0;
    // Flat list, three floats a vertex. Having any entry is what makes WriteGeometry add a second
    // vertex buffer.
    std::vector<float> morphVertices;
    std::vector<TextMorph> morphs;
    std::vector<std::vector<float>> adverts;
    std::vector<TextGroup> groups;
    // The flat lists from here on hold whole elements end to end (three floats a point, four words
    // a pointdata entry), so an element count is the size divided by the element's width.
    std::vector<float> points;
    std::vector<uint32_t> pointData, pairs, morphWords, morphHalves;
    std::vector<float> triples;
    std::vector<std::vector<uint32_t>> groupLists;
    // Each list with a Tail partner runs parallel to it: entry i of spheres and entry i of
    // spheresTail describe the same sphere, so both must grow and be reordered together.
    std::vector<std::vector<float>> morphNodes, spheres, boxes, nodes;
    std::vector<std::vector<uint32_t>> spheresTail, boxesTail, nodesTail;
    std::vector<uint32_t> nodesChild;   ///< the child word of each node: 0 for the text's leaves
    std::vector<int16_t> packed;
    // Four values a triangle: three packed point indices, then the material.
    std::vector<uint16_t> collisionTriangles;
    // Four words an edge: two packed point indices, a word written in full and a word of which the
    // low byte is written.
    std::vector<uint32_t> edges;
};

// The whole word must be one number: "1.5x" and an empty word fail, as do infinities, NaN and
// magnitudes from 1.0e7 up. The output is overwritten even when the result is false.
bool ToFloat(const std::string& word, float& out)
{
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    out = static_cast<float>(value);
    return end != word.c_str() && *end == '\0' && std::isfinite(value) && std::fabs(value) < 1.0e7;
}

// Base 0 gives C notation, so 0x10 is 16 and 010 is 8. Negative numbers down to -0x80000000 are
// taken as their 32-bit pattern, so -1 becomes 0xFFFFFFFF.
bool ToWord(const std::string& word, uint32_t& out)
{
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 0);
    out = static_cast<uint32_t>(value);
    return end != word.c_str() && *end == '\0' && value >= -0x80000000LL && value <= 0xFFFFFFFFLL;
}

/// Reads count numbers from words[at] on; false when any is missing or wrong.
template <class T, class Convert>
bool Numbers(const std::vector<std::string>& w, size_t at, size_t count, std::vector<T>& out, Convert convert)
{
    // Tested first because the loop indexes the words without a further check.
    if (w.size() < at + count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        T value{};
        if (!convert(w[at + i], value))
            return false;
        // Numbers read before a bad one stay in the output, so a false result has to end the whole
        // parse, as it does in ReadLines.
        out.push_back(value);
    }
    return true;
}

bool Floats(const std::vector<std::string>& w, size_t at, size_t count, std::vector<float>& out)
{
    return Numbers(w, at, count, out, ToFloat);
}

bool Words(const std::vector<std::string>& w, size_t at, size_t count, std::vector<uint32_t>& out)
{
    return Numbers(w, at, count, out, ToWord);
}

// A negative word fails too: ToWord turns -1 into 0xFFFFFFFF, which is above the 16-bit limit.
bool Index16(const std::string& word, uint16_t& out)
{
    uint32_t value = 0;
    if (!ToWord(word, value) || value > 0xFFFF)
        return false;
    out = static_cast<uint16_t>(value);
    return true;
}

// Reads a word such as "uv=0.5,1": the prefix, then count numbers parted by commas. A different
// prefix and a malformed number both give false, which lets ParseVertex try one prefix after
// another and refuse the word when none fits.
bool Pair(const std::string& word, const char* prefix, size_t count, float* out)
{
    if (word.rfind(prefix, 0) != 0)
        return false;
    std::stringstream parts(word.substr(std::char_traits<char>::length(prefix)));
    std::string part;
    for (size_t i = 0; i < count; ++i)
        if (!std::getline(parts, part, ',') || !ToFloat(part, out[i]))
            return false;
    // A further part means too many numbers, so "uv=0.5,1,2" is refused.
    return !std::getline(parts, part, ',');
}

// Takes "v X Y Z" followed by optional n=, uv= and bone= words in any order.
bool ParseVertex(const std::vector<std::string>& w, MeshText& m)
{
    TextVertex v;
    std::vector<float> p;
    if (!Floats(w, 1, 3, p))
        return false;
    std::copy(p.begin(), p.end(), v.p);
    for (size_t i = 4; i < w.size(); ++i)
        if (!Pair(w[i], "n=", 3, v.n) && !Pair(w[i], "uv=", 2, v.uv) && !Pair(w[i], "bone=", 1, &v.bone))
            return false;
    // -1 is the mark for no bone and passes; otherwise the slot must be a whole number from 0 to
    // 20.
    if (v.bone != -1.0f && (v.bone < 0.0f || v.bone > 20.0f || v.bone != std::floor(v.bone)))
        return false;
    m.vertices.push_back(v);
    // At most 65535 vertices, so that each index, 65534 at the highest, fits the 16-bit index
    // buffer.
    return m.vertices.size() <= 0xFFFF;
}

// Takes "primitive MATERIAL [format N] [advert N]" and opens a new draw, to which the following
// "t" lines add their triangles.
bool ParsePrimitive(const std::vector<std::string>& w, MeshText& m)
{
    TextPrimitive p;
    uint32_t material = 0;
    if (w.size() < 2 || !ToWord(w[1], material))
        return false;
    // The signed cast restores a negative number from its 32-bit pattern, so a typed -1 is -1
    // again here and goes out as 0xFFFF in the draw record.
    p.material = static_cast<int32_t>(material);
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        uint32_t value = 0;
        if (!ToWord(w[i + 1], value) || value > 0xFFFF)
            return false;
        if (w[i] == "format")
            p.format = static_cast<uint16_t>(value);
        else if (w[i] == "advert")
            p.advert = value;
        else
            return false;
    }
    m.primitives.push_back(p);
    // The line word, the material and the option pairs make an even count. An odd one means an
    // option without its value, which the loop above stops short of.
    return w.size() % 2 == 0;
}

// Corners count from 1 in the text and from 0 in memory. They are tested against the vertices read
// so far, so a triangle must come after the vertices it names.
bool ParseTriangle(const std::vector<std::string>& w, MeshText& m)
{
    // Triangles ahead of any "primitive" line go into a draw with material 0 and format 0. A
    // "primitive" line that follows opens a second draw and does not change this one.
    if (m.primitives.empty())
        m.primitives.push_back(TextPrimitive{0, 0, 0, {}});
    std::vector<uint32_t> corners;
    if (w.size() != 4 || !Words(w, 1, 3, corners))
        return false;
    for (const uint32_t c : corners) {
        if (c < 1 || c > m.vertices.size())
            return false;
        m.primitives.back().indices.push_back(static_cast<uint16_t>(c - 1));
    }
    return true;
}

// Takes "group NAME VALUE INDEX...". The indices are kept as typed, without the shift from 1 that
// "t" lines get, and a group may have none.
bool ParseGroup(const std::vector<std::string>& w, MeshText& m)
{
    TextGroup g;
    uint32_t value = 0;
    if (w.size() < 3 || !ToWord(w[2], value))
        return false;
    g.key = ComputeNameKey(0, w[1]);
    g.value = value;
    for (size_t i = 3; i < w.size(); ++i) {
        uint16_t index = 0;
        if (!Index16(w[i], index))
            return false;
        g.indices.push_back(index);
    }
    m.groups.push_back(g);
    return true;
}

/// One line; false when it is not understood.
bool ParseLine(const std::vector<std::string>& w, MeshText& m)
{
    // There is at least this one word, because ReadLines skips lines that are empty once comments
    // are cut. Some branches below store values before their last test; that relies on a false
    // result ending the read and dropping the MeshText.
    const std::string& k = w[0];
    const auto single = [&](float& out) { return w.size() == 2 && ToFloat(w[1], out); };
    // With namedId, the last word (the element's id) is a number or a name, taken as its name key:
    // the named points and boxes that rigs and movers look up.
    const auto row = [&](size_t floats, size_t words, std::vector<std::vector<float>>& f,
                         std::vector<std::vector<uint32_t>>* tail, bool namedId = false) {
        // Reading into locals first means that the floats and their tail are added together or not
        // at all, which keeps the parallel lists aligned.
        std::vector<float> values;
        std::vector<uint32_t> more;
        // The id is left out of the plain numbers here and read separately below, so namedId needs
        // words to be at least 1.
        const size_t numbered = namedId ? words - 1 : words;
        if (w.size() != 1 + floats + words || !Floats(w, 1, floats, values) || !Words(w, 1 + floats, numbered, more))
            return false;
        if (namedId) {
            uint32_t id = 0;
            const std::string& last = w.back();
            // A number is tried before a name. A word that is no number must start with a letter,
            // so "arm_1" becomes a name key while "12ab" is refused as a mistyped number.
            if (!ToWord(last, id)) {
                if (std::isalpha(static_cast<unsigned char>(last[0])) == 0)
                    return false;
                id = ComputeNameKey(0, last);
            }
            more.push_back(id);
        }
        f.push_back(values);
        if (tail)
            tail->push_back(more);
        return true;
    };
    if (k == "v")
        return ParseVertex(w, m);
    if (k == "t")
        return ParseTriangle(w, m);
    if (k == "primitive")
        return ParsePrimitive(w, m);
    if (k == "material" || k == "reference") {
        if (w.size() != 2)
            return false;
        (k == "material" ? m.materials : m.references).push_back(ComputeNameKey(0, w[1]));
        // A material is also a reference of the object, so the text need not repeat it in a
        // "reference" line.
        if (k == "material")
            m.references.push_back(ComputeNameKey(0, w[1]));
        return true;
    }
    if (k == "fade-out")
        return single(m.fadeOut);
    if (k == "fade-in")
        return single(m.fadeIn);
    if (k == "maximum")
        return single(m.maximum);
    if (k == "volume")
        return single(m.volume);
    if (k == "flags")
        return w.size() == 2 && ToWord(w[1], m.flags);
    if (k == "data") {
        if (w.size() != 2)
            return false;
        m.data = ComputeNameKey(0, w[1]);
        return true;
    }
    if (k == "morph-vertex")
        return w.size() == 4 && Floats(w, 1, 3, m.morphVertices);
    // Takes "morph NAME" or "morph NAME value N"; the name may have at most 255 characters.
    if (k == "morph") {
        uint32_t value = 0;
        if (w.size() != 2 && (w.size() != 4 || w[2] != "value" || !ToWord(w[3], value)))
            return false;
        m.morphs.push_back({w[1], value});
        return w[1].size() < 256;
    }
    if (k == "advert")
        return row(15, 0, m.adverts, nullptr);
    if (k == "group")
        return ParseGroup(w, m);
    if (k == "point")
        return w.size() == 4 && Floats(w, 1, 3, m.points);
    if (k == "pointdata")
        return w.size() == 5 && Words(w, 1, 4, m.pointData);
    if (k == "pair")
        return w.size() == 3 && Words(w, 1, 2, m.pairs);
    if (k == "triple")
        return w.size() == 4 && Floats(w, 1, 3, m.triples);
    // The words come in pairs, so with the line word itself the count must be odd. A bare
    // "grouplist" is valid and adds an empty list.
    if (k == "grouplist") {
        std::vector<uint32_t> list;
        if (w.size() % 2 == 0 || !Words(w, 1, w.size() - 1, list))
            return false;
        m.groupLists.push_back(list);
        return true;
    }
    if (k == "morph-node")
        return row(6, 0, m.morphNodes, nullptr);
    if (k == "morph-word")
        return w.size() == 2 && Words(w, 1, 1, m.morphWords);
    // Reading the last element relies on Words having just succeeded, so this order of tests must
    // stay.
    if (k == "morph-half")
        return w.size() == 2 && Words(w, 1, 1, m.morphHalves) && m.morphHalves.back() <= 0xFFFF;
    if (k == "sphere")
        return row(4, 2, m.spheres, &m.spheresTail, true);
    // The half sizes come first and the centre second, the reverse of the order in a "lod" line's
    // box.
    if (k == "box")
        return row(6, 2, m.boxes, &m.boxesTail, true);
    // Lowest corner, highest corner, then two words that must each fit 16 bits, because they are
    // packed into one word on writing. CrossChecks tests them.
    if (k == "node")
        return row(6, 2, m.nodes, &m.nodesTail);
    if (k == "packed") {
        std::vector<float> p;
        if (w.size() != 4 || !Floats(w, 1, 3, p))
            return false;
        for (const float f : p) {
            // The limit is tested before rounding, so that the value fits the signed 16-bit store:
            // 31.9 becomes 32666, while 32 would need 32768 and is refused.
            if (std::fabs(f) * kPackedUnit > 32767.0f)
                return false;
            m.packed.push_back(static_cast<int16_t>(std::lround(f * kPackedUnit)));
        }
        return true;
    }
    // Takes three packed point indices, counted from 0, and a material. Points may follow later in
    // the text, because CrossChecks compares the indices with the points after the whole file is
    // read.
    if (k == "ctri") {
        for (size_t i = 1; i < w.size(); ++i) {
            uint16_t value = 0;
            if (!Index16(w[i], value))
                return false;
            m.collisionTriangles.push_back(value);
        }
        return w.size() == 5;
    }
    // The two point indices of this edge are the first two of the four words just added. They are
    // written as 16-bit values, hence the limit.
    if (k == "edge")
        return w.size() == 5 && Words(w, 1, 4, m.edges) && m.edges[m.edges.size() - 4] <= 0xFFFF &&
               m.edges[m.edges.size() - 3] <= 0xFFFF;
    return false;
}

/// The references of the collision tables must name what the text gives.
bool CrossChecks(const MeshText& m, std::string& what)
{
    // The checks run over the finished text, so tables may appear in any order in the file. Each
    // failure overwrites the message, and the result is whether what is still empty: the caller
    // must pass it in empty.
    const size_t packedCount = m.packed.size() / 3;
    for (size_t i = 0; i < m.collisionTriangles.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (m.collisionTriangles[i + c] >= packedCount)
                what = "a collision triangle names a packed point the text does not give";
    for (size_t i = 0; i < m.edges.size(); i += 4)
        if (m.edges[i] >= packedCount || m.edges[i + 1] >= packedCount)
            what = "an edge names a packed point the text does not give";
    // The two words of a node together may not exceed the number of triangles: with 10 triangles,
    // 8 and 2 pass and 8 and 3 fail. The sum is taken in 64 bits so that large words cannot wrap
    // round to a small one.
    for (size_t i = 0; i < m.nodes.size(); ++i)
        if (uint64_t{m.nodesTail[i][0]} + m.nodesTail[i][1] > m.collisionTriangles.size() / 4 ||
            m.nodesTail[i][0] > 0xFFFF || m.nodesTail[i][1] > 0xFFFF)
            what = "a tree node names triangles the text does not give";
    // Advertising surfaces count from 1 here, so a number equal to the list's size is still valid
    // and 0 passes as none.
    for (const TextPrimitive& p : m.primitives)
        if (p.advert > m.adverts.size())
            what = "a primitive names an advertising surface the text does not give";
    if (!m.morphs.empty() && m.morphVertices.empty())
        what = "a morph target without morph-vertex lines";
    return what.empty();
}

void WriteFloats(ByteWriter& out, const float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out.WriteF32(values[i]);
}

// Writes the element count, then each scalar through write. The list must hold whole elements: six
// floats at three an element give the count 2 followed by all six. Callers name T themselves,
// since it cannot be deduced from a lambda passed as a std::function.
template <class T>
void WriteList(ByteWriter& out, const std::vector<T>& values, size_t perElement,
               const std::function<void(ByteWriter&, const T&)>& write)
{
    out.WriteU32(static_cast<uint32_t>(values.size() / perElement));
    for (const T& value : values)
        write(out, value);
}

// Writes a 32-byte tree node: lowest corner, child word, highest corner, second word. Collision
// nodes and morph nodes share this form.
void WriteLeaf(ByteWriter& out, const std::vector<float>& box, uint32_t secondWord, uint32_t childWord = 0)
{
    WriteFloats(out, box.data(), 3);
    out.WriteU32(childWord);
    WriteFloats(out, box.data() + 3, 3);
    out.WriteU32(secondWord);
}

/// The box of the vertices, of the packed points (the collision triangles' and edges') and of
/// the collision spheres and boxes, so that the bounding sphere that every query tests first
/// holds the collision shapes too.
void Bounds(const MeshText& m, float (&low)[3], float (&high)[3])
{
    // Kept as flat triples; every source below must add three floats a point, or the axes would
    // shift for all that follow.
    std::vector<float> corners;   // x, y, z of every point the box must hold
    for (const TextVertex& v : m.vertices)
        corners.insert(corners.end(), v.p, v.p + 3);
    for (const int16_t p : m.packed)
        corners.push_back(static_cast<float>(p) / kPackedUnit);
    // Adds the two opposite corners of the box that reaches the given distance from the centre
    // along each axis; these two are enough to fix its extent.
    const auto around = [&corners](const float* centre, const float (&reach)[3]) {
        for (const float sign : {-1.0f, 1.0f})
            for (int i = 0; i < 3; ++i)
                corners.push_back(centre[i] + sign * reach[i]);
    };
    for (const std::vector<float>& s : m.spheres)
        around(s.data(), {s[3], s[3], s[3]});
    for (const std::vector<float>& b : m.boxes)
        around(b.data() + 3, {std::fabs(b[0]), std::fabs(b[1]), std::fabs(b[2])});
    // Starts from the first point and not from zero, so that a mesh lying away from the origin
    // does not get bounds stretched to it. With no points at all both corners are 0.
    for (int i = 0; i < 3; ++i) {
        low[i] = corners.empty() ? 0.0f : corners[static_cast<size_t>(i)];
        high[i] = low[i];
    }
    for (size_t at = 0; at + 2 < corners.size(); at += 3)
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], corners[at + static_cast<size_t>(i)]);
            high[i] = std::max(high[i], corners[at + static_cast<size_t>(i)]);
        }
}

void WriteKey(ByteWriter& out, const std::string& objectName, const MeshText& m)
{
    float low[3];
    float high[3];
    Bounds(m, low, high);
    float centre[3];
    float half[3];
    for (int i = 0; i < 3; ++i) {
        centre[i] = (low[i] + high[i]) * 0.5f;
        half[i] = (high[i] - low[i]) * 0.5f;
    }
    out.WriteU32(ComputeNameKey(0, objectName));
    out.WriteU32(m.data);
    WriteFloats(out, centre, 3);
    // The sphere goes round the whole box, so its radius is the half diagonal. Corners 0 0 0 and 2
    // 4 4 give the centre 1 2 2, the half sizes 1 2 2 and the radius 3.
    out.WriteF32(std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]));
    // The bounding box's frame: unit axes, since the box is axis-aligned, with the centre as the
    // fourth value of each row.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            out.WriteF32(row == column ? 1.0f : 0.0f);
        out.WriteF32(centre[row]);
    }
    WriteFloats(out, half, 3);
    out.WriteF32(1.0f);
    out.WriteF32(m.fadeOut);
    out.WriteU32(m.flags);
    out.WriteU16(kMeshType);
    WriteList<NameKey_Z>(out, m.references, 1, [](ByteWriter& o, const NameKey_Z& k) { o.WriteU32(k); });
    out.WriteF32(m.fadeIn);
    out.WriteF32(m.volume);
    out.WriteF32(m.maximum);
    out.WriteU32(static_cast<uint32_t>(m.spheres.size()));
    for (size_t i = 0; i < m.spheres.size(); ++i) {
        WriteFloats(out, m.spheres[i].data(), 4);
        out.WriteU32(m.spheresTail[i][0]);
        out.WriteU32(m.spheresTail[i][1]);
    }
    out.WriteU32(static_cast<uint32_t>(m.boxes.size()));
    for (size_t i = 0; i < m.boxes.size(); ++i) {
        // Three rows with the half sizes on the diagonal, then the centre as the fourth row, then
        // the mask and the id. This is the same record as WriteMeshDirectiveBox writes.
        const std::vector<float>& b = m.boxes[i];
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                out.WriteF32(row == column ? b[row] : 0.0f);
            out.WriteF32(0.0f);
        }
        WriteFloats(out, b.data() + 3, 3);
        out.WriteF32(1.0f);
        out.WriteU32(m.boxesTail[i][0]);
        out.WriteU32(m.boxesTail[i][1]);
    }
}

/// A shadow volume when any primitive is drawn with the volume format, else skinned when any
/// vertex names a bone.
uint32_t StrideOf(const MeshText& m)
{
    // All primitives share one vertex buffer, so a single one with the volume format switches
    // every vertex to that layout, and colour, texture coordinates and bones are then not written.
    for (const TextPrimitive& p : m.primitives)
        if (p.format == kVolumeFormat)
            return kVolumeStride;
    for (const TextVertex& v : m.vertices)
        if (v.bone >= 0.0f)
            return kOneBoneStride;
    return kPlainStride;
}

void WriteGeometry(ByteWriter& out, const MeshText& m)
{
    const bool morphs = !m.morphVertices.empty();
    // The number of vertex buffers. The morph vertices, when present, are the second, which is the
    // buffer that WritePayload's morph records name by index 1.
    out.WriteU32(morphs ? 2 : 1);
    out.WriteU32(static_cast<uint32_t>(m.vertices.size()));
    const uint32_t stride = StrideOf(m);
    out.WriteU32(stride);
    out.WriteU32(kBufferFlags);
    for (const TextVertex& v : m.vertices) {
        WriteFloats(out, v.p, 3);
        if (stride == kVolumeStride) {
            WriteFloats(out, v.n, 3);
            continue;
        }
        out.WriteU32(0xFFFFFFFFu);
        out.WriteU32(PackUnitVector(v.n, 0.0f));
        WriteFloats(out, v.uv, 2);
        // The plain layout has two texture pairs and the text gives one, so it is written twice.
        if (stride == kPlainStride) {
            WriteFloats(out, v.uv, 2);
            continue;
        }
        // A palette entry is six rows; the shader reads three rows per index.
        const float row[4] = {std::max(v.bone, 0.0f) * 2.0f / 255.0f, 0.0f, 0.0f, 0.0f};
        // Slot 3 gives 6 / 255. In a skinned mesh a vertex without a bone is bound to slot 0, and
        // each vertex follows its one bone with the full weight 1.
        WriteFloats(out, row, 4);
        out.WriteF32(1.0f);
    }
    if (morphs) {
        out.WriteU32(static_cast<uint32_t>(m.morphVertices.size() / 3));
        out.WriteU32(kMorphStride);
        out.WriteU32(kBufferFlags);
        WriteFloats(out, m.morphVertices.data(), m.morphVertices.size());
    }
    uint32_t indexCount = 0;
    for (const TextPrimitive& p : m.primitives)
        indexCount += static_cast<uint32_t>(p.indices.size());
    // One index buffer holds the triangles of all primitives, one primitive after another in list
    // order. The draw records below depend on that same order.
    out.WriteU32(1);
    out.WriteU32(indexCount);
    out.WriteU32(kBufferFlags);
    for (const TextPrimitive& p : m.primitives)
        for (const uint16_t i : p.indices)
            out.WriteU16(i);
    out.WriteU32(static_cast<uint32_t>(m.adverts.size()));
    for (const std::vector<float>& a : m.adverts)
        WriteFloats(out, a.data(), a.size());
    out.WriteU32(static_cast<uint32_t>(m.primitives.size()));
    // Running start of each draw in the shared index buffer: draws of 2 and 3 triangles start at 0
    // and 6, out of 15 indices.
    uint32_t first = 0;
    for (const TextPrimitive& p : m.primitives) {
        // Vertex buffer 0, index buffer 0 and no packet reference, in the same draw record as
        // WriteMeshDirectiveGeometry writes.
        out.WriteU32(0);
        out.WriteU32(0);
        out.WriteU32(0);
        out.WriteU32(p.advert);
        out.WriteU16(kTriangleList);
        out.WriteU16(p.format);
        out.WriteU16(0);
        out.WriteU16(0);
        // Each draw declares the whole vertex range, from 0 up to the vertex count, whichever part
        // its triangles use.
        out.WriteU32(static_cast<uint32_t>(m.vertices.size()));
        out.WriteU32(first);
        out.WriteU32(static_cast<uint32_t>(p.indices.size() / 3));
        out.WriteU32(0);
        out.WriteU32(0);
        out.WriteU16(static_cast<uint16_t>(stride));
        out.WriteU16(static_cast<uint16_t>(p.material));
        out.WriteU32(0);
        first += static_cast<uint32_t>(p.indices.size());
    }
}

// Expects a MeshText that has passed CrossChecks: the edge loop indexes the packed points without
// testing. A list without entries still writes its count of 0, which keeps the later fields in
// their places.
void WritePayload(ByteWriter& out, const MeshText& m)
{
    const auto word = [](ByteWriter& o, const uint32_t& w) { o.WriteU32(w); };
    const auto f32 = [](ByteWriter& o, const float& f) { o.WriteF32(f); };
    WriteList<float>(out, m.points, 3, f32);
    WriteList<uint32_t>(out, m.pointData, 4, word);
    WriteList<uint32_t>(out, m.pairs, 2, word);
    WriteList<float>(out, m.triples, 3, f32);
    out.WriteU32(static_cast<uint32_t>(m.groups.size()));
    for (const TextGroup& g : m.groups) {
        out.WriteU32(static_cast<uint32_t>(g.indices.size()));
        for (const uint16_t i : g.indices)
            out.WriteU16(i);
        out.WriteU32(g.key);
        out.WriteU32(g.value);
    }
    // With flag 0x2 the group keys follow once more as a bare run without a count, one for each
    // group. The default flags do not have this bit.
    if ((m.flags & 0x2) != 0)
        for (const TextGroup& g : m.groups)
            out.WriteU32(g.key);
    out.WriteU32(static_cast<uint32_t>(m.groupLists.size()));
    for (const std::vector<uint32_t>& list : m.groupLists)
        WriteList<uint32_t>(out, list, 2, word);
    WriteList<NameKey_Z>(out, m.materials, 1, word);
    out.WriteU32(static_cast<uint32_t>(m.nodes.size()));
    // The first tail word fills the low half and the second the high half: 4 and 2 give
    // 0x00020004. The child words exist for a built tree; nodes given by the text take 0.
    for (size_t i = 0; i < m.nodes.size(); ++i)
        WriteLeaf(out, m.nodes[i], m.nodesTail[i][0] | m.nodesTail[i][1] << 16,
                  i < m.nodesChild.size() ? m.nodesChild[i] : 0);
    WriteList<uint16_t>(out, m.collisionTriangles, 4, [](ByteWriter& o, const uint16_t& v) { o.WriteU16(v); });
    out.WriteU32(static_cast<uint32_t>(m.edges.size() / 4));
    for (size_t i = 0; i < m.edges.size(); i += 4) {
        // Points into the flat packed list, three values a point, so point 5 starts at value 15.
        const int16_t* a = &m.packed[m.edges[i] * 3];
        const int16_t* b = &m.packed[m.edges[i + 1] * 3];
        float centre[3];
        float radius = 0.0f;
        for (int c = 0; c < 3; ++c) {
            centre[c] = (a[c] + b[c]) * 0.5f / kPackedUnit;
            radius += (a[c] - b[c]) * (a[c] - b[c]) / (kPackedUnit * kPackedUnit);
        }
        WriteFloats(out, centre, 3);
        out.WriteF32(std::sqrt(radius) * 0.5f);
        out.WriteU8(static_cast<uint8_t>(m.edges[i + 3]));
        out.WriteU8(0);
        out.WriteU16(0);
        out.WriteU32(m.edges[i + 2]);
        out.WriteU16(static_cast<uint16_t>(m.edges[i]));
        out.WriteU16(static_cast<uint16_t>(m.edges[i + 1]));
        out.WriteU32(0);
    }
    WriteGeometry(out, m);
    out.WriteU32(static_cast<uint32_t>(m.morphNodes.size()));
    for (const std::vector<float>& node : m.morphNodes)
        WriteLeaf(out, node, 0);
    WriteList<uint32_t>(out, m.morphWords, 1, word);
    WriteList<uint32_t>(out, m.morphHalves, 1, [](ByteWriter& o, const uint32_t& v) { o.WriteU16(static_cast<uint16_t>(v)); });
    out.WriteU32(static_cast<uint32_t>(m.morphs.size()));
    for (const TextMorph& morph : m.morphs) {
        // The length counts the closing zero byte, which is written too: "abc" takes 4 bytes.
        out.WriteU32(static_cast<uint32_t>(morph.name.size() + 1));
        out.WriteBytes(reinterpret_cast<const uint8_t*>(morph.name.c_str()), morph.name.size() + 1);
        out.WriteU32(morph.value);
        out.WriteU16(1);    // the morph vertex buffer, the mesh's second
        out.WriteU32(0);    // 16-bit words
        out.WriteU32(0);    // 8-byte records
    }
    // Comes last, although the collision triangles and edges written earlier refer to these points
    // by index.
    WriteList<int16_t>(out, m.packed, 3, [](ByteWriter& o, const int16_t& v) { o.WriteU16(static_cast<uint16_t>(v)); });
}

/// Reads the text file of words[1] (words[0] names the directive), line by line through parse.
bool ReadLines(const std::vector<std::string>& words, size_t at, const std::string& fileFolder,
               const std::function<bool(const std::vector<std::string>&)>& parse, std::string& what)
{
    // The file name must be the last word, at position at. The size is tested first, so that
    // words[at] exists when the name is checked.
    if (words.size() != at + 1 || !IsManifestFileName(words[at])) {
        what = words[0] + " takes one text file inside the manifest's folder";
        return false;
    }
    const std::string path = fileFolder.empty() ? words[at] : fileFolder + "/" + words[at];
    // Opened as binary, so line ends come through as stored; a carriage return before the line
    // feed counts as white space and falls away in the split.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        what = "cannot read " + path;
        return false;
    }
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number) {
        // Cuts a comment from '#' on. Without one, find returns npos and the whole line stays.
        line = line.substr(0, line.find('#'));
        std::istringstream split(line);
        const std::vector<std::string> lineWords((std::istream_iterator<std::string>(split)),
                                                 std::istream_iterator<std::string>());
        // Blank and comment lines are skipped but still counted, so the number in the message
        // matches the line in a text editor.
        if (!lineWords.empty() && !parse(lineWords)) {
            what = words[at] + " line " + std::to_string(number) + ": \"" + lineWords[0] + "\" line not understood";
            return false;
        }
    }
    return true;
}

/// A text with collision triangles and no "node" line gets a tree of our builder's: boxes split
/// at the median of the longest axis, a few triangles a leaf, children after their parent; the
/// triangles are written in the tree's order.
bool BuildCollisionTree(MeshText& m, std::string& what)
{
    // Nodes given in the text win, and a mesh without collision triangles needs no tree.
    if (!m.nodes.empty() || m.collisionTriangles.empty())
        return true;
    DynArray_Z<QuantizedPoint, 8> points;
    for (size_t i = 0; i + 2 < m.packed.size(); i += 3)
        points.Add(QuantizedPoint{m.packed[i], m.packed[i + 1], m.packed[i + 2]});
    DynArray_Z<CollisionTriangle, 8> triangles;
    for (size_t i = 0; i + 3 < m.collisionTriangles.size(); i += 4)
        triangles.Add(CollisionTriangle{{m.collisionTriangles[i], m.collisionTriangles[i + 1], m.collisionTriangles[i + 2]},
                                        m.collisionTriangles[i + 3]});
    CollisionNodes nodes;
    if (!CollisionTree_Build(points, triangles, nodes)) {
        what = "the collision triangles are too many for a tree";
        return false;
    }
    // The builder reorders the triangles so that its leaves can name runs of them. Copying that
    // order back is what makes the node words fit the list that is written. Edges are unaffected,
    // as they name points and not triangles.
    for (uint32_t i = 0; i < triangles.GetCount(); ++i)
        for (int k = 0; k < 4; ++k)
            m.collisionTriangles[i * 4 + k] = k < 3 ? triangles[i].points[k] : triangles[i].material;
    for (const CollisionNode& n : nodes) {
        m.nodes.push_back({n.min[0], n.min[1], n.min[2], n.max[0], n.max[1], n.max[2]});
        // Splits the packed word into the two halves that a "node" line would give; WritePayload
        // joins them again.
        m.nodesTail.push_back({n.secondWord & 0xFFFF, n.secondWord >> 16});
        m.nodesChild.push_back(n.childWord);
    }
    return true;
}

} // namespace

bool AppendMeshFileDirective(const std::vector<std::string>& words, const std::string& objectName,
                             const std::string& fileFolder, std::vector<uint8_t>& key, std::vector<uint8_t>& payload,
                             std::string& what)
{
    MeshText m;
    // The order matters: CrossChecks bounds the triangles' point indices before the tree is built
    // from them, and what stays empty until a step fails.
    if (!ReadLines(words, 2, fileFolder, [&m](const std::vector<std::string>& w) { return ParseLine(w, m); }, what) ||
        !CrossChecks(m, what) || !BuildCollisionTree(m, what))
        return false;
    ByteWriter keyOut(key);
    WriteKey(keyOut, objectName, m);
    ByteWriter payloadOut(payload);
    WritePayload(payloadOut, m);
    return true;
}

// Fills a payload from a text of "flags", "vertex", "second", "triangle" and "edge" lines, in
// which the file name is the directive's second word. The line kinds may be mixed freely, because
// each goes to its own list and the lists are written in a fixed order.
bool AppendMeshDataDirective(const std::vector<std::string>& words, const std::string& fileFolder,
                             std::vector<uint8_t>& payload, std::string& what)
{
    uint32_t flags = 0;
    std::vector<float> vertices;
    std::vector<float> second;
    std::vector<uint32_t> triangles;
    std::vector<uint32_t> edges;
    // Both vertex lists store four floats an entry. A line with three numbers gets 0 as the
    // fourth, so that the lists keep whole elements for WriteList.
    const auto vertex = [](const std::vector<std::string>& w, std::vector<float>& out) {
        if (w.size() != 4 && w.size() != 5)
            return false;
        const bool read = Floats(w, 1, w.size() - 1, out);
        if (w.size() == 4)
            out.push_back(0.0f);
        return read;
    };
    const auto parse = [&](const std::vector<std::string>& w) {
        if (w[0] == "flags")
            return w.size() == 2 && ToWord(w[1], flags);
        if (w[0] == "vertex")
            return vertex(w, vertices);
        if (w[0] == "second")
            return vertex(w, second);
        // Indices are kept as typed, without the shift from 1 that a mesh text's "t" lines get.
        if (w[0] == "triangle")
            return w.size() == 4 && Words(w, 1, 3, triangles);
        return w[0] == "edge" && w.size() == 5 && Words(w, 1, 4, edges);
    };
    if (!ReadLines(words, 1, fileFolder, parse, what))
        return false;
    ByteWriter out(payload);
    out.WriteU32(flags);
    const auto f32 = [](ByteWriter& o, const float& f) { o.WriteF32(f); };
    WriteList<float>(out, vertices, 4, f32);
    WriteList<float>(out, second, 4, f32);
    out.WriteU32(static_cast<uint32_t>(triangles.size() / 3));
    // Each triangle takes eight words, 32 bytes: its three indices and five zeros.
    for (size_t i = 0; i < triangles.size(); i += 3) {
        for (size_t c = 0; c < 3; ++c)
            out.WriteU32(triangles[i + c]);
        for (int word = 0; word < 5; ++word)     // the unread word, three values, the facing value
            out.WriteU32(0);
    }
    WriteList<uint32_t>(out, edges, 4, [](ByteWriter& o, const uint32_t& w) { o.WriteU32(w); });
    return true;
}
