#include "engine/scene/SceneObjects.h"

#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

uint32_t SceneObjects::NodeFlags(const Node_Z& node) const
{
    return node.GetFlags();
}

uint32_t SceneObjects::MaterialKey(const Material_Z& material) const
{
    return material.GetNameKey();
}

uint32_t SceneObjects::BitmapKey(const Bitmap_Z& bitmap) const
{
    return bitmap.GetNameKey();
}

int32_t SceneObjects::DeviceTexture(const Bitmap_Z& bitmap) const
{
    return bitmap.deviceTexture;
}

// Targets are not the class manager's: they live and go with the renderer that asked for them.
Bitmap_Z* SceneObjects::MakeTargetBitmap(uint16_t deviceTexture, int32_t width, int32_t height)
{
    auto* bitmap = new Bitmap_Z();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->deviceTexture = deviceTexture;
    return bitmap;
}

void SceneObjects::ReleaseTargetBitmap(Bitmap_Z* bitmap)
{
    // The renderer that asked for the target frees its device object itself.
    if (bitmap)
        bitmap->deviceTexture = Bitmap_Z::kNoDeviceTexture;
    delete bitmap;
}
