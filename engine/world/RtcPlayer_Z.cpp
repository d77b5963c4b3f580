/*
 * Plays a cut-scene in a world: it copies nodes or finds map nodes for the cut-scene's entries,
 * moves a clock through the events and passes commands to the owning agent. BindObjects fills the
 * bound list once, index for index with the cut-scene's entries, and cameras, attachments and
 * parents are looked up through that index. Start rewinds and shows the objects, Update advances
 * the clock, and the seek methods move it by jumps. The clock currentTime drives evaluation, while
 * commandCursor marks how far commands have been sent. Unbind empties the bound list, which a
 * fresh binding needs.
 */
#include "engine/world/RtcPlayer_Z.h"

#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/PlayAnim_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UpdateGroups.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/HFog_Z.h"
#include "engine/world/RtcOwnerLink.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/World_Z.h"

namespace {

constexpr uint32_t kRtcNodeQueryable = 0x8000000;
// Set on map objects while the cut-scene is shown and taken off when it is hidden; see
// ShowAttachments.
constexpr uint32_t kRtcNodeDriven = 0x80000;
constexpr uint32_t kRtcNodeOmni = 0x80000000;
constexpr uint32_t kRtcInstanceFrozen = 0x20000;
constexpr uint16_t kRtcAnyLibraryType = 0;

Node_Z* RtcNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

/// Object type 16 (omni lights) marks its node with bit 31.
void RtcSetNodeObject(Node_Z& node, Object_Z* object)
{
    node.SetObject(object);
    node.Invalidate();
    // The bit is cleared as well as set, because the node may have carried an omni light before
    // this object.
    if (object && object->type == static_cast<uint16_t>(ObjectType::Omni))
        node.flags |= kRtcNodeOmni;
    else
        node.flags &= ~kRtcNodeOmni;
}

/// The instance record of the nearest ancestor (from node up) carrying a fog volume that is on.
ObjectDatas_Z* RtcFogInstanceAbove(Node_Z* node)
{
    // The search begins at the node itself and passes over volumes that are switched off, so one
    // further up that is on can still be found.
    for (; node != nullptr; node = node->parent) {
        const auto* fog = dynamic_cast<const HFog_Z*>(node->object);
        if (fog && node->object->type == static_cast<uint16_t>(ObjectType::HFog) && fog->enabled)
            return node->datas;
    }
    return nullptr;
}

/// A map object put on a cut-scene node keeps the two level-of-detail distances that its
/// library entry gives it.
void RtcCopyLibraryDistances(Node_Z& node, const Object_Z& object)
{
    const SystemDatas_Z* libraries = gData.systemDatas;
    if (libraries == nullptr)
        return;
    if (const auto* entry = dynamic_cast<const Node_Z*>(libraries->FindLibObject(object.GetNameKey(), kRtcAnyLibraryType).Get())) {
        node.userFloat0 = entry->userFloat0;
        node.userFloat1 = entry->userFloat1;
    }
}

} // namespace

void RtcPlayer_Z::Init()
{
    Manipulator_Z::Init();
    if (GetGroup() != kGroupAnimPlayers)
        SetGroup(kGroupAnimPlayers);
}

const Rtc_Z* RtcPlayer_Z::Cutscene() const
{
    // Null when the handle resolves to nothing or to an object of another class; callers take both
    // as having no cut-scene.
    return dynamic_cast<const Rtc_Z*>(rtc.Get());
}

RtcOwnerLink* RtcPlayer_Z::Owner() const
{
    return dynamic_cast<RtcOwnerLink*>(owner.Get());
}

Node_Z* RtcPlayer_Z::BoundNode(int32_t entry) const
{
    // An index out of range gives null, and so does an entry whose object was not found or copied,
    // so callers need just one test.
    if (entry < 0 || static_cast<size_t>(entry) >= bound.size())
        return nullptr;
    return RtcNodeOf(bound[static_cast<size_t>(entry)].node);
}

Viewport_Z* RtcPlayer_Z::MyViewport() const
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || viewportIndex < 0 || viewportIndex >= Renderer_Z::kViewportCount)
        return nullptr;
    return &renderer->GetViewport(viewportIndex);
}

