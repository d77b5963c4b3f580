#pragma once

#include <cstdint>
#include <vector>

/// The record of the map cells the player has uncovered (the map's fog of war): a complete quad
/// tree of depth 9 over a square of the ground plane, one byte per node in one flat array, so
/// revealing and testing allocate nothing after Create. Owned by the map page; main thread.
/// Children of node i are 4i + 1 .. 4i + 4: (low x, low z), (high x, low z), (low x, high z),
/// (high x, high z).
class QuadTree_G {
public:
    /// Node byte: bits 0-1 the state, bit 2 visited (the node's whole square was revealed).
    enum State : uint8_t { kNone = 0, kLeaf = 1, kFullLeaf = 2, kSplit = 3 };
    static constexpr uint8_t kStateMask = 3;
    static constexpr uint8_t kVisited = 4;
    static constexpr uint8_t kDepth = 9;

    struct Rect {
        float x0, z0, x1, z1;
    };

    /// Covers min to max (x, then the world's z); only the root a leaf.
    void Create(float minX, float minZ, float maxX, float maxZ, float radius);
    /// Marks visited every deepest cell whose grid point lies in the circle.
    void RevealCircle(float cx, float cz, float r);
    /// The recursive step: descends from node n (rectangle rect, depth d) to the point's cell.
    void MarkVisited(float x, float z, int32_t n, const Rect& rect, int32_t d);
    /// The second marking scheme: deepest cells become full, and four full children collapse
    /// into a full parent.
    void InsertFull(float x, float z, int32_t n, const Rect& rect, int32_t d);

    uint8_t GetState(int32_t n) const { return nodes[static_cast<size_t>(n)] & kStateMask; }
    bool IsVisited(int32_t n) const { return (nodes[static_cast<size_t>(n)] & kVisited) != 0; }
    bool HasChildren(int32_t n) const;
    bool AllChildrenVisited(int32_t n) const;
    bool AllChildrenFull(int32_t n) const;
    /// Bit 0 when x lies in the high half of rect, bit 1 when z does.
    static int32_t Quadrant(float x, float z, const Rect& rect);
    static Rect ChildRect(const Rect& rect, int32_t quadrant);
    int32_t LevelOf(int32_t n) const;
    int32_t QuadrantIndex(int32_t n) const { return (n - levelStart[LevelOf(n)]) & 3; }
    static int32_t NodeCount(int32_t depth);

    void SetState(int32_t n, uint8_t state);
    void SetVisited(int32_t n, bool visited);
    void ClearChildren(int32_t n);
    /// Gives four empty children state 1 and the node state 3; children already there stay.
    void Split(int32_t n);

    /// Counts of the whole tree: split nodes, leaves (state 1 or 2) and visited nodes.
    struct Counts {
        int32_t split = 0;
        int32_t leaves = 0;
        int32_t visited = 0;
    };
    Counts Count() const;

    Rect Square() const { return {minX, minZ, maxX, maxZ}; }
    float CellWidth() const { return cellWidth; }
    float CellDepth() const { return cellDepth; }
    int32_t FullCount() const { return fullCount; }

private:
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    float radius = 0.0f;
    float cellWidth = 0.0f, cellDepth = 0.0f;
    std::vector<uint8_t> nodes;
    int32_t levelStart[kDepth + 1] = {};
    int32_t fullCount = 0;
};
