#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// The engine's camera agent: the agent of a game's camera for one player slot. Sleeping parks
/// it in the Waiting list and waking schedules it, so it runs in the next update. It keeps the
/// object it follows and the view it shows. Created by the class manager; main thread.
class CameraAgent_Z : public Agent_Z {
public:
    static constexpr uint32_t kCameraFlag = 0x800;

    CameraAgent_Z();

    BehaviorTable* GetBehaviorTable() const override;
    void SetBehaviorTable(BehaviorTable* table) override;
    void ApplyBehaviorSets(int32_t key) override;
    void Sleep() override;
    void WakeUp() override;

    /// Follows the target (none for the null handle).
    virtual void AttachToTarget(Handle_Z target);
    virtual void SetViewIndex(int32_t index);

    Handle_Z GetTarget() const { return target; }
    int32_t GetViewIndex() const { return viewIndex; }

    static void RegisterBehaviors();
    static void UnregisterBehaviors(ABC_ScriptManager& manager);

private:
    static BehaviorTable* behaviorTable;

    Handle_Z target;
    int32_t viewIndex = -1;
};
