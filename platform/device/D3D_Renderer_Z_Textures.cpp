/*
 * Owns the device's textures through textureTable and binds them to sampler stages and render
 * targets. A bitmap or screen target holds only an index; GetTexture turns it into a texture, or
 * null for an unused one. BindBitmap uploads a bitmap on first use and sends only what differs
 * from the stage's cache. Releasing an entry therefore has to clear the caches too. Creating
 * bitmap textures, updating rows and releasing everything take rendererLock, which is not
 * recursive, so these calls must not be nested in each other.
 */
#include "platform/device/D3D_Renderer_Z.h"

#include "engine/scene/Bitmap_Z.h"
#include "platform/device/BackBufferGrab.h"
#include "platform/device/BitmapUpload.h"
#include "platform/host/gfx/GfxFormatInfo.h"
#include "platform/host/gfx/GfxJpegFile.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kNoTextureIndex = -1;

// A bitmap keeps its index in 16 bits; the renderer's calls pass it widened either way.
bool IsNoTexture(int32_t index)
{
    // Both forms occur: -1 from a failed creation, and the bitmap's own 16-bit marker, which is
    // positive once widened.
    return index < 0 || index == Bitmap_Z::kNoDeviceTexture;
}

host::GfxColor PackFillColour(const float (&colour)[4])
{
    const auto channel = [](float v) {
        // Clamps to 0..1 and rounds to nearest: 0.5 gives floor(127.5 + 0.5) = 128, and 1.7 gives
        // 255.
        return static_cast<uint32_t>(std::floor((v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v) * 255.0f + 0.5f));
    };
    // The input is in red, green, blue, alpha order, but the packed colour has alpha on top: {0,
    // 0, 0, 1} becomes 0xFF000000.
    return channel(colour[3]) << 24 | channel(colour[0]) << 16 | channel(colour[1]) << 8 | channel(colour[2]);
}

// D3DXFillTexture on a lockable level: the formats whose texel is one packed 32-bit colour or
// floats; other formats keep their texels.
void FillLockedLevel(host::GfxSurface& surface, const float (&colour)[4])
{
    host::GfxLockedRect locked;
    if (surface.LockRect(locked, 0) != host::GfxResult::Ok)
        return;
    const host::GfxSurfaceDesc& desc = surface.Desc();
    const uint32_t packed = PackFillColour(colour);
    for (uint32_t y = 0; y < desc.height; ++y) {
        // Rows are stepped by the pitch, which may be larger than the width times the texel size.
        auto* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(locked.pitch) * y;
        for (uint32_t x = 0; x < desc.width; ++x) {
            if (desc.format == host::GfxFormat::A8R8G8B8 || desc.format == host::GfxFormat::X8R8G8B8)
                std::memcpy(row + 4 * x, &packed, 4);
            else if (desc.format == host::GfxFormat::R32F)
                std::memcpy(row + 4 * x, &colour[0], 4);
            else if (desc.format == host::GfxFormat::A32B32G32R32F)
                std::memcpy(row + 16 * x, colour, 16);
        }
    }
    surface.UnlockRect();
}

} // namespace

// The entry gets no owner, so only the returned index leads to the texture. Whoever receives it
// must keep it.
int32_t D3D_Renderer_Z::CreateTargetTexture(uint32_t width, uint32_t height, host::GfxFormat format)
{
    std::unique_ptr<host::GfxTexture> texture;
    if (!device || device->CreateTexture(width, height, 1, host::kGfxUsageRenderTarget, format,
                                         host::GfxPool::Default, texture) != host::GfxResult::Ok)
        return kNoTextureIndex;
    // Allocated only after the device has succeeded, so a failed creation uses no table slot. If
    // the table has no room, the unique_ptr frees the texture on return.
    const int32_t index = textureTable.Allocate();
    if (index < 0)
        return kNoTextureIndex;
    textureTable.Entry(index)->texture = texture.release();
    return index;
}

