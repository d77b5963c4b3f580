#pragma once

#include <cstdint>

class Node_Z;
class SeadHandle_Z;

/// What scene nodes and the spatial queries need of a world: its index, its two grids (and the
/// grids of its generated terrain and decor, when it has them) and its node lists. The world
/// class derives from it and enters itself in the table by its index. Main thread.
class NodeWorld {
public:
    static constexpr int16_t kMaxWorlds = 64;

    virtual ~NodeWorld();
    virtual int16_t GetWorldIndex() const = 0;
    virtual SeadHandle_Z* GetDisplayGrid() = 0;
    virtual SeadHandle_Z* GetCollisionGrid() = 0;
    virtual SeadHandle_Z* GetGeneratedGrid() { return nullptr; }
    virtual SeadHandle_Z* GetDecorGrid() { return nullptr; }
    /// Takes the node out of the grids and of the world's node lists.
    virtual void RemoveNode(Node_Z& node);
    /// Adds the node to the world's tracked nodes (kept out of the display grid).
    virtual void AddTrackedNode(Node_Z& node);

    /// The world of an index of the world table, or null.
    static NodeWorld* Get(int16_t index);
    /// Enters (or with null removes) a world at an index; false for an index out of the table.
    static bool Set(int16_t index, NodeWorld* world);
};

/// Registers or moves the node in the world's grids by its bounds: in the display grid unless
/// the node (0x20000) or its object (0x4) excludes it, in the collision grid unless the node
/// (0x10000) or its object (0x8) does. Nothing without an object.
void UpdateNodeSeads(NodeWorld& world, Node_Z& node);
