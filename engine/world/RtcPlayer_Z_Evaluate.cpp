/*
 * Evaluates one instant of a bound cut-scene and draws its overlay and strips. Evaluate samples
 * cameras, steps the animation players, samples lights and objects, updates the world root, probes
 * the ground, refreshes the projection and then fires the global events. Event collection works on
 * the span from previousTime to currentTime, which the caller must have set, since nothing here
 * moves the clock. Events change the overlay, strip and camera state, and Draw later reads the
 * overlay and strips and advances the strip animation.
 */
#include "engine/world/RtcPlayer_Z.h"

#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/render/Float4.h"
#include "engine/kernel/EngineStateFlags.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/KeyTrack.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/physics/MoverQueries.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/Omni_Z.h"
#include "engine/world/RtcOwnerLink.h"
#include "engine/world/World_Z.h"

namespace {

// With this bit set in a sound event's b, a random draw above the limit below drops the sound.
constexpr uint32_t kRtcSoundChance = 0x80;
constexpr float kRtcSoundChanceLimit = 0.5f;
constexpr float kRtcByteScale = 1.0f / 255.0f;
constexpr uint32_t kRtcLodQueryable = 0x8000000;
constexpr float kRtcOverlayDepth = 0.0f;
// The ground probe under level-of-detail objects: a ray from just above the node straight down.
constexpr float kRtcProbeRise = 0.5f;
constexpr float kRtcProbeLength = 30.0f;
constexpr float kRtcProbeFirstStep = 0.2f;
constexpr uint32_t kRtcProbeValues[4] = {2, 0x6c0, 0x208, 0};
constexpr uint32_t kRtcInstanceOnGround = 0x20;

float RtcSampleFixed(const KeyTrack<FixedScalarKey>& track, float time)
{
    // The value starts at zero, so that is what a caller gets if the sampler writes nothing; the
    // rising result is not needed here.
    float value = 0.0f;
    bool rising = false;
    KeyTrack_SampleFixed(track, time, value, rising);
    return value;
}

float RtcSampleFloat(const KeyTrack<KeyCubicFloat>& track, float time)
{
    float value = 0.0f;
    KeyTrack_SampleCubicFloat(track, time, value);
    return value;
}

} // namespace

void RtcPlayer_Z::PostEvaluate(float step)
{
    const Rtc_Z* cutscene = Cutscene();
    auto* scene = dynamic_cast<World_Z*>(world.Get());
    if (cutscene == nullptr || scene == nullptr)
        return;
    // A fresh player has previousTime at -1, so evaluating at time 0 would give a step of 1.0; the
    // fixed first step replaces it.
    if (currentTime == 0.0f)
        step = kRtcProbeFirstStep;
    for (const RtcObjectTrack& track : cutscene->GetPayload().objectTracks) {
        Node_Z* node = BoundNode(track.entry);
        if (node && node->object && node->object->type == static_cast<uint16_t>(ObjectType::Lod))
            ProbeGround(*scene, *node, step);
    }
}

void RtcPlayer_Z::ProbeGround(World_Z& scene, Node_Z& node, float)
{
    // The node must not find itself under its own feet.
    const uint32_t queryable = node.flags & Node_Z::kQueryable;
    node.flags &= ~Node_Z::kQueryable;
    // The ray runs from 0.5 above the node's origin to 29.5 below it, so a floor level with the
    // origin still lies inside it.
    const Vec3f from = node.GetWorldMatrix().Translation() + Vec3f(0.0f, kRtcProbeRise, 0.0f);
    MoveHit hit;
    const bool found = CastMoverRay(scene, from, from - Vec3f(0.0f, kRtcProbeLength, 0.0f), hit, kRtcProbeValues);
    // Or-ing the saved bit back leaves a node that was not queryable before the probe still not
    // queryable.
    node.flags |= queryable;
    // The ground bit is dropped whether or not the ray hit, while the reference changes only on a
    // hit with a node.
    if (node.datas)
        node.datas->RemoveFlags(kRtcInstanceOnGround);
    // Instance records carry no placement block yet, so only the inherited reference follows the ground.
    if (found && hit.node)
        node.fogData = hit.node->fogData;
}

