/*
 * Runs the manipulators group by group and keeps their lists consistent while updates change them.
 * A move of a manipulator whose own group is running is recorded and applied after the walk; other
 * moves take effect at once. Since a manipulator can still leave the walked list at once, by being
 * destroyed for example, Unlink repairs the walk's saved position. The updating flag and
 * currentGroup decide between the two paths, so they must be set before a group is walked.
 */
#include "engine/scene/ManipulatorManager_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Manipulator_Z.h"

ManipulatorManager_Z::~ManipulatorManager_Z()
{
    // Manipulators that outlive the scheduler must not unlink themselves from freed lists.
    for (List& list : lists) {
        for (Manipulator_Z* manipulator = list.head; manipulator;) {
            Manipulator_Z* next = manipulator->next;
            manipulator->prev = nullptr;
            manipulator->next = nullptr;
            manipulator->list = Manipulator_Z::kNoList;
            manipulator->deferred = 0;
            manipulator = next;
        }
    }
}

void ManipulatorManager_Z::Update(float dt)
{
    HandleManager_Z* handles = gData.classManager;
    updating = 1;
    if (handles && !handles->IsCollectLocked())
        handles->SetCollectLock(true);
    currentGroup = 0;
    if (!paused) {
        // The pause is tested between groups: if group 3 pauses, its remaining manipulators still
        // run and group 4 does not.
        for (int32_t group = 0; group < kGroupCount; ++group) {
            // A group that pauses the game ends this frame's updates.
            if (group > 0 && paused)
                break;
            RunGroup(handles, group, group != kGroupCheckPoint, dt);
        }
    } else {
        // The branch is chosen once per frame, so unpausing in here brings the full run back only
        // on the next Update.
        for (const int32_t group : kPausedLeadGroups)
            RunGroup(handles, group, group != kGroupCheckPoint, dt);
        for (const int32_t group : kPausedTailGroups)
            RunGroup(handles, group, true, dt);
    }
    // Cleared before the deferred pass, so that MustDefer no longer holds moves back; the collect
    // lock stays on until the pass is done.
    updating = 0;
    ApplyDeferred();
    if (handles)
        handles->SetCollectLock(false);
}

void ManipulatorManager_Z::SetGroup(Manipulator_Z& manipulator, int32_t group)
{
    ENGINE_CHECK(group >= 0 && group < kGroupCount, "manipulator group outside 0 to 29");
    // A manipulator already waiting for the deferred pass may sit in a list its active byte does
    // not name yet: its move waits too.
    if (manipulator.deferred || MustDefer(manipulator)) {
        Defer(manipulator);
        // A later request overwrites this one. The group itself stays unchanged until the pass,
        // because MustDefer compares it with the running group.
        manipulator.requestedGroup = group;
        return;
    }
    if (manipulator.active) {
        Unlink(manipulator);
        manipulator.group = group;
        Append(group, manipulator);
    } else {
        manipulator.group = group;
    }
}

void ManipulatorManager_Z::Activate(Manipulator_Z& manipulator)
{
    MoveTo(manipulator.group, manipulator);
}

void ManipulatorManager_Z::Deactivate(Manipulator_Z& manipulator)
{
    MoveTo(kIdleList, manipulator);
}

void ManipulatorManager_Z::MoveTo(int32_t listIndex, Manipulator_Z& manipulator)
{
    // The waiting entry is enough, since the pass reads the active byte as it then stands.
    // Activated and deactivated again within one walk, a manipulator ends up idle.
    if (manipulator.deferred)
        return;
    if (MustDefer(manipulator)) {
        Defer(manipulator);
        return;
    }
    Unlink(manipulator);
    Append(listIndex, manipulator);
}

void ManipulatorManager_Z::UpdateGroup(int32_t listIndex, float dt)
{
    Manipulator_Z* manipulator = lists[static_cast<size_t>(listIndex)].head;
    while (manipulator) {
        walking = manipulator;
        walkingLeft = false;
        // A manipulator deactivated during the walk may still be linked here until the deferred
        // pass; its cleared byte keeps it from being updated.
        if (manipulator->active) {
            manipulator->totalTime += dt;
            if (updateObserver != nullptr) {
                updateObserver(*manipulator, false, observerContext);
                manipulator->Update(dt);
                updateObserver(*manipulator, true, observerContext);
            } else {
                manipulator->Update(dt);
            }
        }
        // Read only after Update, so an active manipulator moved from another group to this list's
        // tail is reached in the same walk. If the current one has left, its own next is no longer
        // valid and the saved one is used.
        Manipulator_Z* next = walkingLeft ? walkingNext : manipulator->next;
        walking = nullptr;
        walkingLeft = false;
        manipulator = next;
    }
}

