#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/SeadQuery.h"

#include <cstdint>
#include <functional>

class ByteReader;
class LightSet;
class Node_Z;
struct Sphere;

/// Cell rectangle of a node in a grid: columns x0 to x1 and rows z0 to z1, inclusive; all -1
/// when the node is not registered.
struct SeadRect {
    int16_t x0 = -1;
    int16_t z0 = -1;
    int16_t x1 = -1;
    int16_t z1 = -1;

    bool operator==(const SeadRect&) const = default;
};

/// Which of a node's two registrations a grid holds: its display-grid or its collision-grid
/// entry head and cell rectangle.
enum class SeadRole : uint8_t { Display, Collision };

/// Oriented box of a node for exact registration: centre, three unit axes, half sizes along them.
struct SeadBox {
    Vec3f centre;
    Vec3f axes[3];
    Vec3f halfSizes;
};

/// The engine's 2D spatial grid over the world plane (X–Z). Scene nodes are registered in every
/// cell that their bounding circle covers, one entry per cell, chained per cell and per node;
/// queries collect the nodes of a rectangle without duplicates by setting a mark bit in each
/// collected node's flags. Cell coordinates wrap through power-of-two masks, so a finite table
/// covers the unbounded plane and each entry remembers its true cell. A world holds two: the
/// display grid and the collision grid, loaded with the world. Main thread; no lock.
class SeadHandle_Z {
public:
    static constexpr int32_t kPoolStep = 16;
    static constexpr int32_t kMaxEntries = 262142;

    /// One registration of a node in one cell; stored as six 32-bit words with the node's name key.
    struct Entry {
        int32_t nextInCell;     ///< -1 at the end
        int32_t prevInCell;     ///< -1 when first in its cell
        int32_t nextOfNode;     ///< next entry of the same node, or next free entry
        int32_t cell;           ///< -1 when free
        int16_t col;            ///< true (unwrapped) column
        int16_t row;            ///< true (unwrapped) row
        uint32_t nodeKey;       ///< the stored name key of the node, until Resolve
        Node_Z* node;
    };

    SeadHandle_Z() = default;
    virtual ~SeadHandle_Z();
    SeadHandle_Z(const SeadHandle_Z&) = delete;
    SeadHandle_Z& operator=(const SeadHandle_Z&) = delete;

    /// Reads the stored grid: the 64-byte header, the cell heads and the entries. The whole
    /// payload is checked (counts against what is left, every link and cell index in range,
    /// cell and free lists without loops) before anything is replaced; on error the grid is
    /// left as it was and false returned with a ">?" log line.
    virtual bool Load(ByteReader& reader);
    /// After the world's objects exist: each entry's stored key becomes the node the class
    /// manager finds for it. Entries whose key finds no node are freed, and each node's entry
    /// chain and cell rectangle for this grid's role are rebuilt from the entries, so that no
    /// entry a node does not know of can outlive it.
    virtual void Resolve();
    /// The same through a caller's lookup.
    void ResolveWith(const std::function<Node_Z*(uint32_t key)>& keyToNode);
    /// The node fields this grid's registrations live in; the world sets its collision grid's.
    void SetRole(SeadRole newRole) { role = newRole; }
    SeadRole GetRole() const { return role; }

    /// Sets up an empty grid over [min, max] with cols × rows cells of the given size and room
    /// for capacity entries. False (nothing changed) when the sizes are not usable.
    bool Init(float minX, float minZ, int32_t capacity, float maxX, float maxZ, int32_t columns, int32_t rowCount,
              float cellW, float cellD);
    /// Every entry free and chained in order; every cell empty.
    void Clear();
    /// Columns and rows covered by the box [lo, hi] in x and z; false when the grid is not set up.
    bool CellRange(float loX, float loZ, float hiX, float hiZ, SeadRect& out) const;

    /// Registers or re-registers the node by its bounding circle. Nothing when the cells are unchanged.
    void LinkNode(int32_t& chainHead, Node_Z& node, SeadRect& nodeRect);
    /// Registers the node only in the cells whose column the oriented box overlaps.
    void LinkNodeExact(int32_t& chainHead, Node_Z& node, const SeadBox& box, SeadRect& nodeRect);
    /// Removes all the node's entries.
    void UnlinkNode(SeadRect& nodeRect, int32_t& chainHead);

