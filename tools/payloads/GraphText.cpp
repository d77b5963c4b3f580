/*
 * Reads a graph from keyword lines and writes it as a binary payload. Parsing fills plain lists of
 * vertices and edges per level and checks that edges point at vertices already listed. Writing
 * then builds a real GraphLevel_Z from each level, so that links, numbering and the cell grid come
 * from the engine's own code, and stores the pointers between its parts as indexes. Vertex texts
 * are not passed to the built level, so the writer takes them from the parsed lists by the same
 * index.
 */
#include "tools/payloads/GraphText.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/world/GraphLevel_Z.h"
#include "tools/payloads/PayloadTextLine.h"

#include <algorithm>

namespace {

bool VertexLine(const std::vector<std::string>& words, GraphText::Level& level, std::string& what)
{
    GraphText::Vertex v;
    // The three numbers are written through the address of x, which relies on x, y and z lying
    // next to each other in Vec3f.
    if (words.size() < 4 || words.size() > 6 || !ParsePayloadFloats(words, 1, 3, &v.position.x) ||
        (words.size() > 4 && !ParsePayloadU32(words[4], v.flags))) {
        what = "vertex needs X Y Z [FLAGS [TEXT]]";
        return false;
    }
    if (words.size() == 6)
        v.text = words[5];
    // Tested before the push: the 65535th vertex is still accepted and the next is refused.
    if (level.vertices.size() >= 0xFFFF) {
        what = "a level holds at most 65535 vertices";
        return false;
    }
    level.vertices.push_back(std::move(v));
    return true;
}

bool EdgeLine(const std::vector<std::string>& words, GraphText::Level& level, std::string& what)
{
    GraphText::Edge e;
    if (words.size() < 3 || words.size() > 4 || !ParsePayloadU32(words[1], e.a) || !ParsePayloadU32(words[2], e.b) ||
        (words.size() == 4 && words[3] != "oneway")) {
        what = "edge needs A B [oneway]";
        return false;
    }
    // Edges are checked against the vertices read so far in this level, so BuildLevel can look
    // them up without a range check. With two vertices listed, "edge 0 1" passes and "edge 0 2"
    // fails.
    if (e.a >= level.vertices.size() || e.b >= level.vertices.size()) {
        what = "edge joins a vertex not yet listed";
        return false;
    }
    e.twoWay = words.size() == 3;
    level.edges.push_back(e);
    return true;
}

// value belongs to the whole graph and may stand anywhere; vertex, edge and box lines go to the
// most recently started level.
bool GraphLine(const std::vector<std::string>& words, GraphText& out, std::string& what)
{
    const std::string& key = words[0];
    if (key == "value" && words.size() == 2)
        return ParsePayloadU32(words[1], out.value);
    if (key == "level" && words.size() == 1) {
        out.levels.emplace_back();
        return true;
    }
    if (out.levels.empty()) {
        what = "'" + key + "' before the first level";
        return false;
    }
    GraphText::Level& level = out.levels.back();
    if (key == "vertex")
        return VertexLine(words, level, what);
    if (key == "edge")
        return EdgeLine(words, level, what);
    if (key == "box" && words.size() == 7 && ParsePayloadFloats(words, 1, 3, &level.boxMin.x) &&
        ParsePayloadFloats(words, 4, 3, &level.boxMax.x)) {
        level.hasBox = true;
        return true;
    }
    what = "unknown line '" + key + "'";
    return false;
}

void BoxOfVertices(const GraphText::Level& text, GraphLevel_Z& level)
{
    // A box given in the text is taken as it stands, even if vertices lie outside it. An empty
    // level also takes this way, as there is no first vertex to start from.
    if (text.hasBox || text.vertices.empty()) {
        level.boxMin = text.boxMin;
        level.boxMax = text.boxMax;
        return;
    }
    // Starting from the first vertex and not from zero keeps the origin out of the box. Vertices
    // (2, 5, 1) and (4, 3, 1) give the box (2, 3, 1) to (4, 5, 1).
    level.boxMin = level.boxMax = text.vertices[0].position;
    for (const GraphText::Vertex& v : text.vertices) {
        level.boxMin = {std::min(level.boxMin.x, v.position.x), std::min(level.boxMin.y, v.position.y),
                        std::min(level.boxMin.z, v.position.z)};
        level.boxMax = {std::max(level.boxMax.x, v.position.x), std::max(level.boxMax.y, v.position.y),
                        std::max(level.boxMax.z, v.position.z)};
    }
}

// Vertices go in first and in text order, because edges are joined by vertex pointers and
// WriteVertices pairs vertex i with text i.
bool BuildLevel(const GraphText::Level& text, GraphLevel_Z& level, std::string& error)
{
    level.AllocateArrays(static_cast<uint32_t>(text.vertices.size()), static_cast<uint32_t>(text.edges.size()));
    for (const GraphText::Vertex& v : text.vertices)
        level.AddVertex(v.position);
    // Both flag words start equal; the payload stores each of them.
    for (uint32_t i = 0; i < text.vertices.size(); ++i)
        level.GetVertex(i)->flags = level.GetVertex(i)->initialFlags = text.vertices[i].flags;
    for (const GraphText::Edge& e : text.edges) {
        if (!level.AddEdge(level.GetVertex(e.a), level.GetVertex(e.b), e.twoWay)) {
            error = ">? edge " + std::to_string(e.a) + " " + std::to_string(e.b) +
                    " is refused: the pair is joined already or a vertex has 255 links";
            return false;
        }
    }
    // The box is set before the grid is built, and a level without vertices gets no grid.
    BoxOfVertices(text, level);
    if (!text.vertices.empty())
        level.BuildCellGrid();
    return true;
}

void WriteVertices(const GraphText::Level& text, const GraphLevel_Z& level, ByteWriter& w)
{
    w.WriteU32(0);
    for (uint32_t i = 0; i < level.GetVertexCount(); ++i) {
        const GraphVertex_Z& v = *level.GetVertex(i);
        w.WriteU32(v.flags);
        // The link count fits a byte because a vertex takes at most 255 links. It is the one count
        // written for the two lists below, edges and then neighbours.
        w.WriteU8(static_cast<uint8_t>(v.LinkCount()));
        w.WriteU32(static_cast<uint32_t>(text.vertices[i].text.size()));
        // The text has its length in front and no terminator. A vertex with 3 characters and 2
        // links takes 27 + 3 + 16 = 46 bytes.
        w.WriteBytes(text.vertices[i].text.data(), text.vertices[i].text.size());
        for (const GraphEdge* e : v.edges)
            w.WriteU32(static_cast<uint32_t>(level.GetEdgeIndex(e)));
        for (const GraphVertex_Z* n : v.neighbours)
            w.WriteU32(static_cast<uint32_t>(level.GetVertexIndex(n)));
        w.WriteU16(v.number);
        w.WriteU32(v.initialFlags);
        w.WriteF32(v.position.x);
        w.WriteF32(v.position.y);
        w.WriteF32(v.position.z);
    }
    w.WriteU32(0);
}

// Three passes: a byte per row telling whether it exists, a byte per cell of the existing rows,
// then the vertex list of each existing cell. With size 3 and a single cell at row 1, column 2,
// the bytes are 0 1 0, then 0 0 1, then one list. Missing rows add nothing to the later passes.
// Needs a level that has a grid.
void WriteGrid(const GraphLevel_Z& level, ByteWriter& w)
{
    const GraphCellGrid& grid = *level.GetGrid();
    const uint32_t m = level.GetGridSize();
    for (uint32_t j = 0; j < m; ++j)
        w.WriteU8(grid.rows[j] ? 1 : 0);
    for (uint32_t j = 0; j < m; ++j)
        for (uint32_t i = 0; grid.rows[j] && i < m; ++i)
            w.WriteU8((*grid.rows[j])[i] ? 1 : 0);
    for (uint32_t j = 0; j < m; ++j) {
        for (uint32_t i = 0; grid.rows[j] && i < m; ++i) {
            const GraphCell* cell = (*grid.rows[j])[i].get();
            if (cell == nullptr)
                continue;
            w.WriteU32(static_cast<uint32_t>(cell->vertices.size()));
            for (const GraphVertex_Z* v : cell->vertices)
                w.WriteU32(static_cast<uint32_t>(level.GetVertexIndex(v)));
        }
    }
}

void WriteLevel(const GraphText::Level& text, const GraphLevel_Z& level, ByteWriter& w)
{
    const uint32_t v = level.GetVertexCount();
    const uint32_t e = level.GetEdgeCount();
    w.WriteU32(v);
    w.WriteU32(v);
    w.WriteU32(e);
    w.WriteU32(e);
    // An empty level leaves out the whole vertex block, including the zero words around it.
    if (v > 0)
        WriteVertices(text, level, w);
    // A written size of 0 goes with a grid block that is left out at the end, so both depend on
    // this one test.
    const bool withGrid = v > 0 && level.GetGrid() != nullptr;
    w.WriteU32(withGrid ? level.GetGridSize() : 0);
    w.WriteU32(level.GetGridBytes());
    w.WriteU32(0);
    // Edges follow the built level's order, which the edge indexes in the vertex records also use;
    // the order of the text lines is not consulted.
    for (uint32_t i = 0; i < e; ++i) {
        const GraphEdge& edge = *level.GetEdge(i);
        w.WriteU32(edge.value);
        w.WriteU32(edge.flags);
        w.WriteU32(static_cast<uint32_t>(level.GetVertexIndex(edge.first)));
        w.WriteU32(static_cast<uint32_t>(level.GetVertexIndex(edge.second)));
    }
    w.WriteU32(0);
    for (const float f : {level.boxMin.x, level.boxMin.y, level.boxMin.z, level.boxMax.x, level.boxMax.y, level.boxMax.z})
        w.WriteF32(f);
    w.WriteU32(0);
    if (withGrid)
        WriteGrid(level, w);
    w.WriteU32(0);
}

} // namespace

bool GraphText::Parse(std::string_view text, GraphText& out, std::string& error)
{
    GraphText read;
    if (!ForEachPayloadTextLine(text, error, [&](const std::vector<std::string>& words, std::string& what) {
            return GraphLine(words, read, what);
        }))
        return false;
    out = std::move(read);
    return true;
}

bool WriteGraphPayload(const GraphText& graph, std::vector<uint8_t>& out, std::string& error)
{
    // Collected in a local buffer so that a refused edge in a later level leaves out untouched. On
    // success the bytes are appended after whatever out already holds. A graph without levels
    // takes 16 bytes.
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(0);
    w.WriteU32(static_cast<uint32_t>(graph.levels.size()));
    w.WriteU32(graph.value);
    for (const GraphText::Level& text : graph.levels) {
        GraphLevel_Z level;
        if (!BuildLevel(text, level, error))
            return false;
        WriteLevel(text, level, w);
    }
    w.WriteU32(0);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}
