/*
 * Tests a bank that hands out nodes from blocks of 256 and takes them back as linked chains. A
 * policy class tells the bank how to reach a node's link, reset a node and release what it owns.
 * Freed nodes stay in their block for reuse until Compact drops the blocks that are wholly free.
 */
#include "engine/kernel/NodeBank_Z.h"

#include "tests/support/ThrowingChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

/// A message node: link, two words, a time and a value with its no-value mark.
struct MessageNode {
    MessageNode* link;
    uint32_t sender;
    uint32_t key;
    float time;
    float value;
};

struct MessagePolicy {
    using Node = MessageNode;
    static Node*& Link(Node& node) { return node.link; }
    // The null link matters beyond the reset: a node fresh from Alloc can go straight to FreeNodes
    // as a chain of one.
    static void Fresh(Node& node) { node = {nullptr, 0, 0, -1.0f, -1612.0f}; }
    static void ReleaseOwned(Node&) {}
};

/// A node that owns a heap buffer, which compaction must free.
struct BufferNode {
    BufferNode* link;
    char* buffer;
    uint32_t size;
};

struct BufferPolicy {
    using Node = BufferNode;
    static Node*& Link(Node& node) { return node.link; }
    static void Fresh(Node& node) { node = {nullptr, nullptr, 0}; }
    static void ReleaseOwned(Node& node)
    {
        if (node.size != 0)
            std::free(node.buffer);
        // With the size at 0, a second call on the same node frees nothing.
        node.size = 0;
    }
};

/// Chains nodes into one list through their links, in the given order.
template <class Node>
Node* Chain(const std::vector<Node*>& nodes)
{
    // The last link must be null, because FreeNodes follows the links to find the end of the
    // chain.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->link = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
    return nodes.empty() ? nullptr : nodes[0];
}

} // namespace

TEST(NodeBank, FreshNodesGetThePolicyValues)
{
    NodeBank_Z<MessagePolicy> bank;
    MessageNode* node = bank.Alloc();
    // Dirties the node, so the values read after the second Alloc must come from the policy.
    node->sender = 5;
    node->value = 3.0f;
    bank.FreeNodes(node);
    MessageNode* again = bank.Alloc();
    EXPECT_EQ(again, node);  // the freed node is the head of its block's free list
    EXPECT_EQ(again->link, nullptr);
    EXPECT_EQ(again->sender, 0u);
    EXPECT_EQ(again->time, -1.0f);
    EXPECT_EQ(again->value, -1612.0f);
}

TEST(NodeBank, GrowsASecondBlockAtThe257thNodeAndCompactsOnlyFreeBlocks)
{
    NodeBank_Z<MessagePolicy> bank;
    std::vector<MessageNode*> first;
    for (int i = 0; i < 256; ++i)
        first.push_back(bank.Alloc());
    EXPECT_EQ(bank.GetBlockCount(), 1u);
    EXPECT_EQ(first[1], first[0] + 1);  // handed out in address order
    MessageNode* second = bank.Alloc();
    EXPECT_EQ(bank.GetBlockCount(), 2u);
    EXPECT_EQ(bank.GetTotalCount(), 512u);
    EXPECT_EQ(bank.GetUsedCount(), 257u);

    bank.FreeNodes(Chain(first));
    EXPECT_EQ(bank.GetUsedCount(), 1u);
    // The high-water mark keeps the peak of 256 + 1 nodes although one is left in use.
    EXPECT_EQ(bank.GetHighWater(), 257u);
    bank.Compact();
    EXPECT_EQ(bank.GetBlockCount(), 1u);
    EXPECT_EQ(bank.GetTotalCount(), 256u);
    second->sender = 77;  // the surviving block is still ours

    bank.FreeNodes(second);
    bank.Compact();
    EXPECT_EQ(bank.GetBlockCount(), 0u);
    EXPECT_EQ(bank.GetTotalCount(), 0u);
}

TEST(NodeBank, FreedNodeIsReusedBeforeAnyNodeOfALaterBlock)
{
    NodeBank_Z<MessagePolicy> bank;
    std::vector<MessageNode*> nodes;
    for (int i = 0; i < 300; ++i)
        nodes.push_back(bank.Alloc());
    // Node 10 lies in the first block and node 280 in the second, at slot 280 - 256 = 24. Once
    // both are reused, the next node is slot 44 of the second block, right after nodes[299] in
    // slot 43.
    bank.FreeNodes(Chain(std::vector<MessageNode*>{nodes[10], nodes[280]}));
    EXPECT_EQ(bank.Alloc(), nodes[10]);
    EXPECT_EQ(bank.Alloc(), nodes[280]);
    EXPECT_EQ(bank.Alloc(), nodes[299] + 1);
}

TEST(NodeBank, CompactFreesWhatFreeNodesOwn)
{
    NodeBank_Z<BufferPolicy> bank;
    BufferNode* node = bank.Alloc();
    node->buffer = static_cast<char*>(std::malloc(32));
    node->size = 32;
    bank.FreeNodes(node);
    bank.Compact();  // the sanitizer build reports the buffer if it leaks
    EXPECT_EQ(bank.GetBlockCount(), 0u);
}

TEST(NodeBank, RefusesForeignAndTwiceFreedNodes)
{
    ThrowingChecks checks;
    NodeBank_Z<MessagePolicy> bank;
    MessageNode foreign{};
    bank.Alloc();
    EXPECT_THROW(bank.FreeNodes(&foreign), CheckFailed);

    NodeBank_Z<MessagePolicy> full;
    std::vector<MessageNode*> nodes;
    for (int i = 0; i < 256; ++i)
        nodes.push_back(full.Alloc());
    full.FreeNodes(Chain(nodes));
    // Cuts the node out of the free chain, so the second call passes one node only. All 256 are
    // already free, and taking it back would count 257 in a block of 256.
    nodes[0]->link = nullptr;
    EXPECT_THROW(full.FreeNodes(nodes[0]), CheckFailed);
}
