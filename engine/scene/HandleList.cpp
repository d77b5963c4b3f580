/*
 * Carries a handle list from its stored form to use. Loading fills it with name keys, linking then
 * swaps those for handles, and marking and searching rely on the linked handles. The entries are
 * walked from last to first throughout.
 */
#include "engine/scene/HandleList.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

#include <utility>

void ResizeHandleList(HandleList& list, uint32_t n)
{
    list.SetCount(n, false);
    list.ShrinkToFit();
}

bool LoadHandleList(HandleList& list, ByteReader& cursor)
{
    const uint32_t count = cursor.ReadU32();
    // Checked before the list is sized, so a corrupt count cannot trigger a huge allocation; 10
    // bytes left allow at most 2 keys.
    if (cursor.Failed() || count > HandleList::kMaxCount || count > cursor.Remaining() / 4) {
        LogF(kLogChannel, 0, ">? handle list: count runs past the payload at byte %zu", cursor.Position());
        return false;
    }
    HandleList read;
    ResizeHandleList(read, count);
    // Stored keys A, B, C end up as C, B, A.
    for (uint32_t i = count; i > 0; --i)
        read[i - 1] = Handle_Z(cursor.ReadU32());
    list = std::move(read);
    return true;
}

void LinkHandleList(HandleList& list)
{
    const ClassManager_Z* classes = gData.classManager;
    for (uint32_t i = list.GetCount(); i > 0; --i) {
        uint32_t word = list[i - 1].Value();
        if (classes)
            classes->KeyToHandle(word);
        else
            word = 0;
        list[i - 1] = Handle_Z(word);
    }
}

void MarkHandleList(const HandleList& list)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    for (uint32_t i = list.GetCount(); i > 0; --i)
        classes->MarkObjectOfHandle(list[i - 1]);
}

void FindInHandleList(const HandleList& list, Handle_Z& out, NameKey_Z key)
{
    for (uint32_t i = list.GetCount(); i > 0; --i) {
        const BaseObject_Z* object = list[i - 1].Get();
        // Searching for key 0 therefore stops at an entry that does not resolve.
        if ((object ? object->GetNameKey() : 0) == key) {
            out = list[i - 1];
            return;
        }
    }
}
