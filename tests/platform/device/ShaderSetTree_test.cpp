/*
 * Builds trees of shader sets from paths of integer keys and checks how they are ordered,
 * searched, collected, shared and copied. The cases add paths with AddKey and look at the result
 * through ChildKeys, Find and Collect. Sets are compared by address, so an expected match means
 * the very same set and not one with equal contents.
 */
#include "platform/device/ShaderSetTree.h"

#include "tests/platform/device/ShaderSetKeys.h"
#include "tests/support/ThrowingChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Follows the sibling chain without sorting, so the result shows the order the tree itself keeps.
std::vector<int32_t> ChildKeys(const ShaderSetNode& node)
{
    std::vector<int32_t> keys;
    for (const ShaderSetNode* child = node.firstChild; child != nullptr; child = child->nextSibling)
        keys.push_back(child->key);
    return keys;
}

// A lookup path ends with kNoKey, which is added here so that the cases can write just the keys.
// Collect passes its path as it is, without an end mark.
ShaderSet* Find(const ShaderSetTree& tree, std::initializer_list<int32_t> path)
{
    std::vector<int32_t> keys(path);
    keys.push_back(ShaderSetNode::kNoKey);
    return tree.FindShaderSet(keys);
}

std::vector<ShaderSet*> Collect(const ShaderSetTree& tree, std::vector<int32_t> path)
{
    ShaderSetList list;
    tree.CollectShaderSets(path, list);
    return std::vector<ShaderSet*>(list.begin(), list.end());
}

} // namespace

TEST(ShaderSetTree, ASmallerKeyTakesOverTheFirstChildNodeInPlace)
{
    ShaderSetTree tree;
    ShaderSetNode* parent = tree.FindTopNode(1);
    ShaderSetNode* five = tree.FindChildNode(5, *parent);
    ShaderSet* fiveSet = tree.AttachShaderSet(*five);
    tree.FindChildNode(9, *five);
    ShaderSetNode* const firstChild = parent->firstChild;

    // 2 is smaller than the first child's key 5. The contents of that node move to a new node
    // behind it and the old node takes key 2, so the parent's firstChild needs no change. A node
    // pointer held across such an insertion then stands for another key, as five does here.
    ShaderSetNode* two = tree.FindChildNode(2, *parent);
    ShaderSetNode* seven = tree.FindChildNode(7, *parent);

    EXPECT_EQ(ChildKeys(*parent), (std::vector<int32_t>{2, 5, 7}));
    EXPECT_EQ(parent->firstChild, firstChild);
    EXPECT_EQ(two, five) << "the node that held 5 now holds 2";
    EXPECT_EQ(two->value, nullptr);
    EXPECT_EQ(two->firstChild, nullptr);
    const ShaderSetNode* movedFive = two->nextSibling;
    EXPECT_EQ(movedFive->key, 5);
    EXPECT_EQ(movedFive->value, fiveSet);
    // The children move along with the key: 9 is still found below 5.
    EXPECT_EQ(ChildKeys(*movedFive), std::vector<int32_t>{9});
    EXPECT_EQ(movedFive->nextSibling, seven);
    EXPECT_EQ(tree.FindChildNode(5, *parent), movedFive) << "one node a key";
}

TEST(ShaderSetTree, TopLevelKeysStaySortedWithOneNodeAKey)
{
    ShaderSetTree tree;
    // The second 4 and the second 7 must find the nodes already there, and 0 must go before the
    // first node: six calls leave four nodes.
    for (int32_t key : {4, 1, 7, 4, 0, 7})
        tree.FindTopNode(key);
    std::vector<int32_t> keys;
    for (const ShaderSetNode* node = tree.FirstTopNode(); node != nullptr; node = node->nextSibling)
        keys.push_back(node->key);
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 1, 4, 7}));
}

TEST(ShaderSetTree, LookupsFallBackToTheNextLargerOrTheLastSibling)
{
    ShaderSetTree tree;
    ShaderSet* three = AddKey(tree, {1, 3});
    ShaderSet* six = AddKey(tree, {1, 6});
    ShaderSet* deep = AddKey(tree, {5, 2, 8});

    // The two fallbacks differ. A larger sibling ends the walk and its own set is the answer,
    // while the last sibling, standing in for a key beyond it, lets the walk go on below.
    EXPECT_EQ(Find(tree, {1, 4}), six) << "a key between siblings takes the larger one's set";
    EXPECT_EQ(Find(tree, {1, 3}), three);
    EXPECT_EQ(Find(tree, {1, 9}), six) << "a key beyond the last sibling goes through it";
    EXPECT_EQ(Find(tree, {9, 2, 8}), deep) << "a first key beyond every top-level key continues under the last";
    // 9 goes on under 5, then 0 meets the larger key 2 and the walk ends there. Had it gone on, it
    // would have reached the set at 8.
    EXPECT_EQ(Find(tree, {9, 0, 0}), nullptr) << "under the last top-level node, 0 stops at 2, which holds none";
    EXPECT_EQ(Find(tree, {5, 2, 8, 4}), deep) << "a path longer than the tree ends at the leaf";
    // Key 0 ends at the larger node 1; the 3 that follows is not used, although 1 has a child 3.
    EXPECT_EQ(Find(tree, {0, 3}), nullptr) << "the larger top-level node 1 holds no set itself";
    EXPECT_EQ(ShaderSetTree{}.FindShaderSet(std::vector<int32_t>{1, -1}), nullptr);
}