bool RtcPlayer_Z::Mark()
{
    if (!Manipulator_Z::Mark())
        return false;
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return true;
    for (Handle_Z handle : animPlayers)
        classes->MarkObjectOfHandle(handle);
    for (Handle_Z handle : animKeys)
        classes->MarkObjectOfHandle(handle);
    // The copies made by BindEntries are kept alive from here; map objects are left to the map.
    for (const RtcObjectEntry& entry : bound)
        if (!entry.fromMap)
            classes->MarkObjectOfHandle(entry.node);
    classes->MarkObjectOfHandle(rtc);
    return true;
}

void RtcPlayer_Z::Reinit()
{
    if (Cutscene() == nullptr)
        return;
    // The bound list stays filled, so the cut-scene can be started again without a new binding.
    // Dropping the bindings is the work of Unbind.
    ShowAttachments(false);
    Deactivate();
    RemoveFromViewport();
}

void RtcPlayer_Z::BindObjects(Handle_Z worldHandle, Handle_Z rtcHandle, Handle_Z ownerHandle, Handle_Z father,
                              int32_t viewport)
{
    rtc = rtcHandle;
    world = worldHandle;
    owner = ownerHandle;
    viewportIndex = viewport;
    currentTime = 0.0f;
    const Rtc_Z* cutscene = Cutscene();
    duration = cutscene ? cutscene->GetDuration() : -1.0f;
    // When entries are already bound, a call refreshes just the handles, viewport, clock and
    // duration above. Going on would append a second set of entries and end the index match with
    // the cut-scene.
    if (!bound.empty() || cutscene == nullptr)
        return;
    // The order matters. A parent index may point at a later entry, so the list is complete before
    // parents are set; BindAttachments computes matrices from the parent, so it comes after them.
    BindEntries(*cutscene, ownerHandle);
    ParentEntries(*cutscene, father);
    BindCameras(*cutscene);
    // With no camera track there is no view to switch to, so the agent is told to keep the game's
    // camera. Start asks for that answer through KeepsGameCamera.
    if (cutscene->GetPayload().cameraTracks.empty())
        if (RtcOwnerLink* agent = Owner())
            agent->SetKeepGameCamera();
    BindAttachments(*cutscene);
    stripSteps = stripStep = topStripHeight = bottomStripHeight = 0;
    UpdateWorldRoot();
    ShowAttachments(false);
    if (IsActive())
        Deactivate();
}

void RtcPlayer_Z::BindEntries(const Rtc_Z& cutscene, Handle_Z ownerHandle)
{
    ClassManager_Z* classes = gData.classManager;
    const auto* scene = dynamic_cast<const World_Z*>(world.Get());
    const Node_Z* root = scene ? scene->GetRoot() : nullptr;
    for (const RtcObjectEntry& entry : cutscene.GetPayload().entries) {
        // Added before anything can fail: an object that is missing leaves a null handle in its
        // slot, and the indices after it do not shift.
        bound.push_back(entry);
        RtcObjectEntry& copy = bound.back();
        if (entry.fromMap) {
            copy.node = classes ? classes->FindObjectByName(entry.mapName) : Handle_Z();
            Node_Z* found = RtcNodeOf(copy.node);
            Node_Z* top = found;
            while (top && top->parent)
                top = top->parent;
            // An object that exists but hangs outside this world's tree is reported as well. It
            // stays bound all the same.
            if (found == nullptr || top != root)
                LogF(kLogChannel, 0, "?>Rtc Object from Map not found (Stream Default ?)\n(%d)",
                     static_cast<int32_t>(entry.mapName));
            continue;
        }
        copy.node = Handle_Z();
        if (Node_Z* source = RtcNodeOf(entry.node))
            source->Clone(copy.node, true, false);
        Node_Z* clone = RtcNodeOf(copy.node);
        if (clone == nullptr)
            continue;
        clone->flags &= ~kRtcNodeQueryable;
        if (!cutscene.GetPayload().objectTracks.empty()) {
            clone->ownerHandle = ownerHandle;
            if (!ownerHandle.Get())
                clone->FreeMatrices(false);
        }
    }
}

