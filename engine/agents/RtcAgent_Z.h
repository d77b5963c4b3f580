#pragma once

#include "engine/agents/AnimatedMsgAgent_Z.h"
#include "engine/agents/BehaviorEntry.h"
#include "engine/agents/OwnBehaviorTable.h"
#include "engine/world/RtcOwnerLink.h"

#include <cstdint>

class RtcGameLink;
class RtcPlayer_Z;

/// The agent that stands for one loaded cut-scene in a game: it owns the cut-scene's player,
/// plays it in a viewport (taking the viewport from the game's players, or suspending the whole
/// game), stops it at its end (giving the viewport back and telling the game's agents) and shuts
/// it. Its two command hooks receive every event of the cut-scene and do nothing here; the game's
/// cut-scene agent derives from it. Created by a game through the script manager; main thread.
class RtcAgent_Z : public OwnBehaviorTable<RtcAgent_Z, AnimatedMsgAgent_Z>, public RtcOwnerLink {
public:
    static constexpr uint32_t kFlagMakesPlayer = 0x2000;
    static constexpr uint32_t kFlagBound = 0x800000;
    static constexpr uint32_t kFlagSuspendsGame = 0x1000000;
    /// Sent to the game's agents when a cut-scene starts (by the game) and ends (by the agent),
    /// with the viewport as value.
    static constexpr int32_t kMsgRtcStarted = 46;
    static constexpr int32_t kMsgRtcEnded = 47;
    static constexpr int32_t kPlayKey = 3;

    RtcAgent_Z() { flags |= kFlagMakesPlayer; }

    /// Behaviour set of key 0; with kFlagMakesPlayer the player ("RtcPlayer_Z", named "RtcPlayer").
    void Init() override;
    bool Mark() override;
    void Sleep() override;
    void WakeUp() override;
    /// Messages and behaviours back to the start; a playing cut-scene stops, an idle player is
    /// reinitialised.
    void Reset() override;
    void AddToWorld(Handle_Z gameHandle) override;
    void RemoveFromWorld() override;

    /// Binds once, takes the viewport (or suspends the game) and starts the player.
    virtual void Play(int32_t viewport);
    /// The player skips to the end and leaves the viewport, which goes back to the game; the
    /// game's agents get message 47.
    void Stop() override;
    /// Stops a playing player first (its tracks must not outlive the bound entries), then unbinds.
    virtual void Shut();
    void OnCommand(const FiredEventRecord& record, bool skipping) override;
    void OnObjectCommand(const FiredEventRecord& record, bool skipping) override;
    bool KeepsGameCamera() const override { return (flags & kKeepGameCamera) != 0; }
    void SetKeepGameCamera() override { flags |= kKeepGameCamera; }

    static void DeclareBehaviors(ABC_Agent& prototype);

    NameKey_Z GetRtcName() const;
    RtcPlayer_Z* Player() const;
    Handle_Z GetPlayerHandle() const { return player; }
    int32_t GetViewport() const { return viewport; }
    /// Posts message 47 with the value to every agent of the game.
    void SendEndMessage(float value);
    /// The size and entries of the cut-scene's reference tables (0: the first, else the second).
    int32_t GetRefCount(int32_t table) const;
    Handle_Z GetRef(int32_t table, int32_t index) const;
    bool IsMapObject(Handle_Z handle) const;
    /// Jumps to the next skip point (event 50); false when none is left.
    bool SkipToNextSkipPoint();
    /// Shows the camera chosen at that time and puts the viewport's players to sleep.
    void TakeCamera(float time);
    /// The player leaves the viewport's camera alone and the game gets the viewport back.
    void ReleaseCamera();

    /// Whether the cut-scene goes by that name: its resource's name key, or the key of the name
    /// it was loaded by.
    bool IsNamed(NameKey_Z name) const { return GetRtcName() == name || (loadName != 0 && loadName == name); }

    Handle_Z rtc;
    /// The key of the file name (no folder) that "LoadRTC" loaded the cut-scene by: "PlayRTC" and
    /// "SHutRTC" name level cut-scenes so, while the resource goes by its whole path. 0: none.
    NameKey_Z loadName = 0;

protected:
    /// A derived agent's own player, made by its Init in place of the engine's.
    void SetPlayerHandle(Handle_Z handle) { player = handle; }
    /// A derived agent that binds and starts its player itself keeps the viewport here.
    void SetViewport(int32_t number) { viewport = number; }

private:
    static int32_t RtcEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kRtcBehavior{&RtcEntry};
    int32_t OnBehaviorMessage(BehaviorCode code, BehaviorInstance* instance);
    RtcGameLink* Game() const;

    int32_t viewport = -1;
    Handle_Z player;
};
