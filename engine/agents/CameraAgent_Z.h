#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class CameraEngineLink;
class Manipulator_Z;

/// The engine's camera agent: the agent of a game's camera for one player slot. It owns a camera
/// engine (the manipulator that moves the view; made at Init for plain engine cameras), binds it
/// to a viewport and to the game it enters, puts it to sleep and wakes it with itself, and keeps
/// up to four particle effects of its view ("FX_VP_0" to "FX_VP_3" of the libraries), shown only
/// in its own viewport. Sleeping parks it in the Waiting list and waking schedules it. Message 46
/// whose value is its viewport puts it to sleep. Created by the class manager; main thread.
class CameraAgent_Z : public Agent_Z {
public:
    static constexpr uint32_t kCameraFlag = 0x800;
    /// Agent flags of a sleeping effect: awake (0x20000) and not woken with its owner (0x40000).
    static constexpr uint32_t kAgentAwake = 0x20000;
    static constexpr uint32_t kAgentAsleep = 0x40000;
    /// A sender carrying this flag does not put cameras to sleep.
    static constexpr uint32_t kSenderKeepsCameras = 0x2000000;
    static constexpr int32_t kMsgSleepViewport = 46;
    /// The node flags that hide a node in viewport 0 to 4.
    static constexpr uint32_t kViewportHideBits = 0x1F000;
    static constexpr uint32_t kFirstViewportHide = 0x1000;
    static constexpr int32_t kViewEffects = 4;
    /// The library kind of the view effects (particle systems).
    static constexpr uint16_t kEffectKind = 18;

    CameraAgent_Z();
    ~CameraAgent_Z() override;

    /// Event key 0 applied; with the camera flag, a "CameraEngineZone_Z" becomes the engine.
    void Init() override;
    bool Mark() override;
    BehaviorTable* GetBehaviorTable() const override;
    void SetBehaviorTable(BehaviorTable* table) override;
    void ApplyBehaviorSets(int32_t key) override;
    /// Nothing while awake-flagged (0x20000); else the engine off the manager, the effects asleep
    /// and hidden, the agent parked.
    void Sleep() override;
    /// Nothing while asleep-flagged (0x40000); else the engine on the manager, the effects awake
    /// and shown only in this camera's viewport, the agent scheduled.
    void WakeUp() override;
    /// The engine re-initialised.
    void Reset() override;
    /// Binds the engine to the game and makes the view effects of the libraries, asleep and hidden.
    void AddToWorld(Handle_Z worldHandle) override;
    /// Gives the view effects back to the game.
    void RemoveFromWorld() override;

    /// The camera engine handle field.
    virtual Handle_Z& GetTargetHandleRef() { return cameraEngine; }
    /// Stores the viewport index in the engine.
    virtual void SetViewport(int32_t index);
    /// Passes a vector and a value on to the engine.
    virtual void PassToEngine(const Vec3f& vector, float value);
    /// Sleeps on message 46 whose value (truncated) is the camera's viewport.
    virtual int32_t CameraBehavior(BehaviorCode code, BehaviorInstance* instance);
    static int32_t CameraEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kCameraBehavior{&CameraEntry};

    /// The engine's viewport index; the agent's own when it has no engine.
    int32_t GetViewport() const;
    /// The object the engine follows (the world sets it, one per viewport).
    void SetEngineObject(const Handle_Z& object);

    /// Follows the target (none for the null handle): the engine's followed object.
    virtual void AttachToTarget(Handle_Z target);
    /// SetViewport.
    virtual void SetViewIndex(int32_t index);

    Handle_Z GetTarget() const { return target; }
    int32_t GetViewIndex() const { return GetViewport(); }
    const DynArray_Z<Handle_Z, 8>& GetViewEffects() const { return viewEffects; }

    static void RegisterBehaviors();
    static void UnregisterBehaviors(ABC_ScriptManager& manager);

protected:
    Manipulator_Z* Engine() const;
    CameraEngineLink* EngineLink() const;

private:
    static BehaviorTable* behaviorTable;

    Handle_Z cameraEngine;
    DynArray_Z<Handle_Z, 8> viewEffects;
    Handle_Z target;
    int32_t viewIndex = -1;
};