void RtcPlayer_Z::Evaluate(bool skipping)
{
    const Rtc_Z* cutscene = Cutscene();
    if (cutscene == nullptr)
        return;
    SampleCameras(*cutscene);
    const float step = currentTime - previousTime;
    // Handles are resolved again at each evaluation, and one that no longer yields an animation
    // player is passed over.
    for (Handle_Z handle : animPlayers)
        if (auto* player = dynamic_cast<BasePlayAnim_Z*>(handle.Get()))
            player->Update(step);
    SampleLights(*cutscene);
    SampleObjects(*cutscene, skipping);
    // SampleObjects writes only local transforms, while the ground probe reads world matrices, so
    // the root update has to stand between them.
    UpdateWorldRoot();
    PostEvaluate(step);
    // The projection is refreshed after SampleCameras so that it can take in this instant's field
    // of view and clip distances.
    if (Viewport_Z* viewport = MyViewport())
        Camera_Z::UpdateProjection(*viewport);
    // Global events come last, so a camera cut is handled after this step's sampling.
    FireGlobalEvents(*cutscene, skipping);
}

void RtcPlayer_Z::SampleCameras(const Rtc_Z& cutscene)
{
    for (const RtcCameraTrack& track : cutscene.GetPayload().cameraTracks) {
        Node_Z* node = BoundNode(track.entry);
        auto* camera = node ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
        if (camera == nullptr)
            continue;
        camera->SetRoll(RtcSampleFixed(track.roll, currentTime));
        camera->SetFov(RtcSampleFixed(track.fieldOfView, currentTime));
        camera->SetFarAndLimit(RtcSampleFloat(track.farDistance, currentTime));
        // A perspective projection needs a near distance above zero, so a sampled zero or negative
        // value leaves the camera's present one in place.
        const float nearValue = RtcSampleFixed(track.nearDistance, currentTime);
        if (nearValue > 0.0f)
            camera->SetNear(nearValue);
    }
}

void RtcPlayer_Z::SampleLights(const Rtc_Z& cutscene)
{
    for (const RtcLightTrack& track : cutscene.GetPayload().lightTracks) {
        Node_Z* node = BoundNode(track.entry);
        auto* light = node ? dynamic_cast<Omni_Z*>(node->object) : nullptr;
        if (light == nullptr)
            continue;
        // Each light property is written only if its track has keys; a light without, say, colour
        // keys keeps the colour it already had.
        if (track.colour.keys.GetCount() > 0) {
            Vec3f colour;
            KeyTrack_SampleVec3Fixed(1, track.colour, currentTime, colour);
            light->colour[0] = colour.x;
            light->colour[1] = colour.y;
            light->colour[2] = colour.z;
            light->UpdateColor();
        }
        if (track.parameter.keys.GetCount() > 0)
            light->intensity = RtcSampleFixed(track.parameter, currentTime);
        if (track.radius.keys.GetCount() > 0) {
            light->SetRange(RtcSampleFixed(track.radius, currentTime));
            light->UpdateRange();
        }
    }
}

void RtcPlayer_Z::SampleObjects(const Rtc_Z& cutscene, bool skipping)
{
    RtcOwnerLink* agent = Owner();
    FiredEventList list(kMaxEvents);
    for (const RtcObjectTrack& track : cutscene.GetPayload().objectTracks) {
        Node_Z* node = BoundNode(track.entry);
        if (node == nullptr)
            continue;
        if (track.position.keys.GetCount() > 0)
            KeyTrack_SampleVec3Frames(track.position.keys, currentTime, node->localPosition);
        if (track.rotation.GetCount() > 0)
            KeyTrack_SampleQuat(1, track.rotation, currentTime, node->localRotation);
        if (track.scale.keys.GetCount() > 0) {
            Vec3f scale;
            KeyTrack_SampleVec3Frames(track.scale.keys, currentTime, scale);
            // Node scale is a single number, so only x of the sampled vector counts: (2, 3, 4)
            // scales the node by 2.
            node->localScale = scale.x;
        }
        node->Invalidate();
        // One list serves all tracks, and without this clear the events of an earlier object would
        // fire again on the next node.
        list.Clear();
        FiredEventRecord firer;
        firer.node = node->GetHandle();
        EventTrack_Collect(track.events, previousTime, currentTime, duration, list, firer);
        // The player acts first and its result decides whether the owner hears of the event, so a
        // sound dropped by chance or by skipping never reaches the agent.
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (ActOnObjectEvent(list[i], node, skipping) && agent)
                agent->OnObjectCommand(list[i], skipping);
    }
}

