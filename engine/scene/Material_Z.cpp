/*
 * Loads a material, links its texture layers and keeps its derived state in step with its plain
 * values. UpdateFlags derives the layer mask, the transparency bits and the user object;
 * UpdateTransform derives the texture matrix and offsets. Code that changes an input of either has
 * to call it afterwards, as the animation and the copy functions do. The material owns its user
 * object, while bitmaps are held by handle only.
 */
#include "engine/scene/Material_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/ScalarMath.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/MaterialUser_Z.h"

#include <bit>
#include <cstdio>

namespace {

constexpr size_t kStoredWords = Material_Z::kStoredFieldBytes / 4;

} // namespace

Material_Z::~Material_Z()
{
    ReleaseUser();
}

void Material_Z::ReleaseUser()
{
    if (user == nullptr)
        return;
    // Release runs while the object is still whole, before its destructor. The null set below
    // makes a second call harmless, as when Minimize is followed by destruction.
    user->Release();
    delete user;
    user = nullptr;
}

bool Material_Z::Load(ByteReader& cursor)
{
    // All words and keys are read before the first field is set, so short data leaves the material
    // unchanged.
    uint32_t w[kStoredWords];
    for (uint32_t& word : w)
        word = cursor.ReadU32();
    uint32_t keys[kLayerCount];
    for (uint32_t& key : keys)
        key = cursor.ReadU32();
    if (cursor.Failed()) {
        LogReadFailure("Material_Z payload", cursor);
        return false;
    }
    // Reinterprets the bits of a word as a float; a plain conversion would turn the bit pattern
    // into a number.
    const auto f = [&w](size_t i) { return std::bit_cast<float>(w[i]); };
    for (int i = 0; i < 3; ++i) {
        // The two colours take words 0 to 2 and 4 to 6; word 3 between them is the opacity.
        colour[i] = f(0 + i);
        colour2[i] = f(4 + i);
    }
    opacity = f(3);
    word28 = w[7];
    uvM00 = f(8);
    uvM01 = f(9);
    param52 = static_cast<int32_t>(w[10]);
    param56 = static_cast<int32_t>(w[11]);
    uvM10 = f(12);
    uvM11 = f(13);
    // One word carries two halves: 0xABCD0103 gives the mask 0x0103 and the pad 0xABCD.
    layerMask = static_cast<uint16_t>(w[14]);
    layerPad = static_cast<uint16_t>(w[14] >> 16);
    flags = w[15];
    uvOffsetU = f(16);
    uvOffsetV = f(17);
    param84 = f(18);
    rotation = f(19);
    for (int i = 0; i < 4; ++i)
        colour3[i] = f(20 + i);
    factor1 = f(24);
    factor2 = f(25);
    factor3 = f(26);
    factor4 = f(27);
    scrollU = f(28);
    scrollV = f(29);
    scaleU = f(30);
    scaleV = f(31);
    extra1 = f(32);
    extra2 = f(33);
    // Until LinkHandles runs, these handles carry name keys and must not be resolved.
    for (int i = 0; i < kLayerCount; ++i)
        layers[i] = Handle_Z(keys[i]);
    return true;
}

void Material_Z::LinkHandles()
{
    const ClassManager_Z* classes = gData.classManager;
    for (Handle_Z& layer : layers) {
        uint32_t word = layer.Value();
        if (classes)
            classes->KeyToHandle(word);
        else
            word = 0;
        layer = Handle_Z(word);
    }
    // Has to follow the loop, since it resolves the layers to build the mask and to look at the
    // first bitmap.
    UpdateFlags();
}

void Material_Z::PostLink()
{
}

uint32_t Material_Z::GetStreamState()
{
    uint32_t state = kStreamReady;
    for (int i = 0; i < kLayerCount; ++i)
        if (layerMask & (1u << i))
            if (BaseObject_Z* bitmap = layers[i].Get())
                state |= bitmap->GetStreamState();
    // States are combined by OR, so one bitmap's bits show in the result whatever the others
    // report. Masked layers that resolve to nothing add none.
    return state;
}

void Material_Z::Minimize()
{
    ReleaseUser();
    // Forgetting the type lets the next UpdateFlags build a new user object; with the old type
    // kept it would see no change and create none.
    userType = 0;
}

bool Material_Z::Mark()
{
    if (!ResourceObject_Z::Mark())
        return false;
    // Goes over every layer, not just those in layerMask.
    for (const Handle_Z& layer : layers)
        if (BaseObject_Z* bitmap = layer.Get())
            bitmap->Mark();
    return true;
}

Bitmap_Z* Material_Z::GetLayerBitmap(int layer) const
{
    if (layer < 0 || layer >= kLayerCount)
        return nullptr;
    return dynamic_cast<Bitmap_Z*>(layers[layer].Get());
}

