#include "tools/bigfile/MeshDirective.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/VertexFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The plain mesh layout: position, vertex colour, packed normal, texture coordinates 0 and 1.
constexpr uint32_t kMeshDirectiveStride = 36;
constexpr uint16_t kMeshDirectiveLayout = 0;
constexpr uint16_t kMeshDirectiveTriangleList = 4;
// Managed pool, written once.
constexpr uint32_t kMeshDirectiveBufferFlags = 0x22;
constexpr uint32_t kMeshDirectiveObjectFlags = 0x00DFFC30;
constexpr uint16_t kMeshDirectiveObjectType = 6;
constexpr float kMeshDirectiveVolumeLength = 1.5f;
constexpr double kMeshDirectiveMaxSize = 100000.0;
constexpr double kMeshDirectiveMaxCells = 255.0;
// The mask of the collision box that "collide" adds: a static volume that the physics world
// gathers into its environment (its box include mask 0x3480) and that no body shape query (mask 2)
// takes for its own.
constexpr uint32_t kMeshDirectiveCollideMask = 0x80;
// "collide ground N" gives the box the ground bits N << 24 (1 to 3) in place of that mask: the
// ground props grow on it, and the physics world, which does not gather those bits, ignores it.
constexpr int kMeshDirectiveGroundShift = 24;
constexpr double kMeshDirectiveMaxGround = 3.0;
// How deep the collision slab under a grid reaches: the grid is flat, its box needs a thickness.
constexpr float kMeshDirectiveSlabDepth = 1.0f;

struct MeshDirectiveVertex {
    float position[3];
    float normal[3];
    float uv[2];
    /// The second texture coordinates; a tree's leaf cards carry their leaf size here.
    float uv1[2] = {-1.0f, -1.0f};
};

struct MeshDirectiveShape {
    std::vector<MeshDirectiveVertex> vertices;
    std::vector<uint16_t> indices;
    float low[3] = {};
    float high[3] = {};
    // The collision box, as half extents and centre; no box when collide is false.
    bool collide = false;
    uint32_t boxMask = kMeshDirectiveCollideMask;
    float boxHalf[3] = {};
    float boxCentre[3] = {};
};

bool MeshDirectiveNumber(const std::string& word, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && value >= low && value <= high;
}

// A quad of four vertices in order around it, as the triangles (0, 1, 2) and (2, 3, 0).
void AddMeshDirectiveQuad(MeshDirectiveShape& shape, const MeshDirectiveVertex (&corners)[4])
{
    const auto first = static_cast<uint16_t>(shape.vertices.size());
    shape.vertices.insert(shape.vertices.end(), std::begin(corners), std::end(corners));
    for (const int i : {0, 1, 2, 2, 3, 0})
        shape.indices.push_back(static_cast<uint16_t>(first + i));
}

MeshDirectiveShape MeshDirectiveBox(float sx, float sy, float sz, float u, float v)
{
    MeshDirectiveShape shape;
    const float x = sx * 0.5f;
    const float z = sz * 0.5f;
    // Each face: its normal, then its corners from the bottom left in the winding that the mesh
    // draw keeps as the front (counter-clockwise in a right-handed view from outside).
    struct Face {
        float n[3];
        float p[4][3];
    };
    const Face faces[] = {
        {{0, 0, 1}, {{-x, 0, z}, {x, 0, z}, {x, sy, z}, {-x, sy, z}}},
        {{0, 0, -1}, {{x, 0, -z}, {-x, 0, -z}, {-x, sy, -z}, {x, sy, -z}}},
        {{1, 0, 0}, {{x, 0, z}, {x, 0, -z}, {x, sy, -z}, {x, sy, z}}},
        {{-1, 0, 0}, {{-x, 0, -z}, {-x, 0, z}, {-x, sy, z}, {-x, sy, -z}}},
        {{0, 1, 0}, {{-x, sy, z}, {x, sy, z}, {x, sy, -z}, {-x, sy, -z}}},
        {{0, -1, 0}, {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}}},
    };
    const float uvs[4][2] = {{0, v}, {u, v}, {u, 0}, {0, 0}};
    for (const Face& face : faces) {
        MeshDirectiveVertex corners[4];
        for (int c = 0; c < 4; ++c)
            corners[c] = {{face.p[c][0], face.p[c][1], face.p[c][2]},
                          {face.n[0], face.n[1], face.n[2]},
                          {uvs[c][0], uvs[c][1]}};
        AddMeshDirectiveQuad(shape, corners);
    }
    shape.low[0] = -x;
    shape.low[2] = -z;
    shape.high[0] = x;
    shape.high[1] = sy;
    shape.high[2] = z;
    return shape;
}

