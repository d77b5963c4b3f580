/*
 * Keeps shader sets in a tree of integer keys, one level for each key of a path, with siblings
 * linked in ascending key order. FindTopNode and FindChildNode build a path step by step,
 * inserting what is missing, and AttachShaderSet hangs a set on the node reached. Copying and
 * collecting start from the exact match of WalkPath, while FindShaderSet does its own, looser
 * walk. Nodes and sets live in two pools and link to one another by address; ExportNodes and
 * ImportNodes trade those links for indices and back.
 */
#include "platform/device/ShaderSetTree.h"

#include "engine/kernel/EngineCheck.h"

#include <unordered_map>

namespace {

// The size test comes first, so an index at the end of the span is not read. The paths {3, 7, -1,
// 5} and {3, 7} both end at index 2.
bool EndsShaderPath(std::span<const int32_t> path, size_t index)
{
    return index >= path.size() || path[index] == ShaderSetNode::kNoKey;
}

// The node with the key in a sorted sibling list, or null when a larger key or the end comes first.
const ShaderSetNode* FindSiblingWithKey(const ShaderSetNode* node, int32_t key)
{
    for (; node != nullptr && node->key <= key; node = node->nextSibling)
        if (node->key == key)
            return node;
    return nullptr;
}

} // namespace

ShaderSetNode* ShaderSetTree::NewNode(int32_t key)
{
    ShaderSetNode& node = nodes.Add();
    // Clear leaves the pool its pages, so the record may have served before: Reset drops old links
    // and the old set.
    node.Reset();
    node.key = key;
    return &node;
}

// The caller picks the place: the key must lie between the node's key and its next sibling's, or
// the early stops of the sorted searches would miss nodes.
ShaderSetNode* ShaderSetTree::InsertAfter(ShaderSetNode& node, int32_t key)
{
    ShaderSetNode* made = NewNode(key);
    made->nextSibling = node.nextSibling;
    node.nextSibling = made;
    return made;
}

ShaderSetNode* ShaderSetTree::FindTopNode(int32_t key)
{
    // Ends as the last node with a smaller key. Null means the key belongs at the front, which
    // also covers an empty tree.
    ShaderSetNode* before = nullptr;
    for (ShaderSetNode* node = firstTop; node != nullptr && node->key <= key; node = node->nextSibling) {
        if (node->key == key)
            return node;
        before = node;
    }
    if (before != nullptr)
        return InsertAfter(*before, key);
    ShaderSetNode* made = NewNode(key);
    made->nextSibling = firstTop;
    firstTop = made;
    return made;
}

ShaderSetNode* ShaderSetTree::FindChildNode(int32_t key, ShaderSetNode& node)
{
    if (node.firstChild == nullptr) {
        node.firstChild = NewNode(key);
        return node.firstChild;
    }
    ShaderSetNode* before = nullptr;
    for (ShaderSetNode* child = node.firstChild; child != nullptr && child->key <= key; child = child->nextSibling) {
        if (child->key == key)
            return child;
        before = child;
    }
    if (before != nullptr)
        return InsertAfter(*before, key);
    // The parent's child pointer stays put (a copy in progress may hold it): the first child node
    // takes the new key and hands its content to a new node behind it.
    ShaderSetNode* first = node.firstChild;
    // With children 4 and 6 and a new key 2, the node that held 4 becomes 2, and a new node
    // carries 4 with its subtree, its set and its link to 6. A pointer taken earlier to child 4
    // now means 2.
    ShaderSetNode* moved = NewNode(first->key);
    *moved = *first;
    first->Reset();
    first->key = key;
    first->nextSibling = moved;
    return first;
}

// A set the node had before stays in the pool and stays valid for other nodes that share it; this
// node just stops pointing at it.
ShaderSet* ShaderSetTree::AttachShaderSet(ShaderSetNode& node)
{
    ShaderSet& set = sets.Add();
    set.Reset();
    node.value = &set;
    return &set;
}

