/*
 * Edits a viewport's draw array and count in place, so every change shows in the viewport at once.
 * AddDraw is the ordered way in: it looks for a duplicate, purges dead handles, then inserts by
 * group. Append and InsertAt put a handle where they are told and check neither order nor
 * duplicates.
 */
#include "engine/scene/ViewportDrawList.h"

#include "engine/render/Viewport_Z.h"
#include "engine/scene/Manipulator_Z.h"

#include <algorithm>

namespace {

Manipulator_Z* ResolveManipulator(Handle_Z handle)
{
    return dynamic_cast<Manipulator_Z*>(handle.Get());
}

} // namespace

static_assert(ViewportDrawList::kCapacity == Viewport_Z::kMaxDraws);

ViewportDrawList::ViewportDrawList(Viewport_Z& viewport) : draws(viewport.draws), count(viewport.drawCount)
{
    // count is a reference, so this also corrects the viewport's own drawCount before it is used
    // as an index.
    count = std::clamp(count, 0, kCapacity);
}

void ViewportDrawList::Clear()
{
    count = 0;
}

int32_t ViewportDrawList::Count() const
{
    return count;
}

Handle_Z ViewportDrawList::At(int32_t index) const
{
    return index >= 0 && index < count ? draws[index] : Handle_Z();
}

void ViewportDrawList::Append(Handle_Z handle)
{
    if (count == kCapacity) {
        draws[kCapacity - 1] = handle;
        return;
    }
    draws[count++] = handle;
}

void ViewportDrawList::InsertAt(int32_t index, Handle_Z handle)
{
    if (count == kCapacity || index < 0 || index > count)
        return;
    std::copy_backward(draws + index, draws + count, draws + count + 1);
    draws[index] = handle;
    ++count;
}

void ViewportDrawList::RemoveAt(int32_t index)
{
    if (index < 0 || index >= count)
        return;
    std::copy(draws + index + 1, draws + count, draws + index);
    --count;
}

int32_t ViewportDrawList::IndexOf(Handle_Z handle) const
{
    for (int32_t i = 0; i < count; ++i)
        if (draws[i] == handle)
            return i;
    return -1;
}

void ViewportDrawList::DropDead()
{
    // Backwards, because RemoveAt shifts later entries down and those have been tested already.
    for (int32_t i = count - 1; i >= 0; --i)
        if (ResolveManipulator(draws[i]) == nullptr)
            RemoveAt(i);
}

int32_t ViewportDrawList::AddDraw(Handle_Z handle)
{
    const int32_t existing = IndexOf(handle);
    if (existing >= 0)
        return existing;
    DropDead();
    const Manipulator_Z* added = ResolveManipulator(handle);
    if (added == nullptr)
        return -1;
    int32_t k = 0;
    // DropDead has run, so each entry resolves here. With groups 1, 3, 3, adding group 3 stops at
    // index 1.
    while (k < count && ResolveManipulator(draws[k])->GetGroup() < added->GetGroup())
        ++k;
    if (k < count) {
        if (count == kCapacity)
            return -1;
        InsertAt(k, handle);
        return k;
    }
    Append(handle);
    return count - 1;
}

void ViewportDrawList::RemoveDraw(Handle_Z handle)
{
    // For an absent handle IndexOf gives -1, which RemoveAt ignores.
    RemoveAt(IndexOf(handle));
}
