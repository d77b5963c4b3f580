#pragma once
// The device that the effects tool's scenes draw on: the recording null back end, or a headless
// OpenGL context with the data root's effect programs, seen through a camera that looks along +z.

#include "engine/kernel/Handle_Z.h"
#include "engine/render/SceneObjectLink.h"
#include "engine/scene/Bitmap_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/device/NullAdapterSource.h"
#include "platform/host/gfx/NullRecorder.h"
#include "platform/os/Options.h"
#include "platform/os/WinFile_Z.h"

#include <cstdint>

class ClassManager_Z;

/// The scene link of a tool frame: every viewport looks through `camera`.
class FxSceneLink final : public SceneObjectLink {
public:
    uint32_t NodeFlags(const Node_Z&) const override { return 0; }
    uint32_t MaterialKey(const Material_Z&) const override { return 0; }
    uint32_t BitmapKey(const Bitmap_Z&) const override { return 0; }
    int32_t DeviceTexture(const Bitmap_Z& bitmap) const override { return bitmap.deviceTexture; }
    Bitmap_Z* MakeTargetBitmap(uint16_t, int32_t, int32_t) override { return nullptr; }
    void ReleaseTargetBitmap(Bitmap_Z*) override {}
    bool ViewportCameraOf(const Viewport_Z&, ViewportCamera& out) const override
    {
        out = camera;
        return true;
    }
    ViewportCamera camera;
};

/// Opens a renderer of the caller's (which outlives this) on one of the two back ends, with its
/// first viewport covering the picture; closes it again when it goes.
class FxSceneDevice {
public:
    explicit FxSceneDevice(D3D_Renderer_Z& renderer) : renderer(renderer) {}
    FxSceneDevice(const FxSceneDevice&) = delete;
    FxSceneDevice& operator=(const FxSceneDevice&) = delete;
    ~FxSceneDevice();

    /// False when the device cannot be made (no headless OpenGL 3.3 context, for gl).
    bool Open(bool gl, int32_t width, int32_t height);
    /// Puts the camera at eye, looking along +z as far as farPlane.
    void Look(const Vec3f& eye, float farPlane);

    FxSceneLink link;

private:
    D3D_Renderer_Z& renderer;
    host::NullRecorder recorder;
    NullAdapterSource nullAdapters{recorder};
    GlAdapterSource glAdapters{nullptr};
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    Options options;
};

/// An 8 x 8 bitmap of one colour, made in classes from the fill words of a manifest line
/// ("R G B A", each 0 to 1); null when it cannot be made.
Handle_Z MakeFilledBitmap(ClassManager_Z& classes, const char* fill);