// Exact match at every level, null at the first missing key. An empty path also gives null,
// because found is set only inside the loop.
const ShaderSetNode* ShaderSetTree::WalkPath(std::span<const int32_t> path) const
{
    const ShaderSetNode* list = firstTop;
    const ShaderSetNode* found = nullptr;
    for (size_t i = 0; !EndsShaderPath(path, i); ++i) {
        found = FindSiblingWithKey(list, path[i]);
        if (found == nullptr)
            return nullptr;
        list = found->firstChild;
    }
    return found;
}

void ShaderSetTree::CopyShaderSubtree(std::span<const int32_t> destination, std::span<const int32_t> source,
                                      bool duplicate, ShaderSetList* oldSets, ShaderSetList* newSets)
{
    const ShaderSetNode* sourceNode = WalkPath(source);
    // Tested before the destination path is made, so a copy that has nothing to do adds no nodes.
    if (sourceNode == nullptr || sourceNode->firstChild == nullptr || EndsShaderPath(destination, 0))
        return;
    ShaderSetNode* target = FindTopNode(destination[0]);
    for (size_t i = 1; !EndsShaderPath(destination, i); ++i)
        target = FindChildNode(destination[i], *target);

    struct Pair {
        const ShaderSetNode* source;
        ShaderSetNode* destination;
    };
    Pair stack[kStackEntries];
    uint32_t depth = 0;
    // Pairs a source list with the destination node for its first key. FindChildNode inserts that
    // node if needed, so the two lists start level and can be merged forward.
    stack[depth++] = {sourceNode->firstChild, FindChildNode(sourceNode->firstChild->key, *target)};
    while (depth > 0) {
        Pair pair = stack[--depth];
        while (pair.source != nullptr) {
            if (pair.source->firstChild != nullptr) {
                ENGINE_CHECK(depth < kStackEntries, "shader set copy deeper than its 64-entry stack");
                // An entry is pushed for every sibling that has children, and they wait until the
                // list is done: ten such siblings leave ten entries, so the width of a list counts
                // against the limit too.
                stack[depth++] = {pair.source->firstChild,
                                  FindChildNode(pair.source->firstChild->key, *pair.destination)};
            }
            // Overwrites what the destination node held, even with null. Destination nodes whose
            // keys the source lacks are left alone.
            pair.destination->value = pair.source->value;
            if (pair.source->value != nullptr && duplicate) {
                oldSets->Add(pair.source->value);
                newSets->Add(AttachShaderSet(*pair.destination));
            }
            pair.source = pair.source->nextSibling;
            if (pair.source == nullptr)
                break;
            // Both lists are sorted, so the next key lies forward of the current destination node.
            ShaderSetNode* at = pair.destination;
            // With source keys 1 and 4 and destination keys 1, 2 and 6, this steps from 1 to 2,
            // stops before 6, and 4 is inserted between them.
            while (at->nextSibling != nullptr && at->nextSibling->key < pair.source->key)
                at = at->nextSibling;
            if (at->nextSibling != nullptr && at->nextSibling->key == pair.source->key)
                pair.destination = at->nextSibling;
            else
                pair.destination = InsertAfter(*at, pair.source->key);
        }
    }
}

void ShaderSetTree::CollectShaderSets(std::span<const int32_t> path, ShaderSetList& list) const
{
    const ShaderSetNode* found = WalkPath(path);
    if (found == nullptr || found->firstChild == nullptr)
        return;
    // Each entry is the rest of a sibling list still to visit, so the stack is as deep as the tree.
    const ShaderSetNode* stack[kStackEntries];
    uint32_t depth = 0;
    stack[depth++] = found->firstChild;
    while (depth > 0) {
        const ShaderSetNode* node = stack[--depth];
        while (node != nullptr) {
            if (node->firstChild != nullptr) {
                if (node->nextSibling != nullptr) {
                    ENGINE_CHECK(depth < kStackEntries, "shader set collection deeper than its 64-entry stack");
                    stack[depth++] = node->nextSibling;
                }
                node = node->firstChild;
                continue;
            }
            if (node->value != nullptr)
                list.Add(node->value);
            node = node->nextSibling;
        }
    }
}

