/*
 * Plays key tracks onto one material. After Load the references are still name keys; LinkHandles
 * resolves them and PostLink registers the animation, in that order. From then on
 * AdvanceMaterialAnim moves the clock, wraps or ends it, and calls Evaluate, which writes the
 * sampled values into the target and lets the material rebuild what depends on them. The flags
 * byte is shared state: it holds both the stored options and the running play state.
 */
#include "engine/scene/MaterialAnim_Z.h"

#include "engine/kernel/KeyTrackStore.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/MaterialUser_Z.h"

#include <cmath>
#include <utility>

bool MaterialAnim_Z::Load(ByteReader& cursor)
{
    // Everything is read into a local payload first, so a failed read leaves the tracks and
    // settings in use as they were.
    Payload payload;
    if (!ReadPayload(cursor, payload)) {
        LogConsoleF(kLogChannel, 0, ">? material animation %08X: bad payload at byte %zu", GetNameKey(),
                    cursor.Position());
        return false;
    }
    tracks = std::move(payload.tracks);
    materialKey = payload.materialKey;
    length = payload.length;
    flags = payload.flags;
    // The clock is not part of the payload, so a load always starts it at 0.
    time = 0.0f;
    return true;
}

void MaterialAnim_Z::LinkHandles()
{
    ClassManager_Z* classes = gData.classManager;
    const auto handleOf = [classes](NameKey_Z key) { return classes && key ? classes->FindObjectByName(key) : Handle_Z(); };
    // The bitmap keys are converted in place: their second word is a name key before this call and
    // a handle after it. The target differs, as materialKey stays beside the handle and can still
    // be copied by Clone.
    LinkKeyPairHandles(tracks.bitmaps);
    target = handleOf(materialKey);
}

void MaterialAnim_Z::PostLink()
{
    // AddAnimation ignores an animation whose target does not resolve, so LinkHandles has to run
    // first.
    if (gData.materialManager)
        gData.materialManager->AddAnimation(GetHandle());
}

bool MaterialAnim_Z::Mark()
{
    // A false result ends the walk here, so the bitmaps and target are not visited again for an
    // animation already marked.
    if (!ResourceObject_Z::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager) {
        MarkReferencedList(*classes, tracks.bitmaps);
        classes->MarkObjectOfHandle(target);
    }
    return true;
}

void MarkReferencedList(HandleManager_Z& handles, const DynArray_Z<BitmapStepKey, 8>& list)
{
    for (const BitmapStepKey& key : list)
        handles.MarkObjectOfHandle(key.bitmap);
}

void MaterialAnim_Z::Reset()
{
    // The pose at time 0 is applied even when the animation then stays stopped.
    Evaluate(0.0f);
    // Only the two run-state bits go. Flags 0xC8 become 0x08, and with a length other than 0 the
    // auto-start bit then makes them 0x48.
    flags &= static_cast<uint8_t>(~(kFlagEnded | kFlagPlaying));
    time = 0.0f;
    if ((flags & kFlagAutoStart) && length != 0.0f)
        flags |= kFlagPlaying;
}

Material_Z* MaterialAnim_Z::GetMaterial() const
{
    // Null when the handle resolves to nothing or to an object of another class; callers have to
    // test for it.
    return dynamic_cast<Material_Z*>(target.Get());
}

namespace {

template <class Key>
void CopyMatAnimKeys(DynArray_Z<Key, 8>& to, const DynArray_Z<Key, 8>& from)
{
    to.Clear();
    for (const Key& key : from)
        to.Add(key);
}

template <class Key>
void CopyMatAnimTrack(KeyTrack<Key>& to, const KeyTrack<Key>& from)
{
    to.flags = from.flags;
    CopyMatAnimKeys(to.keys, from.keys);
}

} // namespace

void MaterialAnim_Z::Clone(Handle_Z& out)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    // The copy is created under the same name key as its source, so a lookup by name alone does
    // not tell the two apart.
    out = classes->NewObject(NameKeyOf("MaterialAnim_Z"), GetNameKey());
    auto* copy = dynamic_cast<MaterialAnim_Z*>(out.Get());
    if (copy == nullptr)
        return;
    if (Material_Z* material = GetMaterial()) {
        // The material's Clone writes the new handle straight into the copy's target. Without a
        // material, both target and materialKey of the copy stay as NewObject left them.
        material->Clone(copy->target);
        copy->materialKey = materialKey;
    }
    CopyMatAnimTrack(copy->tracks.offset, tracks.offset);
    CopyMatAnimTrack(copy->tracks.scale, tracks.scale);
    CopyMatAnimTrack(copy->tracks.rotation, tracks.rotation);
    CopyMatAnimTrack(copy->tracks.colour, tracks.colour);
    CopyMatAnimTrack(copy->tracks.colour2, tracks.colour2);
    CopyMatAnimTrack(copy->tracks.opacity, tracks.opacity);
    CopyMatAnimTrack(copy->tracks.params1, tracks.params1);
    CopyMatAnimTrack(copy->tracks.params2, tracks.params2);
    CopyMatAnimKeys(copy->tracks.mode, tracks.mode);
    CopyMatAnimKeys(copy->tracks.renderFlags, tracks.renderFlags);
    copy->flags = flags;
    copy->time = time;
    copy->length = length;
}

