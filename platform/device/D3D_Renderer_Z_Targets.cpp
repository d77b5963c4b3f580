/*
 * Creates and finds the textures that the renderer draws into. Screen targets are table indices in
 * screenTargets, made together by CreateScreenTargets, where a required one that fails ends the
 * process. Named targets are engine bitmaps and materials kept by handle in renderTargets and made
 * on first request. Their getters look the object up, let MakeNamedTarget give it a device
 * texture, and return null if there is none. Several material getters only look up, so the
 * matching bitmap getter has to run first.
 */
#include "platform/device/D3D_Renderer_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/ErrorTexts.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/text/TextLanguage.h"

#include <cstdlib>

namespace {

constexpr int32_t kCantCreateText = 10;     // "Can't create %s."
constexpr int kScreenTargetExitCode = 1;
constexpr int32_t kShadowSlice = 1024;
constexpr int32_t kLargeShadowSlice = 2048;
constexpr int32_t kCubeMapEdge = 128;
constexpr int32_t kCubeMapFaces = 6;
constexpr uint32_t kSceneCopyEdge = 128;
constexpr float kClearBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kClearWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kClearOpaque[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// Slots of the base renderer's target handles: each named target's bitmap and material, then the
// six rendered bitmaps.
enum NamedTargetSlot : int {
    // These numbers index renderTargets directly, so inserting a slot shifts the ones after it up
    // to kSlotEnd.
    kSlotShadowSlice,
    kSlotShadowSliceMaterial,
    kSlotShadowSliceZ,
    kSlotCubeMapZ,
    kSlotCubeMapBitmap,
    kSlotCubeMapMaterial,
    kSlotGBuffer,
    kSlotGBufferMaterial,
    kSlotZBuffer,
    kSlotZBufferMaterial,
    kSlotLightBuffer,
    kSlotLightBufferMaterial,
    kSlotRenderedBitmaps,
    // The slots before the rendered bitmaps take 0 to 11, so this is 12 + 6 = 18 and leaves 18 to
    // 30 unused by this enum.
    kSlotEnd = kSlotRenderedBitmaps + 6,
    // The spot lights' shadow maps: target 31 and the depth buffer it draws with.
    kSlotSpotShadow = 31,
    kSlotSpotShadowZ,
    kSlotSpotShadowMaterial,
};
static_assert(kSlotEnd <= kSlotSpotShadow, "the named targets stay clear of target 31");
static_assert(kSlotSpotShadowMaterial < Renderer_Z::kRenderTargetHandles, "the named targets fit the renderer's handles");

// Gives null for a missing class manager, a handle that no longer resolves, or an object of
// another class, so callers need just one test.
template <class T>
T* ResolveAs(Handle_Z handle)
{
    return gData.classManager ? dynamic_cast<T*>(gData.classManager->Resolve(handle)) : nullptr;
}

// Finds the object of that name and class, or makes it; keeps its handle in the slot.
template <class T>
T* FindOrMakeNamed(Handle_Z& slot, const char* className, const char* name)
{
    // The usual path: once the slot holds a good handle, no name lookup is done.
    if (T* object = ResolveAs<T>(slot))
        return object;
    if (!gData.classManager)
        return nullptr;
    Handle_Z handle = gData.classManager->FindNamedObject(NameKeyOf(name));
    // The name may be unknown or belong to an object of another class; either way a new object is
    // made under it.
    if (!ResolveAs<T>(handle))
        handle = gData.classManager->NewNamedObject(NameKeyOf(className), NameKeyOf(name));
    // Stored before the final check, so the slot can hold a handle that doesn't resolve as T. The
    // next call then goes through the name again.
    slot = handle;
    return ResolveAs<T>(handle);
}

// The material refers to the bitmap by handle, not to its device texture, so the link survives
// when MakeNamedTarget replaces that texture.
void LinkFirstLayer(Material_Z& material, const Bitmap_Z& bitmap)
{
    material.layers[0] = bitmap.GetHandle();
    material.UpdateFlags();
}

// The shadow colour and depth targets both take their size from here, so they stay equal: 1024 by
// 4096 texels normally, 2048 by 8192 with the argument, as each is four slices high.
int32_t ShadowSliceSize()
{
    return gData.FindArgument("-HS") ? kLargeShadowSlice : kShadowSlice;
}

} // namespace

// Only drops the indices and frees nothing. The textures stay in the texture table until they are
// released there, as ReleaseDeviceTextures does right after calling this.
void D3D_Renderer_Z::ForgetScreenTargets()
{
    screenTargets.sceneColour = -1;
    screenTargets.screenCopy = -1;
    screenTargets.shrunkCopy = -1;
    for (int32_t& index : screenTargets.adaptedLuminance)
        index = -1;
    for (int32_t& index : screenTargets.adaptedLuminanceSpare)
        index = -1;
    for (int32_t& index : screenTargets.measureLuminance)
        index = -1;
    for (int32_t& index : screenTargets.glow)
        index = -1;
    screenTargets.deviceDepth = nullptr;
}

bool D3D_Renderer_Z::FailScreenTarget(const char* name)
{
    MessageBoxF(0, "Fatal error", GetErrorText(kCantCreateText, GetSystemLanguage()), name);
    // A failure is never reported as success: the process ends with a non-zero code.
    if (env.exitProcess) {
        // A supplied exit hook may return. The false then travels back through MakeScreenTarget,
        // and CreateScreenTargets stops at that target.
        env.exitProcess(kScreenTargetExitCode);
        return false;
    }
    // _Exit doesn't flush the C streams, so buffered output would be lost without this.
    std::fflush(nullptr);
    std::_Exit(kScreenTargetExitCode);
}

// The name decides how a failure is treated. With a name it is fatal; with null the target is
// optional, and the call just returns false with the index left at -1.
bool D3D_Renderer_Z::MakeScreenTarget(int32_t& index, uint32_t width, uint32_t height, host::GfxFormat format,
                                      const char* name)
{
    index = CreateTargetTexture(width, height, format);
    return index >= 0 || (name != nullptr && FailScreenTarget(name));
}

// Reads the screen size, back buffer format and HDR capability, so these must be settled before
// the call. Targets are made in a fixed order, and the first required one that fails leaves the
// later ones unmade.
void D3D_Renderer_Z::CreateScreenTargets()
{
    ScreenTargets& t = screenTargets;
    ForgetScreenTargets();
    capabilities.screenTargetsReady = 1;
    const bool hdr = capabilities.highDynamicRange != 0;
    const auto width = static_cast<uint32_t>(screenWidth);
    const auto height = static_cast<uint32_t>(screenHeight);
    // Rounding down to a multiple of 8 makes the divisions below exact. A width of 1366 gives 170
    // * 8 = 1360, then 340 with HDR or 680 without.
    t.roundedWidth = screenWidth / 8 * 8;
    t.roundedHeight = screenHeight / 8 * 8;
    t.shrunkWidth = t.roundedWidth / (hdr ? 4 : 2);
    t.shrunkHeight = t.roundedHeight / (hdr ? 4 : 2);
    const auto shrunkWidth = static_cast<uint32_t>(t.shrunkWidth);
    const auto shrunkHeight = static_cast<uint32_t>(t.shrunkHeight);
    // With HDR the scene and its copies hold half floats, so values above 1 survive until they are
    // brought down to the back buffer's range.
    const host::GfxFormat colour = hdr ? host::GfxFormat::A16B16G16R16F : backBufferFormat;

    if (!MakeScreenTarget(t.sceneColour, width, height, colour, "RenderTarget texture"))
        return;
    FillTexture(t.sceneColour, kClearBlack);
    if (!MakeScreenTarget(t.screenCopy, width, height, colour, "ScreenCopy texture") ||
        !MakeScreenTarget(t.shrunkCopy, shrunkWidth, shrunkHeight, colour, "ShrinkedScreenCopy texture"))
        return;
    // The radial blurs shrink the picture into it writing colour only, and their fans blend by
    // its alpha: an opaque alpha lets them show.
    FillTexture(t.shrunkCopy, kClearOpaque);
    t.motionBlurIndex = 0;
    t.motionBlurTrailHeld = 0;
    t.motionBlurTrailKept = 0;
    if (!MakeScreenTarget(t.motionBlur[0], width, height, host::GfxFormat::X8R8G8B8, "PostFXRenderTarget texture"))
        return;
    // Optional, hence the null name and the ignored result: if it fails, motionBlur[1] is -1 and
    // creation goes on.
    MakeScreenTarget(t.motionBlur[1], width, height, host::GfxFormat::X8R8G8B8, nullptr);
    if (hdr) {
        if (!MakeScreenTarget(t.sceneCopy128, kSceneCopyEdge, kSceneCopyEdge, colour, "Adapted luminance texture"))
            return;
        for (int32_t& index : t.adaptedLuminance)
            if (!MakeScreenTarget(index, 1, 1, host::GfxFormat::R32F, "Adapted luminance texture"))
                return;
        for (int32_t& index : t.adaptedLuminanceSpare)
            if (!MakeScreenTarget(index, 1, 1, host::GfxFormat::R32F, "Adapted luminance texture"))
                return;
        // Each measuring target has half the edge of the one before: 128, 64, 32 and so on. The
        // eighth would be 1 by 1, and a ninth would get an edge of 0, so the array can't grow past
        // eight.
        uint32_t edge = kSceneCopyEdge;
        for (int32_t& index : t.measureLuminance) {
            if (!MakeScreenTarget(index, edge, edge, host::GfxFormat::R32F, "Measure Luminance texture"))
                return;
            FillTexture(index, kClearWhite);
            edge /= 2;
        }
    }
    for (int32_t& index : t.glow) {
        // With HDR the glow targets are fixed 128 by 128 squares in the back buffer's format;
        // otherwise they match the shrunken copy in size and format.
        const bool made = hdr ? MakeScreenTarget(index, kSceneCopyEdge, kSceneCopyEdge, backBufferFormat, "Bloom texture")
                              : MakeScreenTarget(index, shrunkWidth, shrunkHeight, colour, "Bloom texture");
        if (!made)
            return;
        FillTexture(index, kClearOpaque);
    }
    t.shadowMapSettings[0] = 5000.0f;
    t.shadowMapSettings[1] = 1.0f;
    t.shadowMapSettings[2] = 0.5f;
    t.shadowMapSettings[3] = 1.0f;
    t.deviceDepth = device ? device->GetDepthStencilSurface() : nullptr;
    if (device)
        device->Clear({}, host::kGfxClearTarget | host::kGfxClearZBuffer | host::kGfxClearStencil, 0xFF800000u, 1.0f, 0);
}

// Gives the bitmap a device texture of the wanted size and format. One that already has a texture
// and the wanted width is left as it is, which makes the getters cheap to call repeatedly.
void D3D_Renderer_Z::MakeNamedTarget(Bitmap_Z& bitmap, uint8_t format, int32_t width, int32_t height, uint16_t kind,
                                     bool releaseOld)
{
    if (bitmap.deviceTexture != Bitmap_Z::kNoDeviceTexture && bitmap.width == width)
        return;
    bitmap.format = format;
    bitmap.deviceFormat = format;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.kind = kind;
    // The cube map callers pass false. Their edge is constant, so a texture made here is caught by
    // the early return and there is none to replace.
    if (releaseOld && bitmap.deviceTexture != Bitmap_Z::kNoDeviceTexture)
        ReleaseTexture(bitmap.deviceTexture);
    // ReleaseTexture doesn't touch the bitmap's own index, so it is cleared here. If the creation
    // below fails, this marker remains, and it is what the getters test before they return the
    // bitmap.
    bitmap.deviceTexture = Bitmap_Z::kNoDeviceTexture;
    // Depth targets are plain surfaces that can't be sampled, so they take a separate path from
    // textures.
    if (format == BitmapFormat::BM_D24X8)
        CreateDepthTarget(bitmap);
    else
        CreateBitmapTexture(host::kGfxUsageRenderTarget, bitmap, host::GfxPool::Default);
}

// The argument is ignored: all slices share one tall texture, and every index gets the same
// bitmap.
Bitmap_Z* D3D_Renderer_Z::GetShadowTarget(int32_t)
{
    Bitmap_Z* bitmap = FindOrMakeNamed<Bitmap_Z>(renderTargets[kSlotShadowSlice], "Bitmap_Z", "GetShadowSliceTarget");
    if (!bitmap)
        return nullptr;
    // Linked only while the slot has no material, so later calls leave the material's layers
    // alone.
    if (!ResolveAs<Material_Z>(renderTargets[kSlotShadowSliceMaterial]))
        if (Material_Z* material = FindOrMakeNamed<Material_Z>(renderTargets[kSlotShadowSliceMaterial], "Material_Z",
                                                              "GetShadowSliceMaterial"))
            LinkFirstLayer(*material, *bitmap);
    const int32_t size = ShadowSliceSize();
    MakeNamedTarget(*bitmap, BitmapFormat::BM_R32F, size, 4 * size, Bitmap_Z::kKindImage, true);
    return bitmap->deviceTexture != Bitmap_Z::kNoDeviceTexture ? bitmap : nullptr;
}

// Direct3D 9 wants a depth surface at least as large as the colour target, so this uses the same
// size as GetShadowTarget.
Bitmap_Z* D3D_Renderer_Z::GetShadowSliceZBuffer(int32_t)
{
    Bitmap_Z* bitmap = FindOrMakeNamed<Bitmap_Z>(renderTargets[kSlotShadowSliceZ], "Bitmap_Z", "GetShadowSliceZBuffer");
    if (!bitmap)
        return nullptr;
    const int32_t size = ShadowSliceSize();
    MakeNamedTarget(*bitmap, BitmapFormat::BM_D24X8, size, 4 * size, Bitmap_Z::kKindImage, true);
    return bitmap->deviceTexture != Bitmap_Z::kNoDeviceTexture ? bitmap : nullptr;
}

// Makes nothing. The slot is filled by GetShadowTarget, so until that has run this normally gives
// null.
Material_Z* D3D_Renderer_Z::GetShadowSliceMaterial(int32_t)
{
    return ResolveAs<Material_Z>(renderTargets[kSlotShadowSliceMaterial]);
}

Bitmap_Z* D3D_Renderer_Z::GetCubeMapZBuffer(int32_t)
{
    Bitmap_Z* bitmap = FindOrMakeNamed<Bitmap_Z>(renderTargets[kSlotCubeMapZ], "Bitmap_Z", "gCubeMapZ");
    if (!bitmap)
        return nullptr;
    MakeNamedTarget(*bitmap, BitmapFormat::BM_D24X8, kCubeMapEdge, kCubeMapEdge, Bitmap_Z::kKindImage, false);
    return bitmap->deviceTexture != Bitmap_Z::kNoDeviceTexture ? bitmap : nullptr;
}

Material_Z* D3D_Renderer_Z::GetCubeMapMaterial()
{
    Material_Z* material = FindOrMakeNamed<Material_Z>(renderTargets[kSlotCubeMapMaterial], "Material_Z", "gCubeMapMaterial");
    if (!material)
        return nullptr;
    // Has to be read before the next call, which fills the slot and would make the bitmap always
    // look known.
    const bool known = ResolveAs<Bitmap_Z>(renderTargets[kSlotCubeMapBitmap]) != nullptr;
    Bitmap_Z* bitmap = FindOrMakeNamed<Bitmap_Z>(renderTargets[kSlotCubeMapBitmap], "Bitmap_Z", "gCubeMapBitmap");
    // The material is returned even without a bitmap, so a result here doesn't promise a usable
    // cube map. GetCubeMapBitmapOf checks the texture itself.
    if (!bitmap)
        return material;
    if (!known)
        LinkFirstLayer(*material, *bitmap);
    // Taken before MakeNamedTarget, so that only a new texture is cleared and faces already drawn
    // are kept. If creation fails, FillTexture finds no texture and does nothing.
    const bool made = bitmap->deviceTexture == Bitmap_Z::kNoDeviceTexture;
    MakeNamedTarget(*bitmap, BitmapFormat::BM_R16G16B16A16F, kCubeMapEdge, kCubeMapEdge, Bitmap_Z::kKindCube, false);
    // The world draws one face a frame: until a face's turn comes it reads black, which the
    // reflecting programs take for no environment.
    if (made)
        FillTexture(bitmap->deviceTexture, kClearBlack);
    return material;
}

// The face is only range-checked, 0 to 5. Every valid face gets the same cube bitmap, and the
// caller picks the face when binding it, as BindTargetTexture allows.
Bitmap_Z* D3D_Renderer_Z::GetCubeMapBitmapOf(int32_t face)
{
    if (face < 0 || face >= kCubeMapFaces)
        return nullptr;
    Bitmap_Z* cube = GetCubeMapBitmap();
    return cube != nullptr && cube->deviceTexture != Bitmap_Z::kNoDeviceTexture ? cube : nullptr;
}

Bitmap_Z* D3D_Renderer_Z::GetCubeMapBitmap()
{
    Material_Z* material = GetCubeMapMaterial();
    return material ? material->GetLayerBitmap(0) : nullptr;
}

Bitmap_Z* D3D_Renderer_Z::GetGBufferBitmap()
{
    Bitmap_Z* bitmap = FindOrMakeNamed<Bitmap_Z>(renderTargets[kSlotGBuffer], "Bitmap_Z", "gGBufferBitmap");
    if (!bitmap)
        return nullptr;
    if (!ResolveAs<Material_Z>(renderTargets[kSlotGBufferMaterial]))
        if (Material_Z* material =
                FindOrMakeNamed<Material_Z>(renderTargets[kSlotGBufferMaterial], "Material_Z", "gGBufferMaterial"))
            LinkFirstLayer(*material, *bitmap);
    // Follows the screen: after a change of width the next call releases the old texture and makes
    // one of the new size.
    MakeNamedTarget(*bitmap, BitmapFormat::BM_8888, screenWidth, screenHeight, Bitmap_Z::kKindImage, true);
    return bitmap->deviceTexture != Bitmap_Z::kNoDeviceTexture ? bitmap : nullptr;
}

Material_Z* D3D_Renderer_Z::GetGBufferMaterial()
{
    return ResolveAs<Material_Z>(renderTargets[kSlotGBufferMaterial]);
}

Bitmap_Z* D3D_Renderer_Z::GetZBufferBitmap()
{
    Bitmap_Z* bitmap = FindOrMakeNamed<Bitmap_Z>(renderTargets[kSlotZBuffer], "Bitmap_Z", "gZBufferBitmap");
    if (!bitmap)
        return nullptr;
    if (!ResolveAs<Material_Z>(renderTargets[kSlotZBufferMaterial]))
        if (Material_Z* material =
                FindOrMakeNamed<Material_Z>(renderTargets[kSlotZBufferMaterial], "Material_Z", "gZBufferMaterial"))
            LinkFirstLayer(*material, *bitmap);
    MakeNamedTarget(*bitmap, BitmapFormat::BM_R32F, screenWidth, screenHeight, Bitmap_Z::kKindImage, true);
    return bitmap->deviceTexture != Bitmap_Z::kNoDeviceTexture ? bitmap : nullptr;
}

// A const lookup that never creates: it gives kNoDeviceTexture until GetZBufferBitmap has made the
// texture.
int32_t D3D_Renderer_Z::GetDepthCopyTexture() const
{
    const Bitmap_Z* bitmap = ResolveAs<Bitmap_Z>(renderTargets[kSlotZBuffer]);
    return bitmap != nullptr ? bitmap->deviceTexture : Bitmap_Z::kNoDeviceTexture;
}

int32_t D3D_Renderer_Z::GetGBufferTexture() const
{
    const Bitmap_Z* bitmap = ResolveAs<Bitmap_Z>(renderTargets[kSlotGBuffer]);
    return bitmap != nullptr ? bitmap->deviceTexture : Bitmap_Z::kNoDeviceTexture;
}

Material_Z* D3D_Renderer_Z::GetZBufferMaterial()
{
    return ResolveAs<Material_Z>(renderTargets[kSlotZBufferMaterial]);
}

Bitmap_Z* D3D_Renderer_Z::GetLightBufferBitmap()
{
    Bitmap_Z* bitmap = FindOrMakeNamed<Bitmap_Z>(renderTargets[kSlotLightBuffer], "Bitmap_Z", "gLightBufferBitmap");
    if (!bitmap)
        return nullptr;
    if (!ResolveAs<Material_Z>(renderTargets[kSlotLightBufferMaterial]))
        if (Material_Z* material = FindOrMakeNamed<Material_Z>(renderTargets[kSlotLightBufferMaterial], "Material_Z",
                                                              "gLightBufferMaterial"))
            LinkFirstLayer(*material, *bitmap);
    MakeNamedTarget(*bitmap, BitmapFormat::BM_R16G16B16A16F, screenWidth, screenHeight, Bitmap_Z::kKindImage, true);
    return bitmap->deviceTexture != Bitmap_Z::kNoDeviceTexture ? bitmap : nullptr;
}

Material_Z* D3D_Renderer_Z::GetLightBufferMaterial()
{
    return ResolveAs<Material_Z>(renderTargets[kSlotLightBufferMaterial]);
}

Bitmap_Z* D3D_Renderer_Z::GetRenderedBitmap(int32_t index)
{
    // The bound is 18 - 12 = 6, so indices 0 to 5 pass. Nothing is made here; an empty slot gives
    // null.
    if (index < 0 || index >= kSlotEnd - kSlotRenderedBitmaps)
        return nullptr;
    return ResolveAs<Bitmap_Z>(renderTargets[kSlotRenderedBitmaps + index]);
}

// Target 31 covers the screen, as the view's rectangle that the spot lights draw into does; it
// keeps the light's depth (0 to 1) in one float channel and draws with its own depth buffer, so
// that the scene's depth is left as it was.
Bitmap_Z* D3D_Renderer_Z::GetSpotShadowTarget()
{
    Bitmap_Z* bitmap = FindOrMakeNamed<Bitmap_Z>(renderTargets[kSlotSpotShadow], "Bitmap_Z", "gSpotShadowTarget");
    if (!bitmap)
        return nullptr;
    MakeNamedTarget(*bitmap, BitmapFormat::BM_R32F, screenWidth, screenHeight, Bitmap_Z::kKindImage, true);
    return bitmap->deviceTexture != Bitmap_Z::kNoDeviceTexture ? bitmap : nullptr;
}

Bitmap_Z* D3D_Renderer_Z::GetSpotShadowZBuffer()
{
    Bitmap_Z* bitmap = FindOrMakeNamed<Bitmap_Z>(renderTargets[kSlotSpotShadowZ], "Bitmap_Z", "gSpotShadowZBuffer");
    if (!bitmap)
        return nullptr;
    // Kept at the same size as the colour target, since the two are used together.
    MakeNamedTarget(*bitmap, BitmapFormat::BM_D24X8, screenWidth, screenHeight, Bitmap_Z::kKindImage, true);
    return bitmap->deviceTexture != Bitmap_Z::kNoDeviceTexture ? bitmap : nullptr;
}

Material_Z* D3D_Renderer_Z::GetSpotShadowMaterial()
{
    // Unlike the other plain image targets' material getters, this one makes the target itself, so
    // it can be called first.
    Bitmap_Z* target = GetSpotShadowTarget();
    if (target == nullptr)
        return nullptr;
    // Read before the slot is filled, so the layer is linked only the first time the material is
    // found or made.
    const bool known = ResolveAs<Material_Z>(renderTargets[kSlotSpotShadowMaterial]) != nullptr;
    Material_Z* material =
        FindOrMakeNamed<Material_Z>(renderTargets[kSlotSpotShadowMaterial], "Material_Z", "gSpotShadowMaterial");
    if (material != nullptr && !known)
        LinkFirstLayer(*material, *target);
    return material;
}