void RtcPlayer_Z::ParentEntries(const Rtc_Z& cutscene, Handle_Z father)
{
    ClassManager_Z* classes = gData.classManager;
    const auto* scene = dynamic_cast<const World_Z*>(world.Get());
    static const NameKey_Z kEmptyName = NameKeyOf("");
    for (size_t i = 0; i < bound.size(); ++i) {
        const RtcObjectEntry& entry = bound[i];
        if (entry.fromMap || !entry.node.Get())
            continue;
        Node_Z* parent = nullptr;
        // The index comes first, then the name, then father, then the world's root. An index or a
        // name that leads to no node does not fall through to father: the copy stays unattached.
        if (entry.parentIndex >= 0) {
            parent = BoundNode(entry.parentIndex);
        } else if (entry.parentName != 0 && entry.parentName != kEmptyName) {
            parent = classes ? RtcNodeOf(classes->FindObjectByName(entry.parentName)) : nullptr;
        } else {
            parent = RtcNodeOf(father);
            if (parent == nullptr && scene)
                parent = scene->GetRoot();
        }
        Node_Z* node = RtcNodeOf(entry.node);
        if (parent == nullptr || parent == node)
            continue;
        Node_Z::AttachTo(entry.node, *parent, false);
        // The copy lights and fogs like the place it now hangs in.
        node->lightData = parent->FindLightData();
        node->fogData = RtcFogInstanceAbove(parent);
    }
    (void)cutscene;
}

void RtcPlayer_Z::BindCameras(const Rtc_Z& cutscene)
{
    const Rtc_Z::Payload& p = cutscene.GetPayload();
    for (size_t track = 0; track < p.cameraTracks.size(); ++track) {
        Node_Z* node = BoundNode(p.cameraTracks[track].entry);
        auto* camera = node ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
        int32_t target = 0;
        if (camera == nullptr || !cutscene.GetCameraTarget(track, target))
            continue;
        // The target is given by object id, not by index. The loop does not stop at a match, so
        // among entries with the same id the last one is set last.
        for (size_t i = 0; i < bound.size(); ++i)
            if (bound[i].objectId == target)
                camera->SetTargetHandle(bound[i].node);
    }
    SampleCameras(cutscene);
}

void RtcPlayer_Z::BindAttachments(const Rtc_Z& cutscene)
{
    ClassManager_Z* classes = gData.classManager;
    for (const RtcAttachment& attachment : cutscene.GetPayload().attachments) {
        Node_Z* node = BoundNode(attachment.entry);
        if (node == nullptr)
            continue;
        RtcSetNodeObject(*node, dynamic_cast<Object_Z*>(attachment.object.Get()));
        node->linkedObject = attachment.nodeReference.Get();
        // The map's object replaces the attachment's own object when it is found; otherwise the
        // one set above stays.
        if (attachment.mapObjectName != 0 && classes) {
            auto* mapObject = dynamic_cast<Object_Z*>(classes->FindObjectByName(attachment.mapObjectName).Get());
            if (mapObject) {
                RtcSetNodeObject(*node, mapObject);
                node->BindSkeletons();
                RtcCopyLibraryDistances(*node, *mapObject);
            }
        }
        if (node->parent)
            node->ComputeChildMatrix(*node->parent);
        else
            node->ComputeRootMatrix();
        node->flags &= ~0x11u;
        node->BindSkeletons();
        // The flag goes on this node's instance record and not on the object, which other nodes
        // may use too.
        if (node->object && node->object->type == static_cast<uint16_t>(ObjectType::Lod) && node->datas)
            node->datas->AddFlags(kRtcInstanceFrozen);
        if (attachment.animation.Get() && node->object && classes) {
            const Handle_Z made = classes->NewObjectAutoName("PlayAnim_Z");
            if (auto* player = dynamic_cast<BasePlayAnim_Z*>(made.Get())) {
                // The two lists grow together, because Start pairs player i with key i.
                animPlayers.push_back(made);
                animKeys.push_back(attachment.animation);
                // The index needs no check here: BoundNode has already found a node for it.
                player->SetTarget(bound[static_cast<size_t>(attachment.entry)].node);
            }
        }
    }
}