void MaterialAnim_Z::Evaluate(float atTime)
{
    Material_Z* material = GetMaterial();
    if (material == nullptr)
        return;
    float pair[2];
    // The sampler returns false for a track without keys, and the material then keeps its own
    // values. This is also why pair can be shared by both tracks: it is read only after a
    // successful sample.
    if (MaterialTrack_Sample(tracks.offset, atTime, pair)) {
        material->scrollU = pair[0];
        material->scrollV = pair[1];
    }
    if (MaterialTrack_Sample(tracks.scale, atTime, pair)) {
        material->scaleU = pair[0];
        material->scaleV = pair[1];
    }
    MaterialTrack_Sample(tracks.rotation, atTime, material->rotation);
    MaterialTrack_Sample(tracks.colour, atTime, material->colour);
    MaterialTrack_Sample(tracks.colour2, atTime, material->colour2);
    MaterialTrack_Sample(tracks.params1, atTime, material->colour3);
    float params[4];
    if (MaterialTrack_Sample(tracks.params2, atTime, params)) {
        material->factor1 = params[0];
        material->factor2 = params[1];
        // The third component is stored in hundredths: 50 becomes 0.5.
        material->factor3 = params[2] * kSecondParamScale;
        material->factor4 = params[3];
    }
    const int32_t mode = MaterialTrack_StepIndex(tracks.mode.GetArray(), tracks.mode.GetCount(), atTime);
    // An index of -1 stands for no keys, so the signed test must come before the cast to unsigned.
    if (mode >= 0)
        material->param56 = static_cast<int32_t>(tracks.mode[static_cast<uint32_t>(mode)].value);
    const int32_t bitmap = MaterialTrack_StepIndex(tracks.bitmaps.GetArray(), tracks.bitmaps.GetCount(), atTime);
    if (bitmap >= 0)
        material->layers[0] = tracks.bitmaps[static_cast<uint32_t>(bitmap)].bitmap;
    MaterialTrack_Sample(tracks.opacity, atTime, material->opacity);
    const int32_t render =
        MaterialTrack_StepIndex(tracks.renderFlags.GetArray(), tracks.renderFlags.GetCount(), atTime);
    if (render >= 0)
        material->flags = tracks.renderFlags[static_cast<uint32_t>(render)].value;
    // The transparency bits, layer mask and user object follow from the flags, the layers and the
    // opacity, so they are rebuilt only when one of those tracks has keys, and only after all
    // three have been written.
    if (render >= 0 || bitmap >= 0 || tracks.opacity.keys.GetCount() != 0)
        material->UpdateFlags();
    // The texture matrix is derived from scroll, scale and rotation, which were written above;
    // without this call the new values would not reach it.
    material->UpdateTransform();
}

void MaterialAnim_Z::Play(float atTime)
{
    if (flags & kFlagPlaying)
        return;
    const uint8_t noRestart = kFlagEnded | kFlagPlayOnce | kFlagNoRestart;
    // All three bits (0x86 together) must be set to refuse. An ended play-once animation without
    // the no-restart bit (0x82) starts again.
    if ((flags & noRestart) == noRestart)
        return;
    time = atTime;
    flags &= static_cast<uint8_t>(~(kFlagEnded | kFlagPlaying));
    flags |= kFlagPlaying;
    // A step of 0 shows the pose at once and also brings atTime into range: a looping animation of
    // length 2 played from 5 starts at 1, while a play-once one ends immediately at 2.
    AdvanceMaterialAnim(*this, 0.0f);
}

void MaterialAnim_Z::StepAndPause(float x)
{
    time += x;
    AdvanceMaterialAnim(*this, 0.0f);
    // Cleared last, because AdvanceMaterialAnim returns at once without this bit. An ended bit set
    // by the step is kept.
    flags &= static_cast<uint8_t>(~kFlagPlaying);
}