void ManipulatorManager_Z::ApplyDeferred()
{
    // Each is appended at a tail, so A, B, C deferred in that order and bound for one list end up
    // there as C, B, A.
    for (uint32_t i = deferred.GetCount(); i-- > 0;) {
        Manipulator_Z& manipulator = *deferred[i];
        Unlink(manipulator);
        manipulator.deferred = 0;
        if (manipulator.requestedGroup >= 0) {
            manipulator.group = manipulator.requestedGroup;
            manipulator.requestedGroup = -1;
        }
        Append(manipulator.active ? manipulator.group : kIdleList, manipulator);
    }
    deferred.Clear();
}

void ManipulatorManager_Z::AppendIdle(Manipulator_Z& manipulator)
{
    Unlink(manipulator);
    Append(kIdleList, manipulator);
}

void ManipulatorManager_Z::Remove(Manipulator_Z& manipulator)
{
    // A pointer left in the array would make the deferred pass touch a destroyed manipulator.
    if (manipulator.deferred) {
        for (uint32_t i = deferred.GetCount(); i-- > 0;) {
            if (deferred[i] == &manipulator)
                deferred.RemoveAt(i);
        }
        manipulator.deferred = 0;
    }
    Unlink(manipulator);
}

// Answers from the manipulator's own list number without a walk; during a deferral that is still
// the old list.
bool ManipulatorManager_Z::Contains(int32_t listIndex, const Manipulator_Z& manipulator) const
{
    return manipulator.list == listIndex;
}

void ManipulatorManager_Z::MarkList(int32_t listIndex)
{
    for (Manipulator_Z* manipulator = lists[static_cast<size_t>(listIndex)].head; manipulator;
         manipulator = manipulator->next)
        manipulator->Mark();
}

void ManipulatorManager_Z::Minimize()
{
    deferred.ShrinkToFit();
}

void ManipulatorManager_Z::RunGroup(HandleManager_Z* handles, int32_t group, bool lock, float dt)
{
    // Releasing the lock runs a handle check that was asked for while it was held.
    if (handles)
        handles->SetCollectLock(lock);
    // Must come before the walk, as MustDefer compares against it.
    currentGroup = group;
    UpdateGroup(group, dt);
}

bool ManipulatorManager_Z::MustDefer(const Manipulator_Z& manipulator) const
{
    // While group 5 runs, a manipulator of group 5 waits, even an idle one, but one of group 7
    // moves at once.
    return updating && currentGroup == manipulator.group;
}

void ManipulatorManager_Z::Defer(Manipulator_Z& manipulator)
{
    if (manipulator.deferred)
        return;
    manipulator.deferred = 1;
    deferred.Add(&manipulator);
}

// The manipulator must be unlinked already, since its prev and next are overwritten.
void ManipulatorManager_Z::Append(int32_t listIndex, Manipulator_Z& manipulator)
{
    ENGINE_CHECK(listIndex >= 0 && listIndex <= kIdleList, "manipulator group outside 0 to 29");
    List& list = lists[static_cast<size_t>(listIndex)];
    manipulator.prev = list.tail;
    manipulator.next = nullptr;
    if (list.tail)
        list.tail->next = &manipulator;
    else
        list.head = &manipulator;
    list.tail = &manipulator;
    manipulator.list = static_cast<int8_t>(listIndex);
}

void ManipulatorManager_Z::Unlink(Manipulator_Z& manipulator)
{
    // Makes a repeated unlink harmless, as the links and list number are reset below.
    if (manipulator.list == Manipulator_Z::kNoList)
        return;
    // The walk goes on from where the manipulator was should it leave the list under it.
    if (walking == &manipulator) {
        walkingLeft = true;
        walkingNext = manipulator.next;
    } else if (walkingLeft && walkingNext == &manipulator) {
        // If A left during its own update with B saved as next, and B now leaves too, the walk
        // goes on at C.
        walkingNext = manipulator.next;
    }
    List& list = lists[static_cast<size_t>(manipulator.list)];
    if (manipulator.prev)
        manipulator.prev->next = manipulator.next;
    else
        list.head = manipulator.next;
    if (manipulator.next)
        manipulator.next->prev = manipulator.prev;
    else
        list.tail = manipulator.prev;
    manipulator.prev = nullptr;
    manipulator.next = nullptr;
    manipulator.list = Manipulator_Z::kNoList;
}
