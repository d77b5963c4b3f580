#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/DefaultDaylight.h"
#include "engine/scene/ManipulatorDraw_Z.h"
#include "engine/world/LightData_Z.h"

#include <cstdint>

class Renderer_Z;

/// A 3D preview inside a menu or HUD page (vehicles in the garage, items): draws the objects under
/// a root node on one viewport through a private camera ("InGameCameraNode" carrying
/// "InGameCamera"), with its own sun and sky lights, up to three omni lights and, in the garage
/// mode, the garage's cube map. The preview rectangle is given in fractions of the viewport.
/// Created through the class manager; shown with Activate(viewport). Main thread; seconds; radians.
class InGameObjects_Z : public ManipulatorDraw_Z {
public:
    static constexpr uint8_t kModeDefault = 3;
    static constexpr uint8_t kModeGarage = 6;       ///< daylight packet and the garage cube map
    static constexpr int kOmniCount = 3;
    static constexpr float kDefaultTimeOfDay = 43200.0f;
    static constexpr float kLightScale = 0.3f;
    static constexpr int32_t kCubeStage = 5;
    static constexpr int32_t kLightBufferStage = 6;

    /// The rectangle of the preview in pixels of its viewport and its projection scales.
    struct PreviewRect {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        float s1 = 0.0f;
        float s0 = 0.0f;
        float s3 = 0.0f;
        float s2 = 0.0f;
    };

    /// One omni light as the preview hands it to the drawing: colour times intensity.
    struct OmniRecord {
        Vec3f position;
        Vec3f colour;
        float rangeSquared = 0.0f;
    };

    /// Creates the camera node and the camera (near 0.1, far 20) and sets noon.
    InGameObjects_Z();
    /// Hidden first while a renderer exists.
    ~InGameObjects_Z() override;
    /// Joins the idle list in the in-game objects' update group.
    void Init() override;
    /// Marks itself, the root, the environment material, the omni lights and the camera node.
    bool Mark() override;
    void Draw(Viewport_Z& viewport) override;

    /// The environment material and the three omni lights (nodes carrying an Omni_Z).
    virtual void SetHandles(Handle_Z environmentMaterial, Handle_Z omni0, Handle_Z omni1, Handle_Z omni2);
    /// The node that carries the shown objects; its local transform becomes the identity.
    void SetRoot(Handle_Z node);
    /// The object list becomes the handles of the root's subtree.
    void CollectObjects();
    /// The preview's daylight at that time of day; the sun and sky lights take its directions and
    /// its colours scaled by 0.3.
    void SetTimeOfDay(float seconds);
    /// The rectangle in pixels of the viewport and the projection scales (kept in the preview);
    /// false for a rectangle that leaves the viewport (x + width > 1, y + height > 1 or a
    /// negative corner).
    bool GetPreviewRect(const Viewport_Z& viewport, PreviewRect& out);

    Handle_Z GetRoot() const { return root; }
    Handle_Z GetCameraNode() const { return cameraNode; }
    Handle_Z GetCamera() const { return camera; }
    const DynArray_Z<Handle_Z, 32>& GetObjects() const { return objects; }
    int32_t GetOmniRecordCount() const { return omniRecordCount; }
    const OmniRecord& GetOmniRecord(int32_t index) const { return omniRecords[index]; }
    /// Objects handed to their drawing by the last Draw.
    int32_t GetDrawnCount() const { return drawnCount; }

    float rect[4] = {0.1f, 0.1f, 0.3f, 0.3f};     ///< x, y, width, height: fractions of the viewport
    uint8_t mode = kModeDefault;
    /// Written by GetPreviewRect: s0 to s3, the rectangle aspect, tan(fov / 2) and fov.
    float scales[4] = {};
    float aspect = 0.0f;
    float tanHalfFov = 0.0f;
    float fov = 0.0f;
    DefaultDaylight daylight;
    LightData_Z sunLight;
    LightData_Z skyLight;

private:
    void DrawGarage(Renderer_Z& renderer);
    void GatherOmniLights();
    void DrawObjects();

    Handle_Z root;
    DynArray_Z<Handle_Z, 32> objects;
    Handle_Z cameraNode;
    Handle_Z camera;
    Handle_Z environment;
    Handle_Z omnis[kOmniCount];
    DrawContext context;
    OmniRecord omniRecords[kOmniCount];
    int32_t omniRecordCount = 0;
    int32_t drawnCount = 0;
};
