/*
 * Rebuilds one graph level from a payload: Read takes the counts, sizes the vertex and edge
 * arrays, then runs ReadVertices, ReadEdges and ReadGrid in stored order. The payload names
 * vertices and edges by index, and each index is range-checked and turned into a pointer into
 * those arrays, so the arrays must not move once reading has begun. A stage that fails puts its
 * reason in why and returns false, leaving the level partly filled. Graph_Z::Load therefore reads
 * into fresh levels and drops them on failure.
 */
#include "engine/world/GraphLevel_Z.h"

#include "engine/kernel/ByteReader.h"

namespace {

// The fewest bytes a stored vertex and a stored edge take: every count is checked against them
// before anything is allocated.
constexpr uint64_t kVertexMinBytes = 4 + 1 + 4 + 2 + 4 + 12;
// The four 32-bit words that ReadEdges takes per edge: value, flags and two vertex indices.
constexpr uint64_t kEdgeBytes = 16;

// The product is formed in 64 bits, so a full 32-bit count cannot wrap: 0xFFFFFFFF vertices of 27
// bytes ask for about 116 billion bytes and are refused.
bool Fits(const ByteReader& cursor, uint64_t count, uint64_t each)
{
    return count * each <= cursor.Remaining();
}

} // namespace

// A vertex is stored as its fixed fields wrapped around a text and two index lists, so its size
// varies: with a 5-byte text and 2 links it takes 27 + 5 + 16 = 48 bytes.
bool GraphLevel_Z::ReadVertices(ByteReader& cursor, const char*& why)
{
    cursor.Skip(4);
    for (uint32_t i = 0; i < vertexCount && !cursor.Failed(); ++i) {
        GraphVertex_Z& v = vertices[i];
        v.flags = cursor.ReadU32();
        const uint32_t links = cursor.ReadU8();
        const uint32_t length = cursor.ReadU32();
        // The text is copied by length alone, so both limits must hold before the span is taken.
        if (cursor.Failed() || length > cursor.Remaining() || length > kMaxKeywordTextBytes) {
            why = "a vertex text runs past the payload";
            return false;
        }
        const uint8_t* bytes = cursor.ReadSpan(length);
        v.text.bytes.assign(reinterpret_cast<const char*>(bytes), length);
        ConvertTextSeparators(v.text);
        // Each link costs 8 bytes, an edge index and a neighbour index. Checking them together
        // here lets both loops below read without testing for failure.
        if (!Fits(cursor, links, 8)) {
            why = "a vertex's links run past the payload";
            return false;
        }
        v.edges.resize(links);
        v.neighbours.resize(links);
        for (uint32_t k = 0; k < links; ++k) {
            const uint32_t e = cursor.ReadU32();
            if (e >= edgeCount) {
                why = "a vertex lists an edge past the edge count";
                return false;
            }
            // Only the address is taken: the edge's contents arrive later, in ReadEdges.
            v.edges[k] = &edges[e];
        }
        // All the edge indices come before the first neighbour index, hence two loops. Entry k of
        // both lists describes the same link.
        for (uint32_t k = 0; k < links; ++k) {
            const uint32_t n = cursor.ReadU32();
            if (n >= vertexCount) {
                why = "a vertex lists a neighbour past the vertex count";
                return false;
            }
            // The neighbour may be a vertex not read yet, which is fine because the whole array
            // already exists.
            v.neighbours[k] = &vertices[n];
        }
        v.number = cursor.ReadU16();
        v.initialFlags = cursor.ReadU32();
        v.position.x = cursor.ReadF32();
        v.position.y = cursor.ReadF32();
        v.position.z = cursor.ReadF32();
    }
    cursor.Skip(4);
    // Catches a failure in the last vertex's closing fields or in the skipped word, which nothing
    // above has tested.
    if (cursor.Failed())
        why = "the vertices run past the payload";
    return !cursor.Failed();
}

// Read calls this even for a level without vertices. Any edge is then refused, because no index is
// below a vertex count of 0.
bool GraphLevel_Z::ReadEdges(ByteReader& cursor, const char*& why)
{
    for (uint32_t i = 0; i < edgeCount; ++i) {
        GraphEdge& e = edges[i];
        e.value = cursor.ReadU32();
        e.flags = cursor.ReadU32();
        const uint32_t a = cursor.ReadU32();
        const uint32_t b = cursor.ReadU32();
        if (cursor.Failed()) {
            why = "the edges run past the payload";
            return false;
        }
        if (a >= vertexCount || b >= vertexCount) {
            why = "an edge joins a vertex past the vertex count";
            return false;
        }
        e.first = &vertices[a];
        e.second = &vertices[b];
    }
    return true;
}