bool MaterialAnim_Z::TestRenderFlags(uint32_t mask) const
{
    // Looks at the material's present flags and at every key whatever its time, so true means that
    // the bits occur now or at some point of the animation.
    const Material_Z* material = GetMaterial();
    if (material && (material->flags & mask))
        return true;
    for (const StepKey& key : tracks.renderFlags)
        if (key.value & mask)
            return true;
    return false;
}

bool MaterialAnim_Z::TestModeFlags(uint32_t mask) const
{
    const Material_Z* material = GetMaterial();
    if (material && (static_cast<uint32_t>(material->param56) & mask))
        return true;
    for (const StepKey& key : tracks.mode)
        if (key.value & mask)
            return true;
    return false;
}

uint32_t MaterialAnim_Z::GetRenderFlagUnion() const
{
    if (tracks.renderFlags.GetCount() == 0)
        return 0;
    const Material_Z* material = GetMaterial();
    // Material flags 0x01 with keys 0x04 and 0x10 give 0x15.
    uint32_t all = material ? material->flags : 0;
    for (const StepKey& key : tracks.renderFlags)
        all |= key.value;
    return all;
}

bool MaterialAnim_Z::HasIdentityTransform() const
{
    // The comparisons are exact, and scrolling is not considered: an animation that only moves its
    // texture still counts as identity.
    const Material_Z* material = GetMaterial();
    if (material && (material->scaleU != 1.0f || material->scaleV != 1.0f || material->rotation != 0.0f))
        return false;
    for (const LinearVector2Key& key : tracks.scale.keys)
        if (key.values[0] != 1.0f || key.values[1] != 1.0f)
            return false;
    for (const FixedLinearKey& key : tracks.rotation.keys)
        if (key.value != 0)
            return false;
    return true;
}

void MaterialAnim_Z::FreezeToSteps()
{
    // With these tracks empty, Evaluate applies only the bitmap, mode and render-flag steps, and
    // the other material values stay as last written.
    tracks.offset = {};
    tracks.scale = {};
    tracks.rotation = {};
    tracks.colour = {};
    tracks.colour2 = {};
    tracks.opacity = {};
    tracks.params1 = {};
    tracks.params2 = {};
    if (Material_Z* material = GetMaterial()) {
        material->flags |= kFrozenRenderFlag;
        material->param56 = static_cast<int32_t>(static_cast<uint32_t>(material->param56) | kFrozenModeFlag);
        material->UpdateFlags();
    }
    // The keys need the bit too: Evaluate replaces the material's whole flag word with the key's
    // value, which would otherwise drop the bit set above.
    for (StepKey& key : tracks.renderFlags)
        key.value |= kFrozenRenderFlag;
    for (StepKey& key : tracks.mode)
        key.value |= kFrozenModeFlag;
}

namespace {
// Bounds the subtraction loop in AdvanceMaterialAnim; beyond this many lengths the remainder is
// taken in one call.
constexpr float kMatAnimMaxWraps = 65536.0f;
} // namespace

void AdvanceMaterialAnim(MaterialAnim_Z& animation, float dt)
{
    if ((animation.flags & MaterialAnim_Z::kFlagPlaying) == 0)
        return;
    animation.time += dt;
    // A time equal to the length is not past the end, so the last pose is reached before a wrap.
    // With length 2, a time of 2.2 becomes 0.2 when looping and 2 when played once.
    if (animation.time > animation.length) {
        if (animation.flags & MaterialAnim_Z::kFlagPlayOnce) {
            animation.time = animation.length;
            animation.flags &= static_cast<uint8_t>(~(MaterialAnim_Z::kFlagPlaying | MaterialAnim_Z::kFlagEnded));
            animation.flags |= MaterialAnim_Z::kFlagEnded;
        } else if (animation.length <= 0.0f) {
            // A loop of no length would wrap for ever: it stays at its end.
            animation.time = animation.length;
        } else if (animation.time / animation.length > kMatAnimMaxWraps) {
            // So many lengths that subtracting one at a time would not finish or not change.
            animation.time = std::fmod(animation.time, animation.length);
        } else {
            while (animation.time > animation.length)
                animation.time -= animation.length;
        }
    }
    // Also runs in the step that ends the animation, so the final pose reaches the material
    // although the playing bit is already cleared.
    animation.Evaluate(animation.time);
    // The user object comes after Evaluate so that it sees this step's values. Evaluate may also
    // have replaced it through UpdateFlags, which is why it is fetched only now.
    if (Material_Z* material = dynamic_cast<Material_Z*>(animation.target.Get()))
        if (MaterialUser_Z* user = material->GetUser())
            user->Update(*material);
}
