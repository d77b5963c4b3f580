#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "platform/device/PagedRecords.h"
#include "platform/device/ShaderDecl_Z.h"
#include "platform/device/VertexDeclRegistry.h"

#include <cstdint>
#include <span>
#include <vector>

/// The programs that draw one or more passes of a draw: one vertex declaration shared by every
/// pass and, per pass, one vertex and one pixel program (null when absent). Lives in the tree's
/// set pool and never moves while the tree lives.
struct ShaderSet {
    static constexpr int32_t kMaxPasses = 3;

    int32_t passCount = 1;
    VertexDeclRegistry::Entry* vertexDeclaration = nullptr;
    PShaderDecl_Z* pixelPrograms[kMaxPasses] = {};
    VShaderDecl_Z* vertexPrograms[kMaxPasses] = {};

    void Reset() { *this = ShaderSet{}; }
};

/// One key of a path through the tree. Sibling lists are sorted by ascending key, one node a key.
struct ShaderSetNode {
    static constexpr int32_t kNoKey = -1;

    ShaderSetNode* nextSibling = nullptr;
    ShaderSetNode* firstChild = nullptr;
    ShaderSet* value = nullptr;
    int32_t key = kNoKey;

    void Reset() { *this = ShaderSetNode{}; }
};

using ShaderSetList = DynArray_Z<ShaderSet*, 32>;

/// A node of a tree held by indices into the tree's node and set lists (-1: none), as
/// ShaderSetTree::ExportNodes writes it and ImportNodes reads it.
struct IndexedShaderSetNode {
    int32_t key = ShaderSetNode::kNoKey;
    int32_t nextSibling = -1;
    int32_t firstChild = -1;
    int32_t value = -1;
};

/// The shader sets of the device renderer under their key paths (lighting mode, geometry class,
/// pass, material type, feature flags). A key path ends at its first -1 or at the end of the span,
/// so -1 is never a key. Built and cleared on the main thread; the draw path and the compile thread
/// read it without a lock while nothing builds it. Nodes and sets are never removed one by one.
class ShaderSetTree {
public:
    static constexpr uint32_t kSetPageSize = 256;
    static constexpr uint32_t kNodePageSize = 4096;
    /// Entries of the explicit stacks of the copy and the collection.
    static constexpr uint32_t kStackEntries = 64;

    ShaderSetNode* FindTopNode(int32_t key);
    /// Finds or inserts the child with the key. A key below every child's keeps the parent's child
    /// pointer: the first child node takes the new key and its old content moves to a new node.
    ShaderSetNode* FindChildNode(int32_t key, ShaderSetNode& node);
    /// A fresh set (one pass, no program) becomes the node's value.
    ShaderSet* AttachShaderSet(ShaderSetNode& node);
    /// Copies the children of the source path's node, with their subtrees, under the destination
    /// path's node. With duplicate, every copied non-null set is replaced by a fresh one: the old set
    /// goes to oldSets and the fresh one to newSets at the same position, for the caller to fill.
    /// A missing source path, or a source node without children, changes nothing.
    void CopyShaderSubtree(std::span<const int32_t> destination, std::span<const int32_t> source, bool duplicate,
                           ShaderSetList* oldSets, ShaderSetList* newSets);
    /// Makes the destination path lead to the very sets of the source path.
    void ShareShaderSubtree(std::span<const int32_t> destination, std::span<const int32_t> source)
    {
        CopyShaderSubtree(destination, source, false, nullptr, nullptr);
    }
    /// Appends the values of the leaves below the path's node (a set reached through several leaves
    /// is appended several times); nothing when the path is missing or the node has no children.
    void CollectShaderSets(std::span<const int32_t> path, ShaderSetList& list) const;
    /// The draw path's lookup: a missing key takes the next larger sibling's set and stops there; a
    /// key beyond the last sibling goes on through the last sibling. Null for an empty tree.
    ShaderSet* FindShaderSet(std::span<const int32_t> path) const;
    /// Forgets every node and set; the pools keep their pages for the next build.
    void Clear();

    /// Every node in the order it was made, its links as indices; the index of the first top node
    /// (-1 for an empty tree). A set's index is its place in SetAt's order.
    int32_t ExportNodes(std::vector<IndexedShaderSetNode>& out) const;
    /// Makes an empty tree hold these nodes, at the same indices, and setCount fresh sets for their
    /// values (filled by the caller through SetAt).
    void ImportNodes(std::span<const IndexedShaderSetNode> imported, int32_t top, uint32_t setCount);
    ShaderSet& SetAt(uint32_t index) { return sets[index]; }
    const ShaderSet& SetAt(uint32_t index) const { return sets[index]; }

    const ShaderSetNode* FirstTopNode() const { return firstTop; }
    uint32_t SetCount() const { return sets.Count(); }
    uint32_t NodeCount() const { return nodes.Count(); }

private:
    ShaderSetNode* NewNode(int32_t key);
    ShaderSetNode* InsertAfter(ShaderSetNode& node, int32_t key);
    const ShaderSetNode* WalkPath(std::span<const int32_t> path) const;

    ShaderSetNode* firstTop = nullptr;
    PagedRecords<ShaderSet, kSetPageSize> sets;
    PagedRecords<ShaderSetNode, kNodePageSize> nodes;
};

/// True when every pass of the set has both programs with a device program.
bool IsShaderSetLoaded(const ShaderSet& set);