    /// Collects the unmarked nodes of the query rectangle that have every required bit and no
    /// excluded bit, then refreshes the overlap word of every result held. Returns the count.
    int32_t Gather(SeadQuery& query, uint32_t required, uint32_t excluded);

    /// Fills lights with the omni lights (object type 16 with the light flag 0x400000) of the
    /// sphere's cells whose bounding sphere strictly overlaps the sphere and whose light reaches
    /// it, at most 64, as light records; the gathered nodes are left unmarked. At most 1024 nodes
    /// are looked at. Returns the light count.
    int32_t GatherLights(const Sphere& sphere, LightSet& lights, uint32_t required, uint32_t excluded);
    /// Light gatherings running now (one unless a gathering starts another).
    static int32_t QueryDepth() { return queryDepth; }

    /// Rebuilds the free list from the free entries, last first, and resizes the pool to the
    /// last used entry plus spare free entries.
    void Compact(int32_t spare);
    /// A consistency walk of the cell heads and the free list that changes nothing; only when
    /// checkFlag is set.
    void CheckFreeList() const;

    /// Prints the usage report: the nodes and node types holding the most entries, down to the
    /// first that holds less than 0.1 % of them.
    void PrintUsage(const char* title) const;

    /// Linked entries of each node, for the report.
    int32_t CountLinkedEntries() const;

    bool IsSetUp() const { return cols != 0; }
    int32_t GetColumns() const { return cols; }
    int32_t GetRows() const { return rows; }
    int32_t GetColumnMask() const { return colMask; }
    int32_t GetRowMask() const { return rowMask; }
    int32_t GetFreeCount() const { return freeCount; }
    int32_t GetFreeHead() const { return freeHead; }
    uint32_t GetEntryCount() const { return entries.GetCount(); }
    const Entry& GetEntry(int32_t index) const { return entries[static_cast<uint32_t>(index)]; }
    int32_t GetCellHead(int32_t cell) const { return cellHeads[static_cast<uint32_t>(cell)]; }
    int32_t CellIndex(int32_t col, int32_t row) const { return (row & rowMask) * cols + (col & colMask); }
    float GetCellWidth() const { return cellWidth; }
    float GetCellDepth() const { return cellDepth; }
    float GetMinX() const { return minX; }
    float GetMinZ() const { return minZ; }

    int32_t checkFlag = 0;

    /// A stored grid read aside by Load and checked before it replaces the grid.
    struct StoredGrid;

private:

    int32_t AllocEntry();
    bool GrowPool();
    /// Grows the pool at once so that wanted entries are free, within the cap.
    void ReserveEntries(int64_t wanted);
    static int64_t CellArea(const SeadRect& rect)
    {
        return (int64_t{rect.x1} - rect.x0 + 1) * (int64_t{rect.z1} - rect.z0 + 1);
    }
    void FreeEntry(int32_t index);
    void PushInCell(int32_t index, int32_t col, int32_t row, Node_Z& node, int32_t previousOfNode);
    void UnlinkFromCell(const Entry& entry);
    void LinkCells(int32_t& chainHead, Node_Z& node, const SeadRect& rect);
    bool IsEntryIndex(int32_t index) const { return index >= 0 && static_cast<uint32_t>(index) < entries.GetCount(); }
    void GatherCell(SeadQuery& query, int32_t cell, const SeadRect& rect, uint32_t required, uint32_t excluded);
    void AdoptStored(StoredGrid& stored);
    int32_t& NodeHead(Node_Z& node) const;
    SeadRect& NodeRect(Node_Z& node) const;

    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
    float invSpanX = 0.0f;
    float invSpanZ = 0.0f;
    int32_t cols = 0;
    int32_t rows = 0;
    float cellWidth = 0.0f;
    float cellDepth = 0.0f;
    float invCellWidth = 0.0f;
    float invCellDepth = 0.0f;
    int32_t colMask = 0;
    int32_t rowMask = 0;
    int32_t freeHead = -1;
    int32_t freeCount = 0;
    DynArray_Z<int32_t, 32> cellHeads;
    DynArray_Z<uint32_t, 32> extra;
    DynArray_Z<Entry, 32> entries;
    SeadRole role = SeadRole::Display;
    static inline int32_t queryDepth = 0;
};

/// The name under which the world's code knows its grids.
using Sead2D_Z = SeadHandle_Z;

/// True when the squared distance of the centres is strictly below the squared sum of the radii.
bool SpheresIntersect(const float a[4], const float b[4]);