void RtcPlayer_Z::UpdateWorldRoot() const
{
    const auto* scene = dynamic_cast<const World_Z*>(world.Get());
    if (Node_Z* root = scene ? scene->GetRoot() : nullptr)
        root->Update();
}

void RtcPlayer_Z::Start()
{
    for (size_t i = 0; i < animPlayers.size(); ++i)
        if (auto* player = dynamic_cast<BasePlayAnim_Z*>(animPlayers[i].Get())) {
            // The key is set first and the channels are then put at 0, so a replay does not go on
            // from where the last run left its players.
            player->PlayByKey(animKeys[i], 0, false, 0.0f);
            player->SetAllChannels(0.0f);
        }
    // Also drops the loop state of an earlier run.
    playFlags = 0;
    const Rtc_Z* cutscene = Cutscene();
    RtcOwnerLink* agent = Owner();
    // When the agent keeps the game's camera the viewport is left alone. Otherwise the first
    // camera track is shown from the start.
    if (agent && agent->KeepsGameCamera()) {
        playFlags = kKeepViewportCamera;
    } else if (cutscene && !cutscene->GetPayload().cameraTracks.empty()) {
        currentCamera = cutscene->GetPayload().cameraTracks[0].entry;
        ShowCameraOf(currentCamera);
    }
    stripStep = 0;
    overlay = Handle_Z();
    currentTime = 0.0f;
    // A replayed cut-scene fires its numbered commands again.
    commandCursor = 0.0f;
    Update(0.0f);
    ShowAttachments(true);
    AddToViewport();
    if (!IsActive())
        Manipulator_Z::Activate();
}

void RtcPlayer_Z::ShowCameraOf(int32_t entry)
{
    Viewport_Z* viewport = MyViewport();
    Node_Z* node = BoundNode(entry);
    if (viewport == nullptr || node == nullptr)
        return;
    // The camera is put in place before the projection is refreshed, since the refresh works on
    // the viewport.
    viewport->camera = node->GetHandle();
    Camera_Z::UpdateProjection(*viewport);
}

void RtcPlayer_Z::SetPlayersTime(float time)
{
    for (Handle_Z handle : animPlayers)
        if (auto* player = dynamic_cast<BasePlayAnim_Z*>(handle.Get()))
            player->SetAllChannels(time);
}

void RtcPlayer_Z::Update(float dt)
{
    const float step = speed * dt;
    const Rtc_Z* cutscene = Cutscene();
    // A zero or negative step, whether from dt or from speed, moves no clock and fires no event.
    if (step <= 0.0f || cutscene == nullptr)
        return;
    previousTime = currentTime;
    currentTime += step;
    // The cursor advances by the same step as the clock, so the lead that a seek gave it is kept
    // until duration stops it.
    FireCommandsAhead(step, false);
    // One step can cross several loop points, so this repeats until a pass changes nothing. It
    // comes before the end test: with duration 10 and a jump from 10 back to 6, a clock at 10.2
    // goes to 6.2 and the cut-scene does not end.
    if (!cutscene->GetPayload().globalEvents.empty() && !(playFlags & kLoopControlOff))
        while (RunLoopControl(*cutscene)) {
        }
    bool ended = false;
    if (currentTime > duration) {
        currentTime = duration;
        ended = true;
    }
    // The last moment is evaluated at exactly duration, before the owner is told to stop.
    Evaluate(false);
    if (ended)
        if (RtcOwnerLink* agent = Owner())
            agent->Stop();
}

