#include "engine/world/WorldRef_Z.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/play/PlayHandles.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/WorldManager_Z.h"

// Inserting and removing a reference spawns and releases the game objects of its tree in the
// game of the world it hangs in, so these two live with the games.

namespace {

// The game shown on the world of that world index, or null.
Game_Z* GameOfWorldIndex(int16_t index)
{
    if (index < 0 || gData.worldManager == nullptr || gData.gameManager == nullptr)
        return nullptr;
    const Handle_Z world = gData.worldManager->GetSlot(index);
    if (world.Get() == nullptr)
        return nullptr;
    return gData.gameManager->GetGame(gData.gameManager->FindGame(world));
}

// Takes the node out of its parent's child list, keeping its own children.
void Unhang(Node_Z& node)
{
    Node_Z* parent = node.parent;
    if (node.prevSibling != nullptr)
        node.prevSibling->nextSibling = node.nextSibling;
    else if (parent != nullptr && parent->firstChild == &node)
        parent->firstChild = node.nextSibling;
    if (node.nextSibling != nullptr)
        node.nextSibling->prevSibling = node.prevSibling;
    node.parent = nullptr;
    node.prevSibling = nullptr;
    node.nextSibling = nullptr;
}


// The root becomes a child of the attach node: its first child when it has none, else its last,
// so that children the attach node already has stay in its list.
void Hang(Node_Z& root, Node_Z& attach)
{
    if (root.parent != nullptr)
        Unhang(root);
    root.parent = &attach;
    root.prevSibling = nullptr;
    if (attach.firstChild == nullptr) {
        attach.firstChild = &root;
        return;
    }
    Node_Z* last = attach.firstChild;
    while (last->nextSibling != nullptr && last->nextSibling != &root)
        last = last->nextSibling;
    last->nextSibling = &root;
    root.prevSibling = last;
}

Node_Z* LiveNamedNode(NameKey_Z key)
{
    const ClassManager_Z* classes = gData.classManager;
    return classes != nullptr ? NodeOf(classes->FindNamedObject(key)) : nullptr;
}

} // namespace

bool WorldRef_Z::Insert(Handle_Z attachNode)
{
    Node_Z* root = LiveNamedNode(resources.rootKey);
    resources.root = root != nullptr ? root->GetHandle() : Handle_Z();
    Node_Z* attach = NodeOf(attachNode);
    if (root == nullptr || attach == nullptr || root == attach || attach->HasAncestor(root->GetHandle()))
        return true;
    Hang(*root, *attach);
    root->flags |= Node_Z::kTransformDirty;
    attach->MarkAncestors(0, 1);
    root->Update();

    DynArray_Z<Handle_Z, 32> tree;
    root->CollectHandles(tree, false);
    for (const Handle_Z& handle : tree)
        if (Node_Z* node = NodeOf(handle))
            node->SetWorld(attach->worldIndex);

    if (Game_Z* game = GameOfWorldIndex(attach->worldIndex)) {
        game->SpawnTree(root->GetHandle());
        if (ABC_ScriptManager* scripts = ABC_ScriptManager::Instance())
            scripts->OnWorldRefLoaded(game->GetHandle(), root->GetHandle());
    }
    return true;
}

bool WorldRef_Z::Remove()
{
    Node_Z* root = GetRoot();
    if ((flags & kFlagRemovable) == 0 || root == nullptr)
        return false;
    Node_Z* attach = root->parent;
    Game_Z* game = attach != nullptr ? GameOfWorldIndex(attach->worldIndex) : nullptr;
    const Handle_Z rootHandle = resources.root;
    resources.root = Handle_Z();
    if (game != nullptr)
        if (ABC_ScriptManager* scripts = ABC_ScriptManager::Instance())
            scripts->OnWorldRefRemoved(game->GetHandle(), rootHandle);

    const bool reading = gData.classManager != nullptr && gData.classManager->IsBigFileRead();
    for (const NameKey_Z key : nodeKeys) {
        Node_Z* node = LiveNamedNode(key);
        if (node == nullptr)
            continue;
        if (node->worldIndex >= 0)
            node->SetWorld(Node_Z::kNoWorld);
        if (!reading)
            continue;
        node->Detach(true);
        if (game != nullptr)
            game->ReleaseTree(node->GetHandle());
    }
    if (root->parent != nullptr)
        Unhang(*root);
    return true;
}