TEST(ShaderSetTree, CollectionTakesTheLeavesBelowAPath)
{
    ShaderSetTree tree;
    ShaderSet* a = AddKey(tree, {3, 0, 1});
    ShaderSet* b = AddKey(tree, {3, 0, 2});
    ShaderSet* c = AddKey(tree, {3, 4});
    AddKey(tree, {6, 1});
    ShaderSetNode* inner = tree.FindChildNode(0, *tree.FindTopNode(3));
    tree.AttachShaderSet(*inner);      // a node with children: its own set is not collected

    // Leaves come depth first and in key order: 0/1, 0/2, then 4.
    EXPECT_EQ(Collect(tree, {3}), (std::vector<ShaderSet*>{a, b, c}));
    EXPECT_EQ(Collect(tree, {3, 0}), (std::vector<ShaderSet*>{a, b}));
    EXPECT_TRUE(Collect(tree, {3, 4}).empty()) << "a node without children collects nothing, even with a set";
    // Collection has no fallback: 5 doesn't slide to 6, nor 9 to the last child 4.
    EXPECT_TRUE(Collect(tree, {5}).empty());
    EXPECT_TRUE(Collect(tree, {3, 9}).empty());
}

TEST(ShaderSetTree, SharingMakesASecondPathLeadToTheSameSets)
{
    ShaderSetTree tree;
    ShaderSet* a = AddKey(tree, {1, 2, 0, 0, 1});
    ShaderSet* b = AddKey(tree, {1, 2, 0, 0, 3});
    ShaderSet* c = AddKey(tree, {1, 2, 7, 1, 3});
    // This path lies under the destination before the sharing, with a key 5 that the source lacks.
    ShaderSet* own = AddKey(tree, {0, 2, 5, 0, 1});
    const uint32_t sets = tree.SetCount();

    // The destination comes first, then the source. New nodes are made below {0, 2}, but they
    // point to the source's sets, so the set count must not change.
    tree.ShareShaderSubtree(std::vector<int32_t>{0, 2}, std::vector<int32_t>{1, 2});

    EXPECT_EQ(tree.SetCount(), sets);
    EXPECT_EQ(Find(tree, {0, 2, 0, 0, 1}), a);
    EXPECT_EQ(Find(tree, {0, 2, 0, 0, 3}), b);
    EXPECT_EQ(Find(tree, {0, 2, 7, 1, 3}), c);
    EXPECT_EQ(Find(tree, {0, 2, 5, 0, 1}), own) << "keys the source lacks stay as they were";
    // The shared keys are merged in order around the existing one: 0 gives two sets, 5 the old
    // one, 7 the last.
    EXPECT_EQ(Collect(tree, {0, 2}), (std::vector<ShaderSet*>{a, b, own, c}));
}

TEST(ShaderSetTree, CopyingFromAMissingPathChangesNothing)
{
    ShaderSetTree tree;
    AddKey(tree, {1, 2, 0});
    AddKey(tree, {1, 4});       // a leaf: no children to copy
    const uint32_t nodes = tree.NodeCount();
    ShaderSetList oldSets;
    ShaderSetList newSets;
    // Four ways for a source to yield nothing: no child 3 under 1, no top-level node 2, a path
    // that runs on past a leaf, and a leaf itself. The source must match exactly, as a lookup's
    // fallback would have led from 3 to 4.
    for (std::vector<int32_t> source : {std::vector<int32_t>{1, 3}, {2, 2}, {1, 2, 0, 5}, {1, 4}}) {
        tree.CopyShaderSubtree(std::vector<int32_t>{0, 2}, source, true, &oldSets, &newSets);
        EXPECT_EQ(tree.NodeCount(), nodes);
    }
    EXPECT_EQ(oldSets.GetCount(), 0u);
    EXPECT_EQ(newSets.GetCount(), 0u);
    // The destination must not be built before the source is known to exist, or an empty node 0
    // would be left and would change later lookups.
    EXPECT_EQ(tree.FindTopNode(1), tree.FirstTopNode()) << "no top-level node 0 was made";
}

