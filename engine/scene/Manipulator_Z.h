#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/scene/UpdateGroups.h"

#include <cstdint>

/// A unit of per-frame logic (movers, cameras, players of animations, game managers, pages...).
/// It belongs to one update group and is either active (in its group's list, updated each frame
/// by the scheduler) or idle. Created through the class manager like every object; its Init puts
/// it in the scheduler's idle list. Main thread; dt in seconds.
class Manipulator_Z : public BaseObject_Z {
public:
    Manipulator_Z() = default;
    /// Joins the idle list; derived classes then set their group.
    void Init() override;
    /// Leaves whichever list holds it, and any change still waiting for the deferred pass.
    ~Manipulator_Z() override;
    /// Restarts the manipulator's state.
    virtual void Reinit();
    /// Called after activation.
    virtual void Activated();
    /// Called after deactivation.
    virtual void Deactivated();
    /// The per-frame work.
    virtual void Update(float dt) = 0;

    /// Joins the group's list (at once, or after the group walk when that group is running).
    void Activate();
    void Deactivate();
    /// Moves to another group; while that group is running the move waits for the deferred pass.
    void SetGroup(int32_t newGroup);
    /// Adds dt to the total time and updates: for owners that drive a manipulator themselves.
    void Tick(float dt);

    bool IsActive() const { return active != 0; }
    int32_t GetGroup() const { return group; }
    float GetTotalTime() const { return totalTime; }

protected:
    /// For classes whose default group is not kGroupDefault.
    explicit Manipulator_Z(int32_t defaultGroup) : group(defaultGroup) {}

private:
    friend class ManipulatorManager_Z;

    static constexpr int8_t kNoList = -1;

    Manipulator_Z* prev = nullptr;
    Manipulator_Z* next = nullptr;
    int32_t group = kGroupDefault;
    uint8_t active = 0;
    float totalTime = 0.0f;
    /// The list that holds it: a group number, the idle list (kGroupCount) or kNoList.
    int8_t list = kNoList;
    /// Recorded in the scheduler's deferred array.
    uint8_t deferred = 0;
    /// A group change waiting for the deferred pass; -1 for none.
    int32_t requestedGroup = -1;
};