MeshDirectiveShape MeshDirectiveGrid(float sx, float sz, uint32_t columns, uint32_t rows, float u, float v)
{
    MeshDirectiveShape shape;
    for (uint32_t row = 0; row <= rows; ++row)
        for (uint32_t column = 0; column <= columns; ++column) {
            const float fx = static_cast<float>(column) / static_cast<float>(columns);
            const float fz = static_cast<float>(row) / static_cast<float>(rows);
            shape.vertices.push_back({{(fx - 0.5f) * sx, 0.0f, (fz - 0.5f) * sz}, {0, 1, 0}, {fx * u, fz * v}});
        }
    // Each cell as the box's top face winds: the corners at the larger z first, from the smaller x.
    for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t column = 0; column < columns; ++column) {
            const auto at = [columns](uint32_t r, uint32_t c) { return static_cast<uint16_t>(r * (columns + 1) + c); };
            const uint16_t nearLeft = at(row + 1, column);
            const uint16_t nearRight = at(row + 1, column + 1);
            const uint16_t farRight = at(row, column + 1);
            const uint16_t farLeft = at(row, column);
            shape.indices.insert(shape.indices.end(), {nearLeft, nearRight, farRight, farRight, farLeft, nearLeft});
        }
    shape.low[0] = -sx * 0.5f;
    shape.low[2] = -sz * 0.5f;
    shape.high[0] = sx * 0.5f;
    shape.high[2] = sz * 0.5f;
    return shape;
}

// A tree: a prism trunk of SIDES faces (none for 0), radius R, up to 0.6 H, and CARDS leaf cards
// standing round the crown from 0.4 H to H, each 0.6 H wide, facing out; the card vertices carry
// the leaf size (LX, LY) as their second texture coordinates, the trunk's carry 0. The trunk takes
// the texture's left half, the cards its right half.
MeshDirectiveShape MeshDirectiveTree(float h, float r, uint32_t sides, uint32_t cards, float leafX, float leafY)
{
    constexpr float kTurn = 6.2831853f;
    MeshDirectiveShape shape;
    const float top = 0.6f * h;
    for (uint32_t k = 0; k < sides; ++k) {
        const float a0 = kTurn * static_cast<float>(k) / static_cast<float>(sides);
        const float a1 = kTurn * static_cast<float>(k + 1) / static_cast<float>(sides);
        const float am = 0.5f * (a0 + a1);
        const float n[3] = {std::cos(am), 0.0f, std::sin(am)};
        const float x0 = r * std::cos(a0), z0 = r * std::sin(a0), x1 = r * std::cos(a1), z1 = r * std::sin(a1);
        const MeshDirectiveVertex corners[4] = {
            {{x1, 0.0f, z1}, {n[0], n[1], n[2]}, {0.0f, 1.0f}, {0.0f, 0.0f}},
            {{x0, 0.0f, z0}, {n[0], n[1], n[2]}, {0.5f, 1.0f}, {0.0f, 0.0f}},
            {{x0, top, z0}, {n[0], n[1], n[2]}, {0.5f, 0.0f}, {0.0f, 0.0f}},
            {{x1, top, z1}, {n[0], n[1], n[2]}, {0.0f, 0.0f}, {0.0f, 0.0f}},
        };
        AddMeshDirectiveQuad(shape, corners);
    }
    const float half = 0.3f * h;
    for (uint32_t k = 0; k < cards; ++k) {
        const float a = kTurn * (static_cast<float>(k) + 0.5f) / static_cast<float>(cards);
        const float cx = cards > 1 ? 0.5f * half * std::cos(a) : 0.0f;
        const float cz = cards > 1 ? 0.5f * half * std::sin(a) : 0.0f;
        // The card lies across its direction from the axis, so that it faces out.
        const float tx = -std::sin(a), tz = std::cos(a);
        const float n[3] = {std::cos(a), 0.0f, std::sin(a)};
        const MeshDirectiveVertex corners[4] = {
            {{cx - tx * half, 0.4f * h, cz - tz * half}, {n[0], n[1], n[2]}, {0.5f, 1.0f}, {leafX, leafY}},
            {{cx + tx * half, 0.4f * h, cz + tz * half}, {n[0], n[1], n[2]}, {1.0f, 1.0f}, {leafX, leafY}},
            {{cx + tx * half, h, cz + tz * half}, {n[0], n[1], n[2]}, {1.0f, 0.0f}, {leafX, leafY}},
            {{cx - tx * half, h, cz - tz * half}, {n[0], n[1], n[2]}, {0.5f, 0.0f}, {leafX, leafY}},
        };
        AddMeshDirectiveQuad(shape, corners);
    }
    const float reach = std::max(r, half * 1.5f);
    shape.low[0] = shape.low[2] = -reach;
    shape.high[0] = shape.high[2] = reach;
    shape.high[1] = h;
    return shape;
}

