/*
 * Loads a reference to a piece of scene and splices that piece into or out of the live node tree.
 * After loading, PostLink empties the root, and Insert finds it by key, hangs it under the attach
 * node, hands that node's world down the subtree and tells the game and then the scripts. Remove
 * tells the scripts first and then takes the nodes out of the world. The game steps are skipped
 * when the world shows no game.
 */
#include "engine/scene/WorldRef_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/ABC_ScriptManager.h"
#include "engine/scene/GameManager_Z.h"
#include "engine/scene/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/StoredArray.h"
#include "engine/scene/WorldManager_Z.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

Node_Z* NodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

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
    // Without a previous sibling the node should head its parent's list, so the head moves on; the
    // check leaves a list that starts with another node alone.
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
    // The old links go first, or the former siblings would still lead to root. Hanging it again
    // under the same parent moves it to the end.
    if (root.parent != nullptr)
        Unhang(root);
    root.parent = &attach;
    root.prevSibling = nullptr;
    if (attach.firstChild == nullptr) {
        attach.firstChild = &root;
        return;
    }
    Node_Z* last = attach.firstChild;
    // Stops in front of root if it is still linked behind another child, so the walk does not step
    // onto the node being added.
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

WorldRef_Z::WorldRef_Z()
{
    type = static_cast<uint16_t>(ObjectType::WorldRef);
}

// Reads the parts in their stored order and gives up at the first failure. The outputs may then be
// partly filled, which is why Load passes in temporaries.
bool WorldRef_Z::ReadPayload(ByteReader& cursor, WorldResources_Z& block, DynArray_Z<Record, 8>& readRecords,
                             uint32_t (&readValues)[6], DynArray_Z<Pair, 8>& readPairs, std::string& readName,
                             DynArray_Z<NameKey_Z, 32>& readKeys)
{
    if (!block.Load(cursor))
        return false;
    const bool recordsRead = ReadStoredArray(cursor, readRecords, sizeof(Record), [](ByteReader& r) {
        Record record;
        for (uint32_t& word : record.words)
            word = r.ReadU32();
        return record;
    });
    if (!recordsRead)
        return false;
    for (uint32_t& value : readValues)
        value = cursor.ReadU32();
    const bool pairsRead = !cursor.Failed() && ReadStoredArray(cursor, readPairs, sizeof(Pair), [](ByteReader& r) {
        const uint32_t first = r.ReadU32();
        return Pair{first, r.ReadU32()};
    });
    if (!pairsRead)
        return false;
    const uint32_t nameBytes = cursor.ReadU32();
    const uint8_t* text = cursor.Failed() ? nullptr : cursor.ReadSpan(nameBytes);
    // A null span is an error only when bytes were expected; a length of 0 gives an empty name.
    if (text == nullptr && nameBytes != 0)
        return false;
    // The stored name is zero-terminated within its bytes.
    const char* chars = reinterpret_cast<const char*>(text);
    // The length is bounded by the stored size: 8 bytes holding "dock" and four zeros give 4
    // characters, and a text without a zero ends at byte 8.
    readName.assign(chars != nullptr ? chars : "", chars != nullptr ? strnlen(chars, nameBytes) : 0);
    if (!ReadStoredWords(cursor, readKeys))
        return false;
    // The last word is read only to move past it and to notice a short payload.
    cursor.ReadU32();
    return !cursor.Failed();
}

bool WorldRef_Z::Load(ByteReader& cursor)
{
    // A first reading into a scratch block checks the whole payload, so that a short one leaves
    // the reference as it was.
    ByteReader probe = cursor;
    WorldResources_Z scratch;
    DynArray_Z<Record, 8> readRecords;
    uint32_t readValues[6] = {};
    DynArray_Z<Pair, 8> readPairs;
    std::string readName;
    DynArray_Z<NameKey_Z, 32> readKeys;
    if (!ReadPayload(probe, scratch, readRecords, readValues, readPairs, readName, readKeys)) {
        LogF(kLogChannel, 0, ">? WorldRef_Z: the payload runs short at byte %zu", probe.Position());
        return false;
    }
    // The member block is read again from the same bytes, as the scratch one is not moved over.
    // The cursor then jumps to where the probe ended.
    resources.Load(cursor);
    cursor = probe;
    records = std::move(readRecords);
    // Of the six words read, five go to values and the sixth to extraValue.
    for (int i = 0; i < 5; ++i)
        values[i] = readValues[i];
    extraValue = readValues[5];
    pairs = std::move(readPairs);
    name = std::move(readName);
    nodeKeys = std::move(readKeys);
    return true;
}

void WorldRef_Z::LinkHandles()
{
    Object_Z::LinkHandles();
    resources.LinkHandles();
}

void WorldRef_Z::PostLink()
{
    resources.PostLink();
    // The piece's root is looked up when the reference is inserted, not when it is loaded.
    resources.root = Handle_Z();
    // An unnamed reference takes its name key in decimal as its name.
    if (name.empty())
        name = std::to_string(GetNameKey());
}

void WorldRef_Z::Finalize()
{
    resources.Finalize();
}

bool WorldRef_Z::Mark()
{
    if (!Object_Z::Mark())
        return false;
    resources.Mark();
    return true;
}

Node_Z* WorldRef_Z::GetRoot() const
{
    return NodeOf(resources.root);
}

void WorldRef_Z::Refresh()
{
    if (Node_Z* root = GetRoot())
        root->Update();
}

bool WorldRef_Z::Insert(Handle_Z attachNode)
{
    Node_Z* root = LiveNamedNode(resources.rootKey);
    resources.root = root != nullptr ? root->GetHandle() : Handle_Z();
    Node_Z* attach = NodeOf(attachNode);
    // A root hung under itself or one of its own descendants would make a loop in the tree. These
    // cases answer true like a finished insertion, with resources.root already set.
    if (root == nullptr || attach == nullptr || root == attach || attach->HasAncestor(root->GetHandle()))
        return true;
    Hang(*root, *attach);
    // The new parent makes the old transform stale, so the flag is set before Update runs.
    root->flags |= Node_Z::kTransformDirty;
    attach->MarkAncestors(0, 1);
    root->Update();

    // Handles are collected first and resolved one by one, so the walk does not depend on what
    // SetWorld changes.
    DynArray_Z<Handle_Z, 32> tree;
    root->CollectHandles(tree, false);
    for (const Handle_Z& handle : tree)
        if (Node_Z* node = NodeOf(handle))
            node->SetWorld(attach->worldIndex);

    // Runs after the whole subtree has its world, so spawning and the scripts see the final index.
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
    // The game is found through the parent now, because the parent link is cut further down.
    Node_Z* attach = root->parent;
    Game_Z* game = attach != nullptr ? GameOfWorldIndex(attach->worldIndex) : nullptr;
    const Handle_Z rootHandle = resources.root;
    // Emptied before the scripts are called, so a nested Remove finds no root and answers false.
    // The copy still names the root for them.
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
        // Only while a big file is being read are the nodes detached and released one by one;
        // otherwise they lose their world but keep their places under the root.
        if (!reading)
            continue;
        node->Detach(true);
        if (game != nullptr)
            game->ReleaseTree(node->GetHandle());
    }
    // The parent is read again, since the loop may already have detached the root if its key is
    // listed.
    if (root->parent != nullptr)
        Unhang(*root);
    return true;
}