// Takes rendererLock for the whole call, so a caller that holds it would deadlock. On failure the
// bitmap's index is left as it was.
int32_t D3D_Renderer_Z::CreateBitmapTexture(uint32_t usage, Bitmap_Z& bitmap, host::GfxPool pool)
{
    const std::lock_guard<std::mutex> lock(rendererLock);
    if (!device)
        return kNoTextureIndex;
    std::unique_ptr<host::GfxTexture> texture;
    // A JPEG is decoded from the bitmap's data by the helper, so usage, pool and the bitmap's size
    // play no part in this branch.
    if (bitmap.format == BitmapFormat::BM_JPEG_FILE) {
        if (!bitmap.GetData() ||
            host::GfxCreateTextureFromFileInMemory(*device, bitmap.GetData(), bitmap.GetDataBytes(), texture) !=
                host::GfxResult::Ok)
            return kNoTextureIndex;
    } else {
        host::GfxFormat format = host::GfxFormat::Unknown;
        if (!DeviceFormatOfBitmap(bitmap.format, format) || bitmap.width <= 0 || bitmap.height <= 0)
            return kNoTextureIndex;
        // Direct3D 9 accepts render targets in the default pool only, so the caller's choice is
        // overridden.
        if (usage & host::kGfxUsageRenderTarget)
            pool = host::GfxPool::Default;
        // mipCount counts the levels below the top one, so 0 still gives one level. Zero would ask
        // Direct3D for a full chain.
        const uint32_t levels = uint32_t{bitmap.mipCount} + 1;
        const auto width = static_cast<uint32_t>(bitmap.width);
        // Stays a failure for a bitmap that is neither an image nor a cube, as neither branch
        // below runs.
        host::GfxResult made = host::GfxResult::Fail;
        if (bitmap.kind == Bitmap_Z::kKindImage)
            made = device->CreateTexture(width, static_cast<uint32_t>(bitmap.height), levels, usage, format, pool, texture);
        else if (bitmap.kind == Bitmap_Z::kKindCube)
            made = device->CreateCubeTexture(width, levels, usage, format, pool, texture);
        if (made != host::GfxResult::Ok)
            return kNoTextureIndex;
        // Default-pool textures, such as render targets, start without the bitmap's data.
        if (pool == host::GfxPool::Managed && bitmap.GetData())
            UploadBitmapLevels(bitmap, *texture);
    }
    const int32_t index = textureTable.Allocate();
    if (index < 0)
        return kNoTextureIndex;
    DeviceTextureEntry& entry = *textureTable.Entry(index);
    // The owner lets ReleaseDeviceTextures find the bitmap and clear its index.
    entry.owner = &bitmap;
    entry.texture = texture.release();
    bitmap.deviceTexture = static_cast<uint16_t>(index);
    return index;
}

// Stores a surface instead of a texture in the entry. GetTextureSurface finds it by the index,
// while GetTexture gives null for it.
int32_t D3D_Renderer_Z::CreateDepthTarget(Bitmap_Z& bitmap)
{
    std::unique_ptr<host::GfxSurface> surface;
    if (!device || bitmap.format != BitmapFormat::BM_D24X8 || bitmap.width <= 0 || bitmap.height <= 0 ||
        device->CreateDepthStencilSurface(static_cast<uint32_t>(bitmap.width), static_cast<uint32_t>(bitmap.height),
                                          host::GfxFormat::D24X8, surface) != host::GfxResult::Ok)
        return kNoTextureIndex;
    const int32_t index = textureTable.Allocate();
    if (index < 0)
        return kNoTextureIndex;
    DeviceTextureEntry& entry = *textureTable.Entry(index);
    entry.owner = &bitmap;
    entry.surface = surface.release();
    bitmap.deviceTexture = static_cast<uint16_t>(index);
    return index;
}

// Takes no lock and doesn't free the table slot; the callers see to both. Resetting the entry at
// the end keeps the deleted pointers from being used again.
void D3D_Renderer_Z::ReleaseEntry(DeviceTextureEntry& entry)
{
    // A stage still caching the texture would skip binding a later texture made at its address.
    for (SamplerStageCache& stage : samplerStages)
        if (entry.texture && stage.texture == entry.texture)
            stage.texture = nullptr;
    delete entry.texture;
    delete entry.surface;
    entry = DeviceTextureEntry{};
}

// The owner's deviceTexture is not changed here, so a caller that keeps the bitmap must clear it,
// as MakeNamedTarget does. Indices that mean no texture are ignored.
void D3D_Renderer_Z::ReleaseTexture(int32_t textureIndex)
{
    if (IsNoTexture(textureIndex))
        return;
    DeviceTextureEntry* entry = textureTable.Entry(textureIndex);
    if (!entry)
        return;
    ReleaseEntry(*entry);
    textureTable.Free(textureIndex);
}

void D3D_Renderer_Z::ReleaseDeviceTextures()
{
    // The screen targets have no owning bitmap to clear, so their indices are dropped here;
    // otherwise they could name unrelated textures once slots are used again.
    ForgetScreenTargets();
    const std::lock_guard<std::mutex> lock(rendererLock);
    for (int32_t index = 0; index < textureTable.EntryCount(); ++index) {
        DeviceTextureEntry* entry = textureTable.Entry(index);
        if (!entry)
            continue;
        // The bitmap is uploaded again the next time it is bound.
        if (entry->owner)
            entry->owner->deviceTexture = Bitmap_Z::kNoDeviceTexture;
        ReleaseEntry(*entry);
    }
    textureTable.Clear();
    for (SamplerStageCache& stage : samplerStages)
        stage.texture = nullptr;
}

