#pragma once

#include "engine/kernel/EngineCheck.h"

#include <cstdint>
#include <functional>
#include <type_traits>

/// Pool of fixed-size list nodes taken from blocks of 256, so that lists of small records
/// never call the general allocator per node. One bank per node type; one thread at a time.
///
/// The node type comes with a policy:
///   struct Policy {
///       using Node = ...;                          // plain record
///       static Node*& Link(Node& node);            // the link that chains nodes into lists
///       static void Fresh(Node& node);             // writes a fresh node's field values
///       static void ReleaseOwned(Node& node);      // frees what a node owns (may do nothing)
///   };
/// Free nodes are chained through their link field, so the rest of a freed node (an owned
/// buffer and its size, say) stays readable until its block is compacted. Compaction and the
/// bank's destructor call ReleaseOwned on every node of the blocks they free, so a node type
/// with an owned buffer marks it released (size 0) whenever its owner frees it.
template <class Policy>
class NodeBank_Z {
public:
    using Node = typename Policy::Node;
    static_assert(std::is_trivially_copyable_v<Node> && std::is_trivially_default_constructible_v<Node>,
                  "NodeBank_Z nodes are plain records");
    static constexpr uint32_t kNodesPerBlock = 256;

    NodeBank_Z() = default;
    NodeBank_Z(const NodeBank_Z&) = delete;
    NodeBank_Z& operator=(const NodeBank_Z&) = delete;
    ~NodeBank_Z()
    {
        while (firstBlock) {
            Block* next = firstBlock->next;
            ReleaseBlock(firstBlock);
            firstBlock = next;
        }
    }

    /// A node with its fresh field values, from the first block that has a free one.
    Node* Alloc()
    {
        Block* block = firstBlock;
        while (block && block->freeCount == 0)
            block = block->next;
        if (!block)
            block = AppendBlock();
        Node* node = block->freeHead;
        block->freeHead = Policy::Link(*node);
        --block->freeCount;
        Policy::Fresh(*node);
        if (++usedCount > highWater)
            highWater = usedCount;
        return node;
    }

    /// Returns every node of the list that starts at first (chained by the link) to its block.
    void FreeNodes(Node* first)
    {
        while (first) {
            Node* next = Policy::Link(*first);
            Block* block = FindBlock(first);
            ENGINE_CHECK(block != nullptr, "NodeBank_Z node freed to a bank that does not hold it");
            ENGINE_CHECK(block->freeCount < kNodesPerBlock, "NodeBank_Z node freed twice");
            Policy::Link(*first) = block->freeHead;
            block->freeHead = first;
            ++block->freeCount;
            --usedCount;
            first = next;
        }
    }

    /// Frees every block whose 256 nodes are all free, releasing what the nodes own first.
    void Compact()
    {
        Block** link = &firstBlock;
        while (*link) {
            Block* block = *link;
            if (block->freeCount == kNodesPerBlock) {
                *link = block->next;
                ReleaseBlock(block);
                totalCount -= kNodesPerBlock;
            } else {
                link = &block->next;
            }
        }
    }

    uint32_t GetUsedCount() const { return usedCount; }
    uint32_t GetTotalCount() const { return totalCount; }
    uint32_t GetHighWater() const { return highWater; }
    uint32_t GetBlockCount() const
    {
        uint32_t blocks = 0;
        for (const Block* block = firstBlock; block; block = block->next)
            ++blocks;
        return blocks;
    }

private:
    struct Block {
        Block* next;
        Node nodes[kNodesPerBlock];
        Node* freeHead;
        Node* first;
        Node* last;
        uint32_t freeCount;
    };

    Block* AppendBlock()
    {
        Block* block = new Block{};  // zeroed: Compact reads nodes that were never handed out
        block->next = nullptr;
        for (uint32_t i = 0; i + 1 < kNodesPerBlock; ++i)
            Policy::Link(block->nodes[i]) = &block->nodes[i + 1];
        Policy::Link(block->nodes[kNodesPerBlock - 1]) = nullptr;
        block->freeHead = &block->nodes[0];
        block->first = &block->nodes[0];
        block->last = &block->nodes[kNodesPerBlock - 1];
        block->freeCount = kNodesPerBlock;
        Block** link = &firstBlock;
        while (*link)
            link = &(*link)->next;
        *link = block;
        totalCount += kNodesPerBlock;
        return block;
    }

    Block* FindBlock(const Node* node) const
    {
        // Nodes of different blocks are unrelated objects: compare addresses through std::less.
        const std::less_equal<const Node*> lessEqual;
        for (Block* block = firstBlock; block; block = block->next) {
            if (lessEqual(block->first, node) && lessEqual(node, block->last))
                return block;
        }
        return nullptr;
    }

    static void ReleaseBlock(Block* block)
    {
        for (Node& node : block->nodes)
            Policy::ReleaseOwned(node);
        delete block;
    }

    Block* firstBlock = nullptr;
    uint32_t usedCount = 0;
    uint32_t totalCount = 0;
    uint32_t highWater = 0;
};
