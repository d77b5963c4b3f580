#pragma once

#include "engine/agents/ABC_Agent.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>

class ABC_ScriptManager;
class DrawContext;
class Node_Z;

/// The engine agent: an agent bound to a scene node, a world and the sound bank of the node's
/// object. Base of every agent class of the engine and the game. Created by the class manager
/// (usually through ABC_ScriptManager::NewAgent); applies event key 0 when it gets its handle.
/// Main thread only. Distances in world units.
class Agent_Z : public ABC_Agent {
public:
    Agent_Z();
    ~Agent_Z() override;

    /// Applies event key 0: the behaviours it lists are created and activated, nothing runs.
    void Init() override;
    /// Marks its own entry, then its node and world.
    bool Mark() override;
    BehaviorTable* GetBehaviorTable() const override;
    void SetBehaviorTable(BehaviorTable* table) override;
    void ApplyBehaviorSets(int32_t key) override;
    int32_t GetClassTag(int32_t argument) const override;

    /// Drops pending and timed messages and behaviour progress (sparing the keep keys'
    /// instances), clears the busy flag and applies event key 0 again.
    void Reset() override;
    virtual void MarkAll();
    /// Binds the agent to a node (0 for none); the node's owner becomes this agent.
    virtual void SetNode(Handle_Z nodeHandle);
    /// Moving agents hand the node to their move manipulator; nothing here.
    virtual void SyncMove();
    virtual void AddToWorld(Handle_Z worldHandle);
    /// Unbinds node and world and drops every pending and timed message.
    virtual void RemoveFromWorld();
    /// RemoveFromWorld, keeping the node handle but releasing the node's parameter links.
    virtual void RemoveFromWorldKeepNode();
    virtual int32_t QueryContactMode(int32_t a, int32_t b, int32_t c);
    virtual bool GetActionSymbolA(int32_t& out) const;
    virtual bool GetActionSymbolB(int32_t& out) const;
    virtual bool GetLinkA(Handle_Z& out) const;
    virtual bool GetLinkB(Handle_Z& out) const;
    virtual void SetLinkA(Handle_Z handle);
    virtual void SetLinkB(Handle_Z handle);
    virtual bool GetAnimLink(Handle_Z& out) const;
    virtual void SetAnimLink(Handle_Z handle);
    virtual void ReservedA(int32_t argument);
    virtual void ReservedB(int32_t argument);
    virtual uint32_t GetSortKey(int32_t a, int32_t b) const;
    /// While the agent's node draws a level-of-detail object, the extra data of its data with the
    /// draw's context; what it means is the class's own: nothing here.
    virtual void TakeDrawExtra(DrawContext& context, Handle_Z extraData);

    /// The behaviours of this class, recorded into its table (none for Agent_Z itself).
    static void RegisterBehaviors();
    /// Returns this class's table to the pools.
    static void UnregisterBehaviors(ABC_ScriptManager& manager);

    // Messages.
    /// Returns both queues to the pool; with alsoTimed also cancels the agent's timed messages.
    /// True when any message was pending.
    bool FlushMessages(bool alsoTimed);
    /// Removes the first pending message with key (current queue first); true when one was found.
    bool RemoveMessage(int32_t key);
    /// Removes every pending message with key; true when any was removed.
    bool RemoveMessages(int32_t key);
    /// Removes every pending message whose sender resolves to object.
    bool RemoveMessagesFrom(const BaseObject_Z& object);
    /// Posts key to the agent of node and of each node below it (and of the node's following
    /// siblings when asked), skipping nodes whose object type bit is in typeMask; this agent is the sender.
    void SendMsgToNodeTree(Node_Z& node, int32_t key, uint32_t typeMask, float value, bool withSiblings) const;

    // Sounds of the agent's bank, by sound symbol. Without a bank (or a sound for the symbol)
    // nothing plays, stops or changes and the queries answer 0 or false.
    /// Plays the symbol's sound on the agent's node (placed by other when given) through the
    /// sound manager with the caller's play flags; trackId gets the track's id, 0 when nothing played.
    void PlaySound(uint32_t& trackId, int32_t symbol, uint32_t parameter, const BaseObject_Z* other);
    /// Stops at once the track playing the symbol on the agent's node.
    void StopSound(int32_t symbol);
    /// Stops every track of the owner's node except streamed ones (music, dialogue); with
    /// onlyFlagged, only when the owner object's flags carry bit 2.
    void StopSoundTracks(Handle_Z owner, bool onlyFlagged);
    /// The track playing the symbol plays at the sound's own rate times factor.
    void SetSoundPitch(int32_t symbol, int32_t key, float factor, const BaseObject_Z* other);
    /// The track playing the symbol on the agent's node gets the volume factor 0.55.
    void DuckSound(int32_t symbol);
    bool IsSoundPlaying(int32_t symbol) const;

    // Keep keys: event keys whose instances survive Reset.
    bool HasKeepKey(int32_t key) const;
    void AddKeepKey(int32_t key);
    void RemoveKeepKey(int32_t key);
    void ClearKeepKeys();

    void ResetActivity() { activityStamp = -1.0f; }
    void ClearSpare() { kindFlags = 0; }

    Handle_Z GetNode() const { return node; }
    Handle_Z GetWorld() const { return world; }
    int32_t GetSoundBank() const { return soundBank; }

    float activationDistanceSq = 1600.0f;
    /// Squared distances of the clipped object lists (0: none): seen nearer than sleepDistance
    /// the agent runs, unseen it runs nearer than wakeDistance to a camera, and a spawned tree's
    /// agent is given back beyond releaseDistance (written by the clipping).
    float sleepDistance = 0.0f;
    float wakeDistance = 0.0f;
    float releaseDistance = 0.0f;
    float activityStamp = -1.0f;
    DynArray_Z<int32_t, 32> keepKeys;
    int32_t soundBank = -1;
    /// AgentKindFlags: the game classes' kind bits.
    uint32_t kindFlags = 0;

protected:
    /// The sound of the symbol in the agent's bank; null without a bank or sound manager.
    Handle_Z BankSound(int32_t symbol) const;
    /// The node loses its parameter-text link and its two related links, unless it was created named.
    void ReleaseNodeParams();

    Handle_Z node;
    Handle_Z world;

private:
    static BehaviorTable* behaviorTable;
};