void Material_Z::UpdateFlags()
{
    // Bits 0 to 8 are rebuilt and the higher ones kept. Layers 0 and 2 resolving, with extra1 =
    // 0.5 and extra2 = 0, give 0x105 in the low bits.
    uint16_t mask = layerMask & ~uint16_t{0x1FF};
    for (int i = 0; i < kLayerCount; ++i)
        if (layers[i].Get() != nullptr)
            mask |= static_cast<uint16_t>(1u << i);
    if (extra1 + extra2 != 0.0f)
        mask |= 1u << 8;
    layerMask = mask;

    // Both result bits are cleared first so that an earlier outcome cannot linger. The first
    // matching rule wins: opacity or additive flags, then cut-out flags, then the first layer's
    // bitmap. A cut-out material at opacity 0.9 thus becomes transparent.
    flags &= ~(kFlagTransparent | kFlagCutOut);
    if (opacity < 1.0f || (flags & (kFlagAdditiveA | kFlagAdditiveB)))
        flags |= kFlagTransparent;
    else if (flags & (kFlagCutOutA | kFlagCutOutB))
        flags |= kFlagCutOut;
    else if (const Bitmap_Z* bitmap = GetLayerBitmap(0)) {
        if (bitmap->transparencyKind == Bitmap_Z::kTransparencyBlended)
            flags |= kFlagTransparent;
        else if (bitmap->transparencyKind == Bitmap_Z::kTransparencyCutOut)
            flags |= kFlagCutOut;
    }

    const auto type = static_cast<int32_t>(flags & kTypeMask);
    // Type 0 leaves an existing user object in place. The type is recorded even when no object
    // results, so a type without a factory is not tried again on each call.
    if (type != 0 && type != userType) {
        ReleaseUser();
        userType = type;
        if (const MaterialManager_Z* manager = gData.materialManager)
            user = manager->CreateUser(type);
    }
}

void Material_Z::UpdateTransform()
{
    const float c = CosF(rotation);
    const float s = SinF(rotation);
    uvM00 = scaleU * c;
    uvM01 = -scaleV * s;
    uvM10 = scaleU * s;
    uvM11 = scaleV * c;
    // The offsets make scale and rotation turn about the texture centre (0.5, 0.5), with the
    // scroll added on top. Scale 2 without rotation or scroll gives -0.5, and 2 * 0.5 - 0.5 is 0.5
    // again.
    uvOffsetU = scrollU + 0.5f - 0.5f * (uvM00 + uvM10);
    uvOffsetV = scrollV + 0.5f - 0.5f * (uvM11 + uvM01);
}

void Material_Z::CopyValuesTo(Material_Z& target) const
{
    for (int i = 0; i < 3; ++i) {
        target.colour[i] = colour[i];
        target.colour2[i] = colour2[i];
    }
    target.opacity = opacity;
    target.param56 = param56;
    target.layerMask = layerMask;
    target.flags = flags;
    target.rotation = rotation;
    for (int i = 0; i < 4; ++i)
        target.colour3[i] = colour3[i];
    target.factor1 = factor1;
    target.factor2 = factor2;
    target.factor3 = factor3;
    target.factor4 = factor4;
    target.scrollU = scrollU;
    target.scrollV = scrollV;
    target.scaleU = scaleU;
    target.scaleV = scaleV;
    target.extra1 = extra1;
    target.extra2 = extra2;
    for (int i = 0; i < kLayerCount; ++i) {
        target.layers[i] = layers[i];
        target.UpdateFlags();
    }
    // The matrix is recomputed from the copied scroll, scale and rotation instead of being copied.
    // The user object is not copied either: the target gets its own through UpdateFlags.
    target.UpdateTransform();
}

void Material_Z::Clone(Handle_Z& out)
{
    out = Handle_Z();
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    char name[32];
    // The key is printed as a signed number, so 0xFFFFFFFF gives "-1_CL"; the longest result fits
    // the buffer easily.
    std::snprintf(name, sizeof(name), "%d_CL", static_cast<int32_t>(GetNameKey()));
    const Handle_Z handle = classes->NewObject(NameKeyOf("Material_Z"), NameKeyOf(name));
    auto* copy = dynamic_cast<Material_Z*>(classes->Resolve(handle));
    if (copy == nullptr)
        return;
    // Creation used the key of the suffixed name; from here on the clone carries its source's key.
    copy->SetNameKey(GetNameKey());
    CopyValuesTo(*copy);
    // Set last, so out stays null on every failure path.
    out = handle;
}

void Material_Z::CopyTo(Handle_Z target)
{
    auto* copy = dynamic_cast<Material_Z*>(target.Get());
    if (copy == nullptr || copy == this)
        return;
    // Copied here but not by Clone, which goes through CopyValuesTo alone.
    copy->param52 = param52;
    CopyValuesTo(*copy);
}

Material_Z* Material_Z::RequestBitmaps(int layer, float priority)
{
    for (int i = 0; i < kLayerCount; ++i) {
        // kAllLayers follows the mask, while a single layer number is taken whatever its mask bit
        // says.
        const bool wanted = layer == kAllLayers ? (layerMask & (1u << i)) != 0 : i == layer;
        if (!wanted)
            continue;
        if (BaseObject_Z* bitmap = layers[i].Get())
            if (bitmap->RequestStream(priority) == nullptr)
                return nullptr;
    }
    return this;
}

bool ColourNearlyEqual(const float a[4], const float b[4])
{
    for (int i = 0; i < 4; ++i)
        if (!(AbsF(a[i] - b[i]) < kNearZero))
            return false;
    return true;
}