// Stored as one presence byte per row, then gridSize cell bytes for each present row, then the
// vertex lists of the marked cells. With gridSize 4 and two rows present, 4 + 8 bytes precede the
// first list, which is why the rows are walked twice.
bool GraphLevel_Z::ReadGrid(ByteReader& cursor, const char*& why)
{
    if (!Fits(cursor, gridSize, 1)) {
        why = "the cell grid's rows run past the payload";
        return false;
    }
    grid = new GraphCellGrid;
    grid->rows.resize(gridSize);
    const uint8_t* present = cursor.ReadSpan(gridSize);
    // A null entry marks an absent row. The second pass relies on it, since such a row has no Row
    // object to store cells in.
    std::vector<const uint8_t*> cellBytes(gridSize, nullptr);
    for (uint32_t j = 0; j < gridSize; ++j) {
        if (present[j] == 0)
            continue;
        cellBytes[j] = cursor.ReadSpan(gridSize);
        if (cellBytes[j] == nullptr) {
            why = "the cell grid's cells run past the payload";
            return false;
        }
        grid->rows[j] = std::make_unique<GraphCellGrid::Row>(gridSize);
    }
    for (uint32_t j = 0; j < gridSize; ++j) {
        for (uint32_t i = 0; cellBytes[j] != nullptr && i < gridSize; ++i) {
            if (cellBytes[j][i] == 0)
                continue;
            const uint32_t n = cursor.ReadU32();
            if (cursor.Failed() || !Fits(cursor, n, 4)) {
                why = "a cell's vertices run past the payload";
                return false;
            }
            // A marked cell with an empty list gets no GraphCell, just like an unmarked one.
            if (n == 0)
                continue;
            auto cell = std::make_unique<GraphCell>();
            cell->vertices.resize(n);
            for (GraphVertex_Z*& v : cell->vertices) {
                const uint32_t index = cursor.ReadU32();
                if (index >= vertexCount) {
                    why = "a cell lists a vertex past the vertex count";
                    return false;
                }
                v = &vertices[index];
            }
            (*grid->rows[j])[i] = std::move(cell);
        }
    }
    return true;
}

bool GraphLevel_Z::Read(ByteReader& cursor, const char*& why)
{
    const uint32_t v = cursor.ReadU32();
    cursor.ReadU32();
    const uint32_t e = cursor.ReadU32();
    cursor.ReadU32();
    // Nothing is allocated before this test: 100 vertices, for example, need at least 2700 bytes
    // left.
    if (cursor.Failed() || !Fits(cursor, v, kVertexMinBytes) || !Fits(cursor, e, kEdgeBytes)) {
        why = "the vertex or edge count runs past the payload";
        return false;
    }
    AllocateArrays(v, e);
    // Both counts must be set before ReadVertices, which loops to one and checks edge indices
    // against the other.
    vertexCount = v;
    edgeCount = e;
    // Without vertices, the block's leading and trailing skipped words are not read either.
    if (v > 0 && !ReadVertices(cursor, why))
        return false;
    // The grid's size is stored ahead of the edges but its cells come after the box, so the size
    // waits in a local until then.
    const uint32_t m = cursor.ReadU32();
    const uint32_t bytes = cursor.ReadU32();
    cursor.Skip(4);
    if (cursor.Failed()) {
        why = "the grid size runs past the payload";
        return false;
    }
    if (!ReadEdges(cursor, why))
        return false;
    cursor.Skip(4);
    boxMin.x = cursor.ReadF32();
    boxMin.y = cursor.ReadF32();
    boxMin.z = cursor.ReadF32();
    boxMax.x = cursor.ReadF32();
    boxMax.y = cursor.ReadF32();
    boxMax.z = cursor.ReadF32();
    cursor.Skip(4);
    if (cursor.Failed()) {
        why = "the level box runs past the payload";
        return false;
    }
    gridSize = m;
    gridBytes = bytes;
    if (v > 0 && m > 0 && !ReadGrid(cursor, why))
        return false;
    if (!cursor.Skip(4)) {
        why = "the level's last word runs past the payload";
        return false;
    }
    return true;
}