ShaderSet* ShaderSetTree::FindShaderSet(std::span<const int32_t> path) const
{
    ShaderSet* result = nullptr;
    const ShaderSetNode* list = firstTop;
    for (size_t i = 0; !EndsShaderPath(path, i); ++i) {
        const ShaderSetNode* taken = nullptr;
        for (const ShaderSetNode* node = list; node != nullptr; node = node->nextSibling) {
            // With siblings 0, 2 and 5, key 3 meets 5 and returns the set of 5 at once, even if it
            // is null, without looking at the remaining keys. Key 9 reaches the end and goes on
            // below 5.
            if (node->key > path[i])
                return node->value;
            if (node->key == path[i] || node->nextSibling == nullptr) {
                taken = node;
                break;
            }
        }
        if (taken == nullptr)
            return result;
        result = taken->value;
        if (taken->firstChild == nullptr)
            return result;
        list = taken->firstChild;
    }
    return result;
}

void ShaderSetTree::Clear()
{
    firstTop = nullptr;
    sets.Clear();
    nodes.Clear();
}

int32_t ShaderSetTree::ExportNodes(std::vector<IndexedShaderSetNode>& out) const
{
    std::unordered_map<const ShaderSetNode*, int32_t> nodeIndex;
    std::unordered_map<const ShaderSet*, int32_t> setIndex;
    for (uint32_t i = 0; i < nodes.Count(); ++i)
        nodeIndex.emplace(&nodes[i], static_cast<int32_t>(i));
    for (uint32_t i = 0; i < sets.Count(); ++i)
        setIndex.emplace(&sets[i], static_cast<int32_t>(i));
    const auto indexOf = [](const auto& index, const auto* pointer) {
        return pointer != nullptr ? index.at(pointer) : -1;
    };
    out.clear();
    out.reserve(nodes.Count());
    for (uint32_t i = 0; i < nodes.Count(); ++i) {
        const ShaderSetNode& node = nodes[i];
        out.push_back({node.key, indexOf(nodeIndex, node.nextSibling), indexOf(nodeIndex, node.firstChild),
                       indexOf(setIndex, node.value)});
    }
    return indexOf(nodeIndex, firstTop);
}

void ShaderSetTree::ImportNodes(std::span<const IndexedShaderSetNode> imported, int32_t top, uint32_t setCount)
{
    // Indices count from the start of the pools, so records already there would shift the links to
    // wrong targets.
    ENGINE_CHECK(nodes.Count() == 0 && sets.Count() == 0, "shader set nodes imported into a tree that has some");
    for (uint32_t i = 0; i < setCount; ++i)
        sets.Add().Reset();
    // Every node first, so that each link finds its target made.
    for (size_t i = 0; i < imported.size(); ++i)
        nodes.Add().Reset();
    const auto nodeAt = [this](int32_t index) { return index >= 0 ? &nodes[static_cast<uint32_t>(index)] : nullptr; };
    for (size_t i = 0; i < imported.size(); ++i) {
        const IndexedShaderSetNode& from = imported[i];
        ShaderSetNode& node = nodes[static_cast<uint32_t>(i)];
        node.key = from.key;
        node.nextSibling = nodeAt(from.nextSibling);
        node.firstChild = nodeAt(from.firstChild);
        node.value = from.value >= 0 ? &sets[static_cast<uint32_t>(from.value)] : nullptr;
    }
    firstTop = nodeAt(top);
}

// One missing or unloaded program in a counted pass is enough for false; slots past passCount are
// not looked at.
bool IsShaderSetLoaded(const ShaderSet& set)
{
    for (int32_t pass = 0; pass < set.passCount; ++pass) {
        const PShaderDecl_Z* pixel = set.pixelPrograms[pass];
        const VShaderDecl_Z* vertex = set.vertexPrograms[pass];
        if (pixel == nullptr || vertex == nullptr || !pixel->IsLoaded() || !vertex->IsLoaded())
            return false;
    }
    return true;
}
