#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

class Viewport_Z;

/// The draw list of a viewport: at most 16 handles of draw manipulators kept in ascending order
/// of their update groups, held in the viewport's draws and drawCount. Main thread.
class ViewportDrawList {
public:
    static constexpr int32_t kCapacity = 16;

    explicit ViewportDrawList(Viewport_Z& viewport);

    void Clear();
    int32_t Count() const;
    Handle_Z At(int32_t index) const;
    /// Appends; when full the last entry is replaced.
    void Append(Handle_Z handle);
    /// Nothing when full; at the count it appends.
    void InsertAt(int32_t index, Handle_Z handle);
    /// The entries after it move down.
    void RemoveAt(int32_t index);
    int32_t IndexOf(Handle_Z handle) const;

    /// Adds a draw manipulator in group order (before entries of its own group) and answers its
    /// index; drops entries that no longer resolve first. -1 when it was not added: full and its
    /// place is inside the list, or the handle names no manipulator.
    int32_t AddDraw(Handle_Z handle);
    /// Removes the first entry equal to the handle.
    void RemoveDraw(Handle_Z handle);

private:
    void DropDead();

    Handle_Z* draws;
    int32_t& count;
};