// A collision box record: its frame (rows: the axes scaled by the half extents, then the centre),
// its mask and its id.
void WriteMeshDirectiveBox(ByteWriter& out, const MeshDirectiveShape& shape)
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            out.WriteF32(row == column ? shape.boxHalf[row] : 0.0f);
        out.WriteF32(0.0f);
    }
    for (const float f : {shape.boxCentre[0], shape.boxCentre[1], shape.boxCentre[2], 1.0f})
        out.WriteF32(f);
    out.WriteU32(shape.boxMask);
    out.WriteU32(0);
}

// Gives the shape its collision box: the box itself, or for the flat grid a slab under its surface
// whose top face is the grid.
void SetMeshDirectiveCollision(MeshDirectiveShape& shape, bool grid)
{
    shape.collide = true;
    for (int i = 0; i < 3; ++i) {
        shape.boxHalf[i] = (shape.high[i] - shape.low[i]) * 0.5f;
        shape.boxCentre[i] = (shape.high[i] + shape.low[i]) * 0.5f;
    }
    if (grid) {
        shape.boxHalf[1] = kMeshDirectiveSlabDepth * 0.5f;
        shape.boxCentre[1] = -kMeshDirectiveSlabDepth * 0.5f;
    }
}

// The leading part: the object part with the shape's bounds, the references (stored first: the
// material, then the texture) and the collision box when the shape has one.
void WriteMeshDirectiveKey(ByteWriter& out, const std::string& objectName, const MeshDirectiveShape& shape,
                           NameKey_Z material, NameKey_Z texture)
{
    float centre[3];
    float half[3];
    for (int i = 0; i < 3; ++i) {
        centre[i] = (shape.low[i] + shape.high[i]) * 0.5f;
        half[i] = (shape.high[i] - shape.low[i]) * 0.5f;
    }
    out.WriteU32(ComputeNameKey(0, objectName));
    out.WriteU32(0);
    for (const float f : {centre[0], centre[1], centre[2]})
        out.WriteF32(f);
    out.WriteF32(std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            out.WriteF32(row == column ? 1.0f : 0.0f);
        out.WriteF32(centre[row]);
    }
    for (const float f : {half[0], half[1], half[2], 1.0f})
        out.WriteF32(f);
    out.WriteF32(0.0f);
    out.WriteU32(kMeshDirectiveObjectFlags);
    out.WriteU16(kMeshDirectiveObjectType);
    out.WriteU32(texture != 0 ? 2 : 1);
    out.WriteU32(material);
    if (texture != 0)
        out.WriteU32(texture);
    for (const float f : {0.0f, kMeshDirectiveVolumeLength, 0.0f})
        out.WriteF32(f);
    out.WriteU32(0);    // collision spheres
    out.WriteU32(shape.collide ? 1 : 0);
    if (shape.collide)
        WriteMeshDirectiveBox(out, shape);
}

