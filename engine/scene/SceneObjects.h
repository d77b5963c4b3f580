#pragma once

#include "engine/render/SceneObjectLink.h"

/// The scene's side of the renderer's object link: nodes, materials and bitmaps as the renderer
/// reads them, and plain bitmaps made for its render targets. Holds nothing; start-up sets one
/// on the renderer. Main thread.
class SceneObjects : public SceneObjectLink {
public:
    uint32_t NodeFlags(const Node_Z& node) const override;
    uint32_t MaterialKey(const Material_Z& material) const override;
    uint32_t BitmapKey(const Bitmap_Z& bitmap) const override;
    int32_t DeviceTexture(const Bitmap_Z& bitmap) const override;
    Bitmap_Z* MakeTargetBitmap(uint16_t deviceTexture, int32_t width, int32_t height) override;
    void ReleaseTargetBitmap(Bitmap_Z* bitmap) override;
};
