/*
 * Supplies the default for every virtual operation, so a derived class overrides just the steps it
 * needs; Load succeeds here without reading anything. The stream queries and Mark go through
 * gData's class manager, using the object's own handle. Without a class manager they answer null,
 * kStreamStale or false.
 */
#include "engine/kernel/BaseObject_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

void BaseObject_Z::Init()
{
}

void BaseObject_Z::Release()
{
}

BaseObject_Z::~BaseObject_Z()
{
    handle = Handle_Z();
}

bool BaseObject_Z::Load(ByteReader&)
{
    return true;
}

void BaseObject_Z::LinkHandles()
{
}

void BaseObject_Z::PostLink()
{
}

void BaseObject_Z::Finalize()
{
}

bool BaseObject_Z::ReadKey(ByteReader& cursor)
{
    // Read into a local first, so that a short read cannot overwrite nameKey with the reader's 0.
    const uint32_t key = cursor.ReadU32();
    if (cursor.Failed()) {
        LogReadFailure("object key", cursor);
        return false;
    }
    nameKey = key;
    return true;
}

void BaseObject_Z::Relink()
{
}

void BaseObject_Z::Reset()
{
}

BaseObject_Z* BaseObject_Z::RequestStream(float priority)
{
    const ClassManager_Z* classes = gData.classManager;
    const HandleManager_Z::Entry* entry = classes ? classes->FindEntry(handle) : nullptr;
    if (!entry)
        return nullptr;
    if (!(entry->flags & HandleManager_Z::kEntryStreamed))
        return this;
    // The stream file decides whether the object can be handed out now. Without one nothing can be
    // fetched, so only a payload that is already present counts.
    if (HandleManager_Z::StreamFile* streamFile = classes->GetStreamFile())
        return streamFile->RequestObject(*this, *entry, priority);
    return (entry->flags & HandleManager_Z::kEntryPayloadPresent) ? this : nullptr;
}

uint32_t BaseObject_Z::GetStreamState()
{
    const ClassManager_Z* classes = gData.classManager;
    const HandleManager_Z::Entry* entry = classes ? classes->FindEntry(handle) : nullptr;
    if (!entry)
        return kStreamStale;
    // classes cannot be null here, since an entry was found through it.
    const HandleManager_Z::StreamFile* streamFile = classes->GetStreamFile();
    if (!(entry->flags & HandleManager_Z::kEntryStreamed) || !streamFile)
        return kStreamReady;
    if (entry->flags & HandleManager_Z::kEntryPayloadPresent)
        return kStreamPresent;
    // A payload that was read but is not yet flagged present still counts as loading; the present
    // test above has to come first.
    if (entry->flags & (HandleManager_Z::kEntryStreamPending | HandleManager_Z::kEntryPayloadRead))
        return kStreamLoading;
    return streamFile->PackStreamState(*entry);
}

void BaseObject_Z::Minimize()
{
}

bool BaseObject_Z::Mark()
{
    ClassManager_Z* classes = gData.classManager;
    return classes && classes->MarkHandle(handle);
}

void BaseObject_Z::LogReadFailure(const char* what, const ByteReader& cursor)
{
    LogF(kLogChannel, 0, ">? %s: stored data ends early at byte %zu", what, cursor.Position());
}

void BaseObject_Z::DropSoundMemory()
{
}
