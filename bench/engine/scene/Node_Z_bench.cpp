/*
 * Times world matrix updates on a fixed three-level node tree, once with all branches marked dirty
 * and once with a few leaves moved. The tree links its nodes by hand and lends its two matrix
 * pools to gData for as long as it lives, so only one tree may exist at a time.
 */
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace {

constexpr int kBranches = 100;
constexpr int kLeavesPerBranch = 99;

/// A 10,001-node tree: a root, 100 branches under it and 99 leaves under each branch.
class NodeTree {
public:
    NodeTree()
    {
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        Node_Z& root = nodes.emplace_back();
        // Nodes are stored depth first: the root is 0, branch b is 1 + 100 * b, and its leaves
        // fill the 99 places after it.
        for (int b = 0; b < kBranches; ++b) {
            Node_Z& branch = Add(root);
            branch.localPosition = Vec3f(static_cast<float>(b) * 10.0f, 0.0f, 0.0f);
            branch.localRotation = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), 0.01f * static_cast<float>(b));
            for (int l = 0; l < kLeavesPerBranch; ++l)
                Add(branch).localPosition = Vec3f(0.0f, 1.0f, static_cast<float>(l));
        }
    }
    ~NodeTree()
    {
        // The nodes go first, while both pools are still set in gData, so their destructors run
        // with the same globals as their constructors.
        nodes.clear();
        gData.matrixBuffer1 = nullptr;
        gData.matrixBuffer2 = nullptr;
    }

    Node_Z& Root() { return nodes.front(); }
    Node_Z& At(size_t i) { return nodes[i]; }
    size_t Size() const { return nodes.size(); }

private:
    // Puts the new node at the head of the parent's child list, so siblings are walked in reverse
    // order of creation. It sets the dirty flag itself, which lets the constructor write the local
    // position and rotation straight into the fields afterwards.
    Node_Z& Add(Node_Z& parent)
    {
        Node_Z& node = nodes.emplace_back();
        node.parent = &parent;
        node.nextSibling = parent.firstChild;
        if (parent.firstChild != nullptr)
            parent.firstChild->prevSibling = &node;
        parent.firstChild = &node;
        node.flags |= Node_Z::kTransformDirty;
        return node;
    }

    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    // A deque keeps references to its elements valid when it grows at the end. The parent and
    // sibling pointers, and the branch reference held while leaves are added, depend on that; a
    // vector would move the nodes.
    std::deque<Node_Z> nodes;
};

} // namespace

// Every node dirty: the whole tree's world matrices rebuilt, as after a world is placed.
static void BM_NodeTreeFullUpdate(benchmark::State& state)
{
    NodeTree tree;
    for (auto _ : state) {
        // The flags are written directly, without setters, to keep the marking cheap beside the
        // update being measured.
        for (Node_Z* branch = tree.Root().firstChild; branch != nullptr; branch = branch->nextSibling)
            branch->flags |= Node_Z::kTransformDirty;
        tree.Root().flags |= Node_Z::kDescendantDirty;
        tree.Root().Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(tree.Size()));
}
BENCHMARK(BM_NodeTreeFullUpdate);

// One leaf in a hundred moved per frame: setters mark the dirty part, Update walks only it.
static void BM_NodeTreeSparseMoves(benchmark::State& state)
{
    NodeTree tree;
    tree.Root().Update();
    float offset = 0.0f;
    for (auto _ : state) {
        // A new offset each frame gives the setters a position that differs from the last one.
        offset += 0.5f;
        // Index 150 is leaf 48 of branch 1 and 250 is leaf 48 of branch 2, so the moves hit leaves
        // and no branch.
        for (size_t i = 150; i < tree.Size(); i += 100)
            tree.At(i).SetPosition(Vec3f(offset, 2.0f, 3.0f));
        tree.Root().Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(tree.Size() / 100));
}
BENCHMARK(BM_NodeTreeSparseMoves);