void WriteMeshDirectiveGeometry(ByteWriter& out, const MeshDirectiveShape& shape)
{
    const auto vertexCount = static_cast<uint32_t>(shape.vertices.size());
    const auto indexCount = static_cast<uint32_t>(shape.indices.size());
    out.WriteU32(1);
    out.WriteU32(vertexCount);
    out.WriteU32(kMeshDirectiveStride);
    out.WriteU32(kMeshDirectiveBufferFlags);
    for (const MeshDirectiveVertex& v : shape.vertices) {
        for (const float f : v.position)
            out.WriteF32(f);
        out.WriteU32(0xFFFFFFFFu);
        out.WriteU32(PackUnitVector(v.normal, 0.0f));
        out.WriteF32(v.uv[0]);
        out.WriteF32(v.uv[1]);
        // Shapes without a second pair repeat the first.
        out.WriteF32(v.uv1[0] < 0.0f ? v.uv[0] : v.uv1[0]);
        out.WriteF32(v.uv1[1] < 0.0f ? v.uv[1] : v.uv1[1]);
    }
    out.WriteU32(1);
    out.WriteU32(indexCount);
    out.WriteU32(kMeshDirectiveBufferFlags);
    for (const uint16_t i : shape.indices)
        out.WriteU16(i);
    out.WriteU32(0);        // advertising surfaces
    out.WriteU32(1);        // one draw: every triangle, material 0
    out.WriteU32(0);        // vertex buffer
    out.WriteU32(0);        // index buffer
    out.WriteU32(0);        // packet reference
    out.WriteU32(0);        // no advertising surface
    out.WriteU16(kMeshDirectiveTriangleList);
    out.WriteU16(kMeshDirectiveLayout);
    out.WriteU16(0);        // lowest vertex
    out.WriteU16(0);
    out.WriteU32(vertexCount);
    out.WriteU32(0);        // first index
    out.WriteU32(indexCount / 3);
    out.WriteU32(0);        // base vertex
    out.WriteU32(0);        // first vertex of an unindexed draw
    out.WriteU16(static_cast<uint16_t>(kMeshDirectiveStride));
    out.WriteU16(0);        // material index
    out.WriteU32(0);        // sub-entries
}

// The payload: empty lists around the one material and the geometry block.
void WriteMeshDirectivePayload(ByteWriter& out, const MeshDirectiveShape& shape, NameKey_Z material)
{
    for (int list = 0; list < 6; ++list)    // points, point data, pairs, triples, groups, group lists
        out.WriteU32(0);
    out.WriteU32(1);
    out.WriteU32(material);
    for (int list = 0; list < 3; ++list)    // collision nodes, triangles, edges
        out.WriteU32(0);
    WriteMeshDirectiveGeometry(out, shape);
    for (int list = 0; list < 4; ++list)    // channel nodes, words, half words, channels
        out.WriteU32(0);
    out.WriteU32(0);                        // packed points
}

// The words after the shape's own: [uv U V] material MAT [texture BITMAP] [collide [ground N]];
// ground is 0 without "ground".
bool ParseMeshDirectiveTail(const std::vector<std::string>& words, size_t at, double uv[2], std::string& material,
                            std::string& texture, bool& collide, double& ground)
{
    ground = 0.0;
    const size_t n = words.size();
    const bool withGround = n >= 3 && words[n - 3] == "collide" && words[n - 2] == "ground";
    if (withGround && (!MeshDirectiveNumber(words[n - 1], 1.0, kMeshDirectiveMaxGround, ground) ||
                       ground != std::floor(ground)))
        return false;
    collide = withGround || (n > 0 && words.back() == "collide");
    const size_t end = withGround ? n - 3 : collide ? n - 1 : n;
    uv[0] = uv[1] = 1.0;
    if (at < words.size() && words[at] == "uv") {
        if (at + 2 >= end || !MeshDirectiveNumber(words[at + 1], -kMeshDirectiveMaxSize, kMeshDirectiveMaxSize, uv[0]) ||
            !MeshDirectiveNumber(words[at + 2], -kMeshDirectiveMaxSize, kMeshDirectiveMaxSize, uv[1]))
            return false;
        at += 3;
    }
    if (at + 1 >= end || words[at] != "material")
        return false;
    material = words[at + 1];
    at += 2;
    if (at < end) {
        if (at + 2 != end || words[at] != "texture")
            return false;
        texture = words[at + 1];
    }
    return true;
}

