#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

class BodyRegistry;

/// The object lists of a game as an agent entering or leaving it sees them: the game derives
/// from this (games sit above agents). Main thread.
class AgentGameLists {
public:
    /// Adds an object that moves for an agent (its mover) to the game's lists.
    virtual void AddAgentObject(Handle_Z object) = 0;
    virtual void RemoveAgentObject(Handle_Z object) = 0;
    /// Adds an agent whose node the game's clipped lists wake and put to sleep as the cameras
    /// see it (a particle agent); once only.
    virtual void AddDrawObject(Handle_Z agent) = 0;
    virtual void RemoveDrawObject(Handle_Z agent) = 0;
    /// Takes a node out of the game's lists (an agent's mover stands for it instead).
    virtual void RemoveGameObject(Handle_Z node) = 0;
    /// Lists an agent in the game (and its world), or takes it out; nothing here.
    virtual void RegisterAgent(Handle_Z) {}
    virtual void UnregisterAgent(Handle_Z) {}
    /// Adds a node whose agent the game's clipped lists wake and put to sleep as the cameras see
    /// the node (an animated agent's); once only. Nothing here.
    virtual void AddGameNode(Handle_Z) {}
    /// An agent of that class on a copy of the library object of that key, in the game; the null
    /// handle when none results (always here).
    virtual Handle_Z SpawnLibraryAgent(NameKey_Z, NameKey_Z) { return Handle_Z(); }
    /// Gives a spawned agent back to the game's pool; nothing here.
    virtual void ReleaseSpawnedAgent(Handle_Z) {}
    /// The world the game plays in; none here.
    virtual Handle_Z GetGameWorld() const { return Handle_Z(); }
    /// The game's physics world, where the agents' rigid bodies are stepped; none by default.
    virtual BodyRegistry* GetBodyRegistry() { return nullptr; }

protected:
    ~AgentGameLists() = default;
};