void RtcPlayer_Z::FireGlobalEvents(const Rtc_Z& cutscene, bool skipping)
{
    FiredEventList list(kMaxEvents);
    EventTrack_Collect(cutscene.GetPayload().globalEvents, previousTime, currentTime, duration, list, {});
    // The owner is looked up again for each event, so a change made while handling an earlier one
    // is noticed.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (ActOnGlobalEvent(cutscene, list[i], skipping))
            if (RtcOwnerLink* agent = Owner())
                agent->OnCommand(list[i], skipping);
}

bool RtcPlayer_Z::PlayEventSound(const FiredEventRecord& record, Handle_Z node, bool skipping) const
{
    SoundManager_Z* sounds = gData.soundManager;
    if (skipping || sounds == nullptr)
        return false;
    // The bit is tested first, so sounds without it do not use up a random number.
    if ((record.b & kRtcSoundChance) && RandomF() > kRtcSoundChanceLimit)
        return false;
    sounds->PlaySound(Handle_Z(record.a), record.b, node, nullptr);
    return true;
}

bool RtcPlayer_Z::ActOnObjectEvent(const FiredEventRecord& record, Node_Z* node, bool skipping)
{
    switch (record.code) {
    case kHideCode:
        // The flag test makes a repeated hide harmless: the seads are unlinked only on the change
        // from shown to hidden, yet the event is still handed on.
        if (!(node->flags & Node_Z::kHidden)) {
            node->flags |= Node_Z::kHidden;
            node->UnlinkSeads();
        }
        return true;
    case kShowCode:
        if (node->flags & Node_Z::kHidden) {
            node->flags &= ~Node_Z::kHidden;
            node->LinkSeads(false);
        }
        return true;
    case kSoundCode:
        return PlayEventSound(record, node->GetHandle(), skipping);
    case kStopSoundCode:
        // Unlike starting a sound, stopping one also happens while skipping.
        if (SoundManager_Z* sounds = gData.soundManager)
            sounds->StopSound(Handle_Z(record.a), node->GetHandle(), nullptr, -1.0f);
        return true;
    case kLodUnqueryableCode:
    case kLodQueryableCode:
        if (node->object && node->object->type == static_cast<uint16_t>(ObjectType::Lod) && node->datas) {
            if (record.code == kLodQueryableCode)
                node->datas->AddFlags(kRtcLodQueryable);
            else
                node->datas->RemoveFlags(kRtcLodQueryable);
        }
        return true;
    default:
        return true;
    }
}

bool RtcPlayer_Z::ActOnGlobalEvent(const Rtc_Z& cutscene, const FiredEventRecord& record, bool skipping)
{
    const Viewport_Z* viewport = MyViewport();
    // Without a viewport the height is 0, which makes both strip heights 0.
    const int32_t height = viewport ? viewport->height : 0;
    switch (record.code) {
    case kSoundCode:
        return PlayEventSound(record, Handle_Z(), skipping);
    case kOverlayCode:
        overlay = Handle_Z(record.a);
        return true;
    case kOverlayOffCode:
        overlay = Handle_Z();
        return true;
    case kCameraCutCode:
        CutToCamera(cutscene, record.d);
        return true;
    case kStripsInCode:
        // Steps, top percentage and bottom percentage are packed in one word. For a = 0x140C0A and
        // a viewport 480 high this gives 20 steps, a top strip of 12 * 480 / 100 = 57 pixels and a
        // bottom one of 48.
        stripSteps = static_cast<uint8_t>((record.a >> 16) & 0xFFu);
        topStripHeight = static_cast<uint8_t>(static_cast<int32_t>((record.a >> 8) & 0xFFu) * height / 100);
        bottomStripHeight = static_cast<uint8_t>(static_cast<int32_t>(record.a & 0xFFu) * height / 100);
        playFlags |= kStripsShown;
        stripStep = 0;
        return true;
    case kStripsOutCode:
        // The heights are left alone because Draw still needs them while the strips shrink. The
        // step count sits in the low byte here, not in bits 16 to 23.
        playFlags &= static_cast<uint16_t>(~kStripsShown);
        stripSteps = static_cast<uint8_t>(record.a & 0xFFu);
        stripStep = 0;
        return true;
    case kEngineStateSetCode:
        GetEngineStateFlags().bits |= EngineStateFlags::kCutSceneViewport;
        return true;
    case kEngineStateClearCode:
        GetEngineStateFlags().bits &= ~EngineStateFlags::kCutSceneViewport;
        return true;
    case kStripColourCode:
        // The colour is packed as red, green, blue from the high byte down: 0xFF8000 gives 1.0,
        // about 0.502 and 0. The fourth component belongs to Draw.
        stripColour[0] = static_cast<float>((record.a >> 16) & 0xFFu) * kRtcByteScale;
        stripColour[1] = static_cast<float>((record.a >> 8) & 0xFFu) * kRtcByteScale;
        stripColour[2] = static_cast<float>(record.a & 0xFFu) * kRtcByteScale;
        return true;
    default:
        return true;
    }
}