constexpr char kMeshDirectiveUsage[] =
    "mesh takes box SX SY SZ or grid SX SZ COLUMNS ROWS (sizes above 0, 1 to 255 cells a side) or tree H R SIDES "
    "CARDS LX LY (0 to 32 sides, 1 to 64 cards, leaf sizes 0 to 100), then [uv U V] material MAT [texture BITMAP] "
    "[collide [ground 1 to 3]]";
// A tree's trunk faces and leaf cards.
constexpr double kMeshDirectiveMaxSides = 32.0;
constexpr double kMeshDirectiveMaxCards = 64.0;
constexpr double kMeshDirectiveMaxLeaf = 100.0;

} // namespace

bool AppendMeshDirective(const std::vector<std::string>& words, const std::string& objectName,
                         std::vector<uint8_t>& key, std::vector<uint8_t>& payload, std::string& what)
{
    const bool box = words.size() > 1 && words[1] == "box";
    const bool grid = words.size() > 1 && words[1] == "grid";
    const bool tree = words.size() > 1 && words[1] == "tree";
    const size_t shapeWords = box ? 3 : tree ? 6 : 4;
    double numbers[6] = {};
    bool ok = (box || grid || tree) && words.size() >= 2 + shapeWords;
    for (size_t i = 0; ok && i < shapeWords; ++i) {
        const bool cells = grid && i >= 2;
        if (tree && i >= 2) {
            const double low = i == 3 ? 1.0 : 0.0;
            const double high = i == 2 ? kMeshDirectiveMaxSides : i == 3 ? kMeshDirectiveMaxCards : kMeshDirectiveMaxLeaf;
            ok = MeshDirectiveNumber(words[2 + i], low, high, numbers[i]) && (i >= 4 || numbers[i] == std::floor(numbers[i]));
            continue;
        }
        ok = cells ? MeshDirectiveNumber(words[2 + i], 1.0, kMeshDirectiveMaxCells, numbers[i]) &&
                         numbers[i] == std::floor(numbers[i])
                   : MeshDirectiveNumber(words[2 + i], 0.0, kMeshDirectiveMaxSize, numbers[i]) && numbers[i] > 0.0;
    }
    double uv[2] = {};
    std::string material;
    std::string texture;
    bool collide = false;
    double ground = 0.0;
    if (!ok || !ParseMeshDirectiveTail(words, 2 + shapeWords, uv, material, texture, collide, ground)) {
        what = kMeshDirectiveUsage;
        return false;
    }
    const auto f = [](double value) { return static_cast<float>(value); };
    const auto u = [](double value) { return static_cast<uint32_t>(value); };
    MeshDirectiveShape shape =
        box    ? MeshDirectiveBox(f(numbers[0]), f(numbers[1]), f(numbers[2]), f(uv[0]), f(uv[1]))
        : tree ? MeshDirectiveTree(f(numbers[0]), f(numbers[1]), u(numbers[2]), u(numbers[3]), f(numbers[4]), f(numbers[5]))
               : MeshDirectiveGrid(f(numbers[0]), f(numbers[1]), u(numbers[2]), u(numbers[3]), f(uv[0]), f(uv[1]));
    if (collide)
        SetMeshDirectiveCollision(shape, grid);
    if (ground > 0.0)
        shape.boxMask = u(ground) << kMeshDirectiveGroundShift;
    const NameKey_Z materialKey = ComputeNameKey(0, material);
    const NameKey_Z textureKey = texture.empty() ? 0 : ComputeNameKey(0, texture);
    ByteWriter keyOut(key);
    WriteMeshDirectiveKey(keyOut, objectName, shape, materialKey, textureKey);
    ByteWriter payloadOut(payload);
    WriteMeshDirectivePayload(payloadOut, shape, materialKey);
    return true;
}