// Fills every mip level, and for a cube all six faces. An index without a texture is ignored, so
// callers needn't check that creation worked.
void D3D_Renderer_Z::FillTexture(int32_t index, const float (&colour)[4])
{
    host::GfxTexture* texture = GetTexture(index);
    if (!texture || !device)
        return;
    const uint32_t faces = texture->Type() == host::GfxTextureType::Cube ? 6 : 1;
    for (uint32_t face = 0; face < faces; ++face)
        for (uint32_t level = 0; level < texture->Levels(); ++level) {
            host::GfxSurface* surface = faces == 6
                                            ? texture->GetCubeMapSurface(static_cast<host::GfxCubeFace>(face), level)
                                            : texture->GetSurfaceLevel(level);
            if (!surface)
                continue;
            // Render targets have no memory of their own: the device fills them.
            if (surface->Desc().usage & host::kGfxUsageRenderTarget)
                device->ColorFill(*surface, nullptr, PackFillColour(colour));
            else
                FillLockedLevel(*surface, colour);
        }
}

void D3D_Renderer_Z::UpdateTextureRows(const Bitmap_Z& bitmap, const uint8_t* source, uint32_t rowCount,
                                       uint32_t rowBytes)
{
    const std::lock_guard<std::mutex> lock(rendererLock);
    host::GfxTexture* texture = GetBitmapTexture(bitmap);
    host::GfxSurface* surface = texture ? texture->GetSurfaceLevel(0) : nullptr;
    host::GfxLockedRect locked;
    if (!surface || !source || surface->LockRect(locked, 0) != host::GfxResult::Ok)
        return;
    // Never past the level: the movie's frame and the texture are sized apart.
    const uint32_t rows = std::min(rowCount, host::GfxFormatInfo::Of(surface->Desc().format).Rows(surface->Desc().height));
    // Only the copied bytes are cut to the pitch; the source still advances by rowBytes. With
    // 2560-byte source rows and a pitch of 2048, each row copies 2048 bytes and the next starts
    // 2560 further on.
    const uint32_t bytes = std::min<uint32_t>(rowBytes, static_cast<uint32_t>(locked.pitch));
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(locked.pitch) * row,
                    source + static_cast<size_t>(rowBytes) * row, bytes);
    surface->UnlockRect();
}

host::GfxTexture* D3D_Renderer_Z::GetTexture(int32_t index)
{
    const DeviceTextureEntry* entry = IsNoTexture(index) ? nullptr : textureTable.Entry(index);
    return entry ? entry->texture : nullptr;
}

host::GfxSurface* D3D_Renderer_Z::GetTextureSurface(int32_t index)
{
    const DeviceTextureEntry* entry = IsNoTexture(index) ? nullptr : textureTable.Entry(index);
    return entry ? entry->surface : nullptr;
}

host::GfxTexture* D3D_Renderer_Z::GetBitmapTexture(const Bitmap_Z& bitmap)
{
    return GetTexture(bitmap.deviceTexture);
}

// Returns the stage's cache when a texture is bound or an old one has just been removed, and null
// for a bad stage, no device, or a stage that was already empty.
D3D_Renderer_Z::SamplerStageCache* D3D_Renderer_Z::BindBitmap(uint32_t stage, Bitmap_Z* bitmap)
{
    if (stage >= kSamplerStages || !device)
        return nullptr;
    SamplerStageCache& cache = samplerStages[stage];
    // A bitmap whose data isn't present yet is replaced by the default one, if the environment
    // supplies it.
    if ((!bitmap || bitmap->GetStreamState() > BaseObject_Z::kStreamPresent) && env.defaultBitmap)
        bitmap = env.defaultBitmap();
    // First use uploads the bitmap. This takes rendererLock, so the caller must not hold it.
    if (bitmap && bitmap->deviceTexture == Bitmap_Z::kNoDeviceTexture)
        CreateBitmapTexture(0, *bitmap, host::GfxPool::Managed);
    if (!bitmap || bitmap->deviceTexture == Bitmap_Z::kNoDeviceTexture) {
        if (!cache.texture)
            return nullptr;
        cache.texture = nullptr;
        device->SetTexture(stage, nullptr);
        return &cache;
    }
    // The three biases add up: an offset of 0, a global -0.5 and a bitmap's 0.25 give -0.25. It is
    // set for each bind because bitmaps can differ.
    const float bias = lodBiasOffset + mipmapLodBias + bitmap->lodBias;
    SetSamplerStateCached(stage, host::GfxSamplerState::MipMapLodBias, host::GfxFloatBits(bias));
    BindTexture(stage, bitmap->deviceTexture);
    return &cache;
}

