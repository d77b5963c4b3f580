/*
 * Plays a movie into a texture and draws it in a viewport. Open sizes a pixel buffer for the
 * picture and, when there is no bitmap yet, makes one and binds it to the material. CopyFrame then
 * moves each due picture from the decoder into the buffer and on to the device texture, which
 * Layout draws. The texture is made late, by whichever of CopyFrame and Layout first finds a
 * renderer, so the buffer holds the picture until then. Stop releases the texture and, unless told
 * to keep them, drops the buffer and the bitmap.
 */
#include "platform/modules/WinMovieManipulator_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/modules/OgvMovieDecoder.h"
#include "platform/os/WinSound_Z.h"

#include <cstring>

namespace {

/// The flag bits every movie's material carries.
constexpr uint32_t kMovieMaterialFlags = 0x300;

D3D_Renderer_Z* MovieRenderer()
{
    return dynamic_cast<D3D_Renderer_Z*>(gData.renderer);
}

} // namespace

WinMovieManipulator_Z::~WinMovieManipulator_Z() = default;

std::unique_ptr<MovieDecoder> WinMovieManipulator_Z::OpenDecoder(std::vector<uint8_t> bytes, uint32_t,
                                                                 std::string& error)
{
    auto* sound = dynamic_cast<WinSound_Z*>(gData.soundManager);
    // Without a WinSound_Z the decoder gets a null mixer; the voice range it is given stays the
    // same.
    auto decoder = std::make_unique<OgvMovieDecoder>(sound != nullptr ? &sound->Mixer() : nullptr,
                                                     WinSound_Z::kFirstMovieVoice, WinSound_Z::kMovieVoiceCount);
    if (!decoder->Open(bytes, error))
        return nullptr;
    return decoder;
}

Bitmap_Z* WinMovieManipulator_Z::GetBitmap() const
{
    return dynamic_cast<Bitmap_Z*>(bitmap.Get());
}

void WinMovieManipulator_Z::CreateBitmap()
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    // The handle stays empty when there is no class manager, so users of GetBitmap have to check
    // for null.
    bitmap = classes->NewObjectAutoName("Bitmap_Z");
    Bitmap_Z* made = GetBitmap();
    if (made == nullptr)
        return;
    made->width = static_cast<int32_t>(width);
    made->height = static_cast<int32_t>(height);
    made->format = (flags & Movie_Z::kFlagKeepAlpha) != 0 ? BitmapFormat::BM_8888 : BitmapFormat::BM_888;
    made->deviceFormat = made->format;
    if (auto* shown = dynamic_cast<Material_Z*>(material.Get())) {
        // The movie takes layer 0 of the material, replacing what was bound there.
        shown->layers[0] = bitmap;
        shown->UpdateFlags();
        shown->flags |= kMovieMaterialFlags;
        shown->UpdateFlags();
    }
    referenced.Add(bitmap);
}

bool WinMovieManipulator_Z::Open(const char* movieName, uint32_t movieFlags)
{
    // The base class opens first; width and height are read after it succeeds.
    if (!MovieManipulator_Z::Open(movieName, movieFlags))
        return false;
    const size_t count = size_t{width} * height;
    // Four bytes a pixel whatever the bitmap's format: 640 by 480 gives 1,228,800 bytes.
    pixels.resize(count * 4);
    for (size_t at = 0; at < count; ++at)
        std::memcpy(&pixels[at * 4], &kWaitingPixel, 4);
    if (GetBitmap() == nullptr)
        CreateBitmap();
    state = 1;
    return true;
}

void WinMovieManipulator_Z::EnsureTexture(D3D_Renderer_Z& renderer)
{
    Bitmap_Z* target = GetBitmap();
    // A bitmap that already has a texture is left alone, so this can be called for every frame.
    if (target == nullptr || target->deviceTexture != Bitmap_Z::kNoDeviceTexture)
        return;
    renderer.CreateBitmapTexture(0, *target, host::GfxPool::Managed);
    // A new texture shows the buffer at once: grey until the first picture, then the last one.
    if (target->deviceTexture != Bitmap_Z::kNoDeviceTexture && !pixels.empty())
        renderer.UpdateTextureRows(*target, pixels.data(), height, width * 4);
}

void WinMovieManipulator_Z::CopyFrame()
{
    skipFrame = bink != nullptr && bink->ShouldSkip() ? 1 : 0;
    D3D_Renderer_Z* renderer = MovieRenderer();
    // The texture is made even when this picture is skipped, so the material has the buffer's
    // content to show.
    if (renderer != nullptr)
        EnsureTexture(*renderer);
    if (skipFrame != 0 || bink == nullptr || pixels.empty())
        return;
    // The buffer is filled even without a renderer; EnsureTexture uploads it once there is one.
    bink->CopyToBuffer(pixels.data(), width * 4, height, (flags & Movie_Z::kFlagKeepAlpha) != 0);
    Bitmap_Z* target = GetBitmap();
    if (renderer != nullptr && target != nullptr && target->deviceTexture != Bitmap_Z::kNoDeviceTexture)
        renderer->UpdateTextureRows(*target, pixels.data(), height, width * 4);
}

void WinMovieManipulator_Z::Stop(bool keep)
{
    MovieManipulator_Z::Stop(keep);
    Bitmap_Z* target = GetBitmap();
    if (state != 0 && target != nullptr) {
        if (gData.renderer != nullptr && target->deviceTexture != Bitmap_Z::kNoDeviceTexture)
            gData.renderer->ReleaseTexture(target->deviceTexture);
        // Marking the texture as gone makes EnsureTexture build a new one if the kept bitmap is
        // shown again.
        target->deviceTexture = Bitmap_Z::kNoDeviceTexture;
    }
    if (keep)
        return;
    pixels.clear();
    bitmap = Handle_Z{};
    state = 0;
}

void WinMovieManipulator_Z::Layout(Viewport_Z& viewport)
{
    if (bink == nullptr || (flags & Movie_Z::kFlagNotDrawn) != 0)
        return;
    MovieManipulator_Z::Layout(viewport);
    D3D_Renderer_Z* renderer = MovieRenderer();
    if (renderer == nullptr)
        return;
    EnsureTexture(*renderer);
    renderer->SetMaterial(dynamic_cast<Material_Z*>(material.Get()));
    const Float4 shade{colour[0], colour[1], colour[2], colour[3]};
    // The picture is shifted by half a pixel, so an edge pair of 0 and 640 is drawn from -0.5 to
    // 639.5; the bands are not shifted.
    renderer->DrawRect2D(Vec2f(movieRect[0] - 0.5f, movieRect[1] - 0.5f), Vec2f(movieRect[2] - 0.5f, movieRect[3] - 0.5f),
                         Vec2f(0.0f, 0.0f), Vec2f(1.0f, 1.0f), shade, shade, 0.0f, 1);
    // The bands sample one texel and darken it to opaque black.
    const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
    for (const float* band : {bandA, bandB})
        renderer->DrawRect2D(Vec2f(band[0], band[1]), Vec2f(band[2], band[3]), Vec2f(0.0f, 0.0f), Vec2f(0.0f, 0.0f),
                             black, black, 0.0f, 1);
}
