#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class Bitmap_Z;
class Material_Z;
class Node_Z;
class Viewport_Z;

/// What the device renderer's viewport set-up reads of a viewport's camera object.
struct ViewportCamera {
    float nearPlane = 0.1f;
    float farPlane = 60.0f;
    Vec3f eye;
    Mat4x4 cameraMatrix = Mat4x4::Identity();  ///< the camera's placement in the world
    Mat4x4 worldMatrix = Mat4x4::Identity();   ///< its node's matrix of the current frame bank
};

/// What the renderer reads of nodes, materials and bitmaps and makes of bitmaps, which are defined
/// above it: the scene side sets one on the renderer at start-up. Without one, no node reads as
/// highlighted and no render target is made. Main thread.
class SceneObjectLink {
public:
    virtual ~SceneObjectLink() = default;
    /// The node's flags word.
    virtual uint32_t NodeFlags(const Node_Z& node) const = 0;
    /// The name keys of a material and a bitmap, as the render log records them.
    virtual uint32_t MaterialKey(const Material_Z& material) const = 0;
    virtual uint32_t BitmapKey(const Bitmap_Z& bitmap) const = 0;
    /// The device texture id of a bitmap.
    virtual int32_t DeviceTexture(const Bitmap_Z& bitmap) const = 0;
    /// A bitmap standing for a device render target of that size and device texture id; the
    /// renderer gives it back through ReleaseTargetBitmap.
    virtual Bitmap_Z* MakeTargetBitmap(uint16_t deviceTexture, int32_t width, int32_t height) = 0;
    virtual void ReleaseTargetBitmap(Bitmap_Z* bitmap) = 0;
    /// Places the viewport's camera so that the object of that name key is framed; nothing when
    /// the camera or the object does not resolve. The plain link frames nothing.
    virtual void FitCameraOnObject(Viewport_Z& /*viewport*/, uint32_t /*nameKey*/) {}
    /// The camera of the viewport when its handle resolves to a camera object; false otherwise.
    /// The plain link knows no camera.
    virtual bool ViewportCameraOf(const Viewport_Z& /*viewport*/, ViewportCamera& /*out*/) const { return false; }
};