// Takes one mark or one jump per call and answers true when the span has to be collected again. A
// stored mark sets kLoopMarkSeen, so the next pass skips it and reaches the events behind it. The
// low 16 bits of a jump's a count the jumps: with 2, the first arrival stores 2 and jumps, the
// second lowers it to 1 and jumps, and the third finds 1, clears both flags and plays on. The
// stretch is played three times.
bool RtcPlayer_Z::RunLoopControl(const Rtc_Z& cutscene)
{
    FiredEventList list(kMaxEvents);
    const float to = currentTime < duration ? currentTime : duration;
    if (to <= previousTime)
        return false;
    EventTrack_Collect(cutscene.GetPayload().globalEvents, previousTime, to, duration, list, {});
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const FiredEventRecord& event = list[i];
        if (event.code == kLoopMarkCode && !(playFlags & kLoopMarkSeen)) {
            loopTime = event.time;
            playFlags = static_cast<uint16_t>((playFlags & ~kLooping) | kLoopMarkSeen);
            return true;
        }
        if (event.code != kLoopBackCode)
            continue;
        if (playFlags & kLooping) {
            if (loopCount == 1)
                playFlags &= static_cast<uint16_t>(~(kLoopMarkSeen | kLooping));
            --loopCount;
        } else {
            loopCount = static_cast<int16_t>(event.a & 0xFFFFu);
            playFlags |= kLooping;
        }
        if (!(playFlags & kLooping))
            continue;
        // The time past the jump is carried over, so the loop loses none. With the mark at 2, the
        // jump at 5 and a step from 4.9 to 5.1, evaluation runs at 5, then previousTime becomes 2
        // and currentTime about 2.1.
        const float overshoot = currentTime - event.time;
        currentTime = event.time;
        Evaluate(false);
        previousTime = loopTime;
        // The animation players hold their own channel times, so they are moved back along with
        // the clock.
        SetPlayersTime(loopTime);
        currentTime = loopTime + overshoot;
        return true;
    }
    return false;
}

bool RtcPlayer_Z::FireCommandsAhead(float lookAhead, bool flag)
{
    const Rtc_Z* cutscene = Cutscene();
    RtcOwnerLink* agent = Owner();
    if (cutscene == nullptr || commandCursor >= duration)
        return false;
    // The window ends at duration: a cursor at 9.5 with a look-ahead of 1 and a duration of 10
    // covers 9.5 to 10. Later calls then return at the check above.
    const float end = commandCursor + lookAhead < duration ? commandCursor + lookAhead : duration;
    bool fired = false;
    FiredEventList list(kMaxEvents);
    auto fire = [&](const EventTrack& track, bool objectTrack) {
        list.Clear();
        EventTrack_Collect(track, commandCursor, end, duration, list, {});
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            if (list[i].code != kCommandCode)
                continue;
            FiredEventRecord command = list[i];
            command.code = kCommandAheadCode;
            command.node = Handle_Z();
            // Set even when there is no owner: the result says that the window held commands, not
            // that someone received them.
            fired = true;
            if (agent && objectTrack)
                agent->OnObjectCommand(command, flag);
            else if (agent)
                agent->OnCommand(command, flag);
        }
    };
    if (end > commandCursor) {
        fire(cutscene->GetPayload().globalEvents, false);
        for (const RtcObjectTrack& track : cutscene->GetPayload().objectTracks)
            fire(track.events, true);
    }
    // Moved even when nothing fired, so that the next window begins where this one ended.
    commandCursor = end;
    return fired;
}

void RtcPlayer_Z::SkipToEnd()
{
    previousTime = currentTime;
    currentTime = duration;
    // With the clock already at the end there is no span left to evaluate. Unlike Update, this
    // method does not itself call the owner's Stop.
    if (duration > previousTime)
        Evaluate(true);
    ShowAttachments(false);
    currentCamera = -1;
}

void RtcPlayer_Z::SeekTo(float time)
{
    // Going forward evaluates at the new time in skipping mode; going back just moves the clock.
    if (time > currentTime) {
        currentTime = time;
        Evaluate(true);
    }
    // Both times are made equal, so that the next step begins its span here and not at the old
    // position.
    previousTime = currentTime = time;
    playFlags &= static_cast<uint16_t>(~(kLoopMarkSeen | kLoopControlOff));
    SetPlayersTime(time);
    // The cursor follows the clock, also backwards. Commands in the kSeekLookAhead stretch after
    // it are then sent at once, with skipping set.
    commandCursor = time;
    FireCommandsAhead(kSeekLookAhead, true);
}

bool RtcPlayer_Z::FindEvent(float from, float to, int32_t code, uint32_t a, FiredEventRecord& out) const
{
    const Rtc_Z* cutscene = Cutscene();
    if (cutscene == nullptr)
        return false;
    for (const EventKey& key : cutscene->GetPayload().globalEvents) {
        // Both limits are inclusive, and the first match in track order is returned.
        if (key.time < from || key.time > to)
            continue;
        for (const AnimEvent& event : key.events)
            if (event.code == code && event.FiredA() == a) {
                out = FiredEventRecord{event.code, event.FiredA(), event.b, event.c, event.d, key.time, {}, {}, -1, {}};
                return true;
            }
    }
    return false;
}

