#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/UpdateGroups.h"

#include <array>
#include <cstdint>

class HandleManager_Z;
class Manipulator_Z;

/// The manipulator scheduler: one list of active manipulators per update group and one idle
/// list. Update runs the groups in number order (only a fixed set while paused) and calls each
/// active manipulator's Update; list changes asked for the group being walked wait in the
/// deferred array and are applied after the last group, newest first. It holds the class
/// manager's collect lock while it walks, except around the check point group, so that no object
/// disappears under a running manipulator. One object in gData.manipulatorManager. Main thread.
class ManipulatorManager_Z {
public:
    /// A doubly linked list through the manipulators' prev and next.
    struct List {
        Manipulator_Z* head = nullptr;
        Manipulator_Z* tail = nullptr;
    };

    static constexpr int32_t kIdleList = kGroupCount;

    ManipulatorManager_Z() = default;
    virtual ~ManipulatorManager_Z();
    ManipulatorManager_Z(const ManipulatorManager_Z&) = delete;
    ManipulatorManager_Z& operator=(const ManipulatorManager_Z&) = delete;

    /// Once per frame with the frame's dt in seconds.
    void Update(float dt);
    /// List moves; they neither test nor change the manipulator's active byte. While the
    /// manipulator's group is being walked they are recorded and applied after the last group.
    void SetGroup(Manipulator_Z& manipulator, int32_t group);
    void Activate(Manipulator_Z& manipulator);
    void Deactivate(Manipulator_Z& manipulator);
    /// Updates every active manipulator of the list, following next as it is after each call.
    void UpdateGroup(int32_t listIndex, float dt);
    /// Re-links every deferred manipulator by its active byte and group, newest first.
    void ApplyDeferred();
    void Pause() { paused = 1; }
    void Unpause() { paused = 0; }
    bool IsPaused() const { return paused != 0; }

    void AppendIdle(Manipulator_Z& manipulator);
    /// Takes a manipulator out of its list and of the deferred array (its destructor).
    void Remove(Manipulator_Z& manipulator);
    bool Contains(int32_t listIndex, const Manipulator_Z& manipulator) const;
    /// Calls Mark on every manipulator of a list.
    void MarkList(int32_t listIndex);
    /// Gives the deferred array's spare memory back.
    void Minimize();

    /// Called before (finished false) and after (finished true) each manipulator's Update while set,
    /// with the context given: the frame benchmarks time the managers through it. Unset in the game.
    using UpdateObserver = void (*)(const Manipulator_Z& manipulator, bool finished, void* context);
    void SetUpdateObserver(UpdateObserver observer, void* context)
    {
        updateObserver = observer;
        observerContext = context;
    }

    /// A group's list (0 to 29) or the idle list (kIdleList).
    const List& GetList(int32_t listIndex) const { return lists[static_cast<size_t>(listIndex)]; }
    uint32_t GetDeferredCount() const { return deferred.GetCount(); }
    bool IsUpdating() const { return updating != 0; }
    int32_t GetCurrentGroup() const { return currentGroup; }

private:
    void RunGroup(HandleManager_Z* handles, int32_t group, bool lock, float dt);
    bool MustDefer(const Manipulator_Z& manipulator) const;
    void Defer(Manipulator_Z& manipulator);
    /// Moves to the end of a list now, or leaves it to the deferred pass while lists must not change.
    void MoveTo(int32_t listIndex, Manipulator_Z& manipulator);
    void Append(int32_t listIndex, Manipulator_Z& manipulator);
    void Unlink(Manipulator_Z& manipulator);

    std::array<List, kGroupCount + 1> lists;
    DynArray_Z<Manipulator_Z*, 8> deferred;
    uint8_t paused = 0;
    uint8_t updating = 0;
    int32_t currentGroup = 0;
    /// The manipulator whose Update runs, and where the walk goes on should it leave its list.
    Manipulator_Z* walking = nullptr;
    Manipulator_Z* walkingNext = nullptr;
    bool walkingLeft = false;
    UpdateObserver updateObserver = nullptr;
    void* observerContext = nullptr;
};
