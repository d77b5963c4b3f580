/*
 * Fills the shared visible-object list by copying node fields into the next slot of an array
 * allocated once at full size. The function-local static builds the list on the first call to
 * Frame.
 */
#include "engine/scene/VisibleList.h"

#include "engine/scene/Node_Z.h"

VisibleList::VisibleList()
    : entries(std::make_unique<VisibleEntry[]>(kCapacity)), candidates(std::make_unique<SeadResult[]>(kMaxCandidates))
{
}

VisibleList::~VisibleList() = default;

VisibleList& VisibleList::Frame()
{
    static VisibleList list;
    return list;
}

void VisibleList::Push(Node_Z& node, uint32_t flags)
{
    if (count >= kCapacity)
        return;
    VisibleEntry& entry = entries[count++];
    entry.flags = flags;
    entry.sphere = node.bounds;
    entry.datas = node.datas;
    entry.node = &node;
    entry.object = node.object;
}

void VisibleList_Push(Node_Z& node, uint32_t flags)
{
    VisibleList::Frame().Push(node, flags);
}