bool RtcPlayer_Z::SeekToEvent(int32_t code, uint32_t a)
{
    FiredEventRecord found;
    // The search begins at the current time, so this does not go back, and without a match nothing
    // is changed.
    if (!FindEvent(currentTime, duration, code, a, found))
        return false;
    // The lead of the cursor over the clock is measured before either moves, and is kept at the
    // new place: a clock at 3 and a cursor at 3.5 give a look-ahead of 0.5 from the event.
    const float lookAhead = commandCursor - currentTime;
    commandCursor = found.time - 1e-6f;
    FireCommandsAhead(lookAhead, true);
    previousTime = currentTime;
    currentTime = found.time;
    Evaluate(true);
    playFlags &= static_cast<uint16_t>(~(kLoopMarkSeen | kLoopControlOff));
    return true;
}

void RtcPlayer_Z::SetCameraAtTime(float time)
{
    playFlags &= static_cast<uint16_t>(~kKeepViewportCamera);
    const Rtc_Z* cutscene = Cutscene();
    if (cutscene == nullptr)
        return;
    int32_t chosen = -1;
    bool any = false;
    for (const EventKey& key : cutscene->GetPayload().globalEvents) {
        // Relies on the keys being in time order, so that the last cut at or before time decides.
        // With cuts at 0, 4 and 9, a time of 6 takes the one at 4.
        if (key.time > time)
            break;
        for (const AnimEvent& event : key.events)
            if (event.code == kCameraCutCode) {
                any = true;
                // Reset at each cut, so a cut whose camera has no track does not fall back on an
                // earlier one; the view then stays as it is.
                chosen = -1;
                for (const RtcCameraTrack& track : cutscene->GetPayload().cameraTracks)
                    if (track.cameraKey == event.d)
                        chosen = track.entry;
            }
    }
    if (any && chosen >= 0) {
        currentCamera = chosen;
        ShowCameraOf(chosen);
    }
}

void RtcPlayer_Z::ShowAttachments(bool show)
{
    for (RtcObjectEntry& entry : bound)
        if (entry.fromMap)
            if (Node_Z* node = RtcNodeOf(entry.node))
                node->flags = show ? node->flags | kRtcNodeDriven : node->flags & ~kRtcNodeDriven;
    const Rtc_Z* cutscene = Cutscene();
    if (cutscene == nullptr)
        return;
    for (const RtcAttachment& attachment : cutscene->GetPayload().attachments) {
        Node_Z* node = BoundNode(attachment.entry);
        if (node == nullptr)
            continue;
        // Links are touched just when the hidden flag really changes, so two calls with the same
        // value do not link or unlink a node twice.
        const bool hidden = (node->flags & Node_Z::kHidden) != 0;
        if (show && hidden) {
            node->flags &= ~Node_Z::kHidden;
            node->LinkSeads(false);
        } else if (!show && !hidden) {
            node->flags |= Node_Z::kHidden;
            node->UnlinkSeads();
        }
    }
}

void RtcPlayer_Z::Unbind()
{
    if (Cutscene() == nullptr)
        return;
    // Has to come before the list is emptied, because attachments find their nodes through it.
    ShowAttachments(false);
    // Copies are taken out of the tree; map objects stay where the map has them.
    for (RtcObjectEntry& entry : bound)
        if (!entry.fromMap)
            if (Node_Z* node = RtcNodeOf(entry.node))
                node->Detach(true);
    bound.clear();
    // The players are given a null key while their handles are still known. Once the lists are
    // empty, Mark no longer keeps them alive.
    for (Handle_Z handle : animPlayers)
        if (auto* player = dynamic_cast<BasePlayAnim_Z*>(handle.Get()))
            player->PlayByKey(Handle_Z(), 0, false, 0.0f);
    animPlayers.clear();
    animPlayers.shrink_to_fit();
    animKeys.clear();
}