// An index without a texture gives null, which unbinds the stage.
void D3D_Renderer_Z::BindTexture(uint32_t stage, int32_t index)
{
    if (stage >= kSamplerStages || !device)
        return;
    host::GfxTexture* texture = GetTexture(index);
    SamplerStageCache& cache = samplerStages[stage];
    // Compares addresses, which is sound only because ReleaseEntry clears a deleted texture from
    // the caches.
    if (texture == cache.texture)
        return;
    cache.texture = texture;
    device->SetTexture(stage, texture);
}

void D3D_Renderer_Z::SetSamplerStateCached(uint32_t stage, host::GfxSamplerState state, uint32_t value)
{
    if (stage >= kSamplerStages || !device)
        return;
    // After ResetSamplerStages an unsent state holds kNotSent, so its first real value differs and
    // goes out.
    uint32_t& cached = samplerStages[stage].values[host::GfxValue(state)];
    if (cached == value)
        return;
    cached = value;
    device->SetSamplerState(stage, state, value);
}

void D3D_Renderer_Z::SetLinearFilters()
{
    // Anisotropic filtering applies to minification only; magnification stays linear at either
    // setting.
    const host::GfxTextureFilter minFilter =
        textureFiltering == 2 ? host::GfxTextureFilter::Anisotropic : host::GfxTextureFilter::Linear;
    for (uint32_t stage = 0; stage < kSamplerStages; ++stage) {
        SetSamplerStateCached(stage, host::GfxSamplerState::MagFilter, host::GfxValue(host::GfxTextureFilter::Linear));
        SetSamplerStateCached(stage, host::GfxSamplerState::MinFilter, host::GfxValue(minFilter));
    }
}

void D3D_Renderer_Z::SetPointFilters()
{
    for (uint32_t stage = 0; stage < kSamplerStages; ++stage) {
        SetSamplerStateCached(stage, host::GfxSamplerState::MagFilter, host::GfxValue(host::GfxTextureFilter::Point));
        SetSamplerStateCached(stage, host::GfxSamplerState::MinFilter, host::GfxValue(host::GfxTextureFilter::Point));
    }
}

// A face of 0 or more picks that side of a cube texture; a negative one means a plain texture.
// Drawing goes to the top level, and without a matching surface the current target stays bound.
void D3D_Renderer_Z::BindTargetTexture(int32_t index, int32_t face, uint32_t renderTarget)
{
    host::GfxTexture* texture = GetTexture(index);
    if (!texture || !device)
        return;
    host::GfxSurface* surface = face >= 0 ? texture->GetCubeMapSurface(static_cast<host::GfxCubeFace>(face), 0)
                                          : texture->GetSurfaceLevel(0);
    if (surface)
        device->SetRenderTarget(renderTarget, surface);
}

void D3D_Renderer_Z::BindViewportTarget()
{
    if (!device)
        return;
    host::GfxTexture* texture = GetTexture(screenTargets.viewportTarget);
    host::GfxSurface* surface = texture ? texture->GetSurfaceLevel(0) : nullptr;
    // Falls back to the back buffer when no viewport target is set or its texture is gone.
    device->SetRenderTarget(0, surface ? surface : device->GetBackBuffer());
    // Detaches a second target left from an earlier pass, which would otherwise still be bound for
    // the next draws.
    device->SetRenderTarget(1, nullptr);
}

void D3D_Renderer_Z::BindDefaultTargets()
{
    host::GfxTexture* texture = GetTexture(screenTargets.overrideTarget);
    host::GfxSurface* surface = texture ? texture->GetSurfaceLevel(0) : nullptr;
    // The override wins if it has a surface. Otherwise the viewport's target is used, and that
    // call itself returns early when there is no device.
    if (!surface || !device) {
        BindViewportTarget();
        return;
    }
    device->SetRenderTarget(0, surface);
    device->SetRenderTarget(1, nullptr);
}

bool D3D_Renderer_Z::GrabBackBuffer(uint8_t** pixels, uint32_t& width, uint32_t& height, uint8_t& depth,
                                    bool bottomUp)
{
    // Returns false without touching the outputs when there is no place for the pixels or no
    // device.
    return pixels && device && GrabDeviceBackBuffer(*device, pixels, width, height, depth, bottomUp);
}