void RtcPlayer_Z::CutToCamera(const Rtc_Z& cutscene, uint32_t cameraKey)
{
    // A key that matches no camera track leaves -1, and the viewport then keeps the camera it has.
    currentCamera = -1;
    for (const RtcCameraTrack& track : cutscene.GetPayload().cameraTracks)
        if (track.cameraKey == cameraKey) {
            currentCamera = track.entry;
            break;
        }
    // With the keep flag set, the cut is still recorded in currentCamera but the viewport is not
    // switched.
    if (currentCamera >= 0 && !(playFlags & kKeepViewportCamera))
        ShowCameraOf(currentCamera);
}

void RtcPlayer_Z::Draw(Viewport_Z& viewport)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    const float left = static_cast<float>(viewport.x);
    const float top = static_cast<float>(viewport.y);
    const float right = left + static_cast<float>(viewport.width);
    const float bottom = top + static_cast<float>(viewport.height);
    if (auto* image = dynamic_cast<Bitmap_Z*>(overlay.Get())) {
        const Vec2f corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        const Vec3f colours[4] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
        const Vec2f uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        renderer->DrawQuad2D(corners, image, colours, uv, kRtcOverlayDepth, 1.0f, 0);
    }
    // The strip animation counts draws, not seconds. With 4 steps, strips coming in use x = 0,
    // 0.25, 0.5, 0.75 and then stay at 1; going out they use 1, 0.75, 0.5, 0.25 and then nothing
    // is drawn. Zero steps skip the division and switch at once.
    float x = 1.0f;
    if (stripStep < stripSteps) {
        x = static_cast<float>(stripStep) / static_cast<float>(stripSteps);
        if (!(playFlags & kStripsShown))
            x = 1.0f - x;
        ++stripStep;
    } else if (!(playFlags & kStripsShown)) {
        return;
    }
    // Heights are cut to whole pixels, so 57 at x = 0.25 gives 14, and a strip that comes to 0 is
    // not drawn.
    const float topHeight = static_cast<float>(static_cast<int32_t>(x * topStripHeight));
    const float bottomHeight = static_cast<float>(static_cast<int32_t>(x * bottomStripHeight));
    stripColour[3] = x;
    const Float4 outer{stripColour[0], stripColour[1], stripColour[2], 1.0f};
    const Float4 inner{stripColour[0], stripColour[1], stripColour[2], x};
    if (topHeight > 0.0f)
        renderer->DrawRect2D({left, top}, {right, top + topHeight}, {0.0f, 0.0f}, {1.0f, 1.0f}, outer, inner,
                             kRtcOverlayDepth, 0);
    // The two colours swap places against the top strip, so that the opaque one again goes with
    // the corner on the viewport's edge.
    if (bottomHeight > 0.0f)
        renderer->DrawRect2D({left, bottom - bottomHeight}, {right, bottom}, {0.0f, 0.0f}, {1.0f, 1.0f}, inner, outer,
                             kRtcOverlayDepth, 0);
}