TEST(ShaderSetTree, DuplicatingCopyPairsOldAndNewSetsByPosition)
{
    ShaderSetTree tree;
    ShaderSet* a = AddKey(tree, {3, 0, 0, 0, 1});
    ShaderSet* b = AddKey(tree, {3, 0, 2, 0, 1});
    ShaderSet* c = AddKey(tree, {3, 0, 2, 13, 5});
    ShaderSetList oldSets;
    ShaderSetList newSets;

    // Passing true gives the destination sets of its own instead of sharing. Each old set and its
    // replacement are put at the same position of the two lists, which is how a caller matches
    // them.
    tree.CopyShaderSubtree(std::vector<int32_t>{2, 0}, std::vector<int32_t>{3, 0}, true, &oldSets, &newSets);

    ASSERT_EQ(oldSets.GetCount(), 3u);
    ASSERT_EQ(newSets.GetCount(), oldSets.GetCount());
    struct Copied {
        const ShaderSet* old;
        std::vector<int32_t> path;
    };
    // Each expected path is the old one with the prefix {3, 0} replaced by {2, 0}.
    const Copied copies[] = {{a, {2, 0, 0, 0, 1, -1}}, {b, {2, 0, 2, 0, 1, -1}}, {c, {2, 0, 2, 13, 5, -1}}};
    for (const Copied& copy : copies) {
        ShaderSet* const* at = std::find(oldSets.begin(), oldSets.end(), copy.old);
        ASSERT_NE(at, oldSets.end());
        // The distance from the start of the old list is the position to read in the new one.
        const ShaderSet* fresh = newSets[static_cast<uint32_t>(at - oldSets.GetArray())];
        EXPECT_EQ(tree.FindShaderSet(copy.path), fresh) << "the new set at the old one's position sits at its key";
        EXPECT_NE(fresh, copy.old);
        EXPECT_EQ(fresh->passCount, 1);
        EXPECT_EQ(fresh->vertexPrograms[0], nullptr);
    }
    EXPECT_EQ(Find(tree, {3, 0, 2, 13, 5}), c) << "the source keeps its sets";
}

TEST(ShaderSetTree, StacksPastSixtyFourEntriesStopAtTheCheckInsteadOfOverrunning)
{
    // While this object lives, a failed check throws CheckFailed, so the test can see the stop and
    // carry on.
    ThrowingChecks checks;
    // The collection keeps one unfinished sibling list per level: a spine of 70 levels, each with a
    // second child, needs 70 entries.
    ShaderSetTree deep;
    ShaderSetNode* node = deep.FindTopNode(0);
    for (int32_t level = 0; level < 70; ++level) {
        // Key 1 goes in first, then 0 takes its place at the front. The walk goes down through 0
        // and leaves 1 waiting at each level, which is what fills the stack.
        deep.AttachShaderSet(*deep.FindChildNode(1, *node));
        node = deep.FindChildNode(0, *node);
    }
    deep.AttachShaderSet(*node);
    ShaderSetList list;
    EXPECT_THROW(deep.CollectShaderSets(std::vector<int32_t>{0}, list), CheckFailed);

    // The copy keeps one pair per source node with children in the list it walks: 70 of them.
    ShaderSetTree wide;
    for (int32_t key = 0; key < 70; ++key)
        AddKey(wide, {0, key, 0});
    EXPECT_THROW(wide.ShareShaderSubtree(std::vector<int32_t>{5}, std::vector<int32_t>{0}), CheckFailed);

    // The same shape with 60 keys stays below the limit of 64 and must work in full, up to the
    // last key 59.
    ShaderSetTree fits;
    for (int32_t key = 0; key < 60; ++key)
        AddKey(fits, {0, key, 0});
    fits.ShareShaderSubtree(std::vector<int32_t>{5}, std::vector<int32_t>{0});
    EXPECT_EQ(Find(fits, {5, 59, 0}), Find(fits, {0, 59, 0}));
    EXPECT_EQ(Collect(fits, {5}).size(), 60u);
}

TEST(ShaderSetTree, ClearingForgetsEveryNodeAndSet)
{
    ShaderSetTree tree;
    AddKey(tree, {1, 2, 3});
    tree.Clear();
    EXPECT_EQ(tree.FirstTopNode(), nullptr);
    EXPECT_EQ(tree.SetCount(), 0u);
    EXPECT_EQ(tree.NodeCount(), 0u);
    EXPECT_EQ(Find(tree, {1, 2, 3}), nullptr);
    // A cleared tree can be used again, and the new set starts with one pass.
    ShaderSet* again = AddKey(tree, {4});
    EXPECT_EQ(again->passCount, 1);
    EXPECT_EQ(Find(tree, {4}), again);
}

TEST(ShaderSetTree, ASetIsLoadedWhenEveryPassHasBothDevicePrograms)
{
    ShaderSet set;
    // A new set has no programs yet and must not count as loaded.
    EXPECT_FALSE(IsShaderSetLoaded(set));
    VShaderDecl_Z vertex;
    PShaderDecl_Z pixel;
    set.vertexPrograms[0] = &vertex;
    set.pixelPrograms[0] = &pixel;
    EXPECT_FALSE(IsShaderSetLoaded(set)) << "declared but not loaded";
}
