#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class DrawContext;
class Node_Z;
class NodeWorld;

/// What games, their managers and viewports ask of the world they show, by the world's handle.
/// Every operation does nothing (or answers none) when the handle names no world. Main thread.
class GameWorld {
public:
    static NodeWorld* AsNodeWorld(Handle_Z world);
    static Node_Z* GetRoot(Handle_Z world);
    static Handle_Z FindObjectByKey(Handle_Z world, NameKey_Z key);
    /// The centre of the world's object grid rectangle at height 0.
    static bool GetGridCentre(Handle_Z world, Vec3f& out);
    static void Activate(Handle_Z world);
    static void Deactivate(Handle_Z world);
    static void Update(Handle_Z world, float dt);
    static void Reset(Handle_Z world);
    static void SetViews(Handle_Z world, int32_t count, int32_t first);
    static void AddManipulator(Handle_Z world, Handle_Z manipulator);
    static void RemoveManipulator(Handle_Z world, Handle_Z manipulator);
    static Handle_Z GetFirstZone(Handle_Z world);
    static void SetGeneratedWorldVectors(Handle_Z world, const Vec3f& first, const Vec3f& second);
    /// The world's draw between its scene-draw hooks.
    static void Draw(Handle_Z world, DrawContext& context);
    /// The node of the game-object library entry of that key (the system data's libraries).
    static Handle_Z FindLibraryObject(NameKey_Z key);
    /// The system data's default sun light.
    static Handle_Z GetDefaultSunLight();
    /// Takes the world out of the world manager.
    static void Remove(Handle_Z world, bool flush);
};
