/*
 * Takes a cut-scene from stored bytes to linked handles, keeps its resources marked and answers
 * lookups on it, all over the one payload in data. Load replaces that payload after a complete
 * read, when its handle fields still hold name keys. LinkHandles then turns the keys into handles
 * in place, and Mark and IsMapObject count on that having been done.
 */
#include "engine/anim/Rtc_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

namespace {

/// The stored name key in place of handle becomes the handle of the object of that name.
void RtcLink(const ClassManager_Z* classes, Handle_Z& handle)
{
    const NameKey_Z key = handle.Value();
    handle = classes && key ? classes->FindObjectByName(key) : Handle_Z();
}

} // namespace

bool Rtc_Z::Load(ByteReader& cursor)
{
    Payload payload;
    if (!ReadPayload(cursor, payload)) {
        LogConsoleF(kLogChannel, 0, ">? cut-scene %08X: bad payload at byte %zu", GetNameKey(), cursor.Position());
        return false;
    }
    data = std::move(payload);
    return true;
}

// Run this once per load: a second pass would take the handles for name keys and look those up.
void Rtc_Z::LinkHandles()
{
    const ClassManager_Z* classes = gData.classManager;
    for (RtcObjectEntry& entry : data.entries) {
        RtcLink(classes, entry.node);
        RtcLink(classes, entry.secondReference);
    }
    for (RtcAttachment& attachment : data.attachments) {
        RtcLink(classes, attachment.animation);
        RtcLink(classes, attachment.object);
        RtcLink(classes, attachment.nodeReference);
    }
    for (std::vector<Handle_Z>* table : {&data.firstTable, &data.secondTable})
        for (Handle_Z& handle : *table)
            RtcLink(classes, handle);
    for (RtcObjectTrack& track : data.objectTracks)
        EventTrack_LinkHandles(track.events);
    EventTrack_LinkHandles(data.globalEvents);
}

bool Rtc_Z::Mark()
{
    // When the base class returns false, nothing the cut-scene refers to is marked here.
    if (!ResourceObject_Z::Mark())
        return false;
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return true;
    for (const RtcObjectTrack& track : data.objectTracks)
        EventTrack_Mark(track.events);
    EventTrack_Mark(data.globalEvents);
    // A map object belongs to the map: the cut-scene must not keep it alive.
    for (const RtcObjectEntry& entry : data.entries)
        if (!entry.fromMap)
            classes->MarkObjectOfHandle(entry.node);
    for (const RtcAttachment& attachment : data.attachments) {
        classes->MarkObjectOfHandle(attachment.animation);
        classes->MarkObjectOfHandle(attachment.object);
        classes->MarkObjectOfHandle(attachment.nodeReference);
    }
    for (const std::vector<Handle_Z>* table : {&data.firstTable, &data.secondTable})
        for (Handle_Z handle : *table)
            classes->MarkObjectOfHandle(handle);
    return true;
}

bool Rtc_Z::GetCameraTarget(size_t track, int32_t& id) const
{
    if (track >= data.cameraTargets.size())
        return false;
    id = data.cameraTargets[track];
    return true;
}

bool Rtc_Z::IsMapObject(Handle_Z handle) const
{
    const ClassManager_Z* classes = gData.classManager;
    // The null test has to come first: an entry whose name finds no object yields a null handle,
    // which would equal a null argument.
    if (classes == nullptr || handle.IsNull())
        return false;
    for (const RtcObjectEntry& entry : data.entries)
        if (entry.fromMap && classes->FindObjectByName(entry.mapName) == handle)
            return true;
    return false;
}

int32_t Rtc_Z::FindCameraEntry(uint32_t cameraKey) const
{
    // The first track with the key wins. A stored entry of -1 looks the same to the caller as a
    // key that was not found.
    for (const RtcCameraTrack& track : data.cameraTracks)
        if (track.cameraKey == cameraKey)
            return track.entry;
    return -1;
}
