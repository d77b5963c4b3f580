#pragma once

#include "engine/render/SceneObjectLink.h"
#include "engine/scene/Bitmap_Z.h"

/// The scene link of the device tests: every viewport looks through `camera` (by default at the
/// origin, looking along +z), a bitmap answers its own device texture, and nodes, materials and
/// bitmaps carry no keys or flags.
class FixedCameraLink final : public SceneObjectLink {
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
