#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/world/ViewOutline.h"

#include <cstdint>

class Node_Z;
class Viewport_Z;

/// The view parameters that Camera_Z::UpdateProjection derives for one viewport from the
/// camera's field of view and the viewport's size. The first six are kept in the viewport.
struct ViewportProjection {
    float tanHalfFov = 0.0f;
    float zoomRatio = 0.0f;
    float focal = 0.0f;             ///< pixels
    float aspect = 0.0f;
    float extentX = 0.0f;
    float extentY = 0.0f;
    float pixelAngleX = 0.0f;
    float pixelAngleY = 0.0f;
    float focalX = 0.0f;
    float focalY = 0.0f;
};

/// A camera hung on a scene node: the node gives its position, a target node (or the target
/// point) its view direction; it keeps its camera matrix, the inverse of it for each frame
/// buffer, its view volume and the part of the world it sees past an occluder. Loaded with its
/// world or created by game code; owned by the class manager. Main thread. World units, angles
/// in radians.
class Camera_Z : public NodeObject_Z {
public:
    static constexpr float kDefaultFov = 0.87266463f;     ///< 50 degrees
    static constexpr size_t kStoredBytes = 12;
    /// Bit 1 of the hidden-polygon set is set after every occlusion update; bits 0 and 1 belong to
    /// no polygon.
    static constexpr uint32_t kReservedBits = 2;

    Camera_Z();

    /// Reads fov, roll and the target node's name key.
    bool Load(ByteReader& cursor) override;
    /// The target's stored name key becomes its handle.
    void LinkHandles() override;
    /// Aims the camera from the node it hangs on.
    void bind(Node_Z& node, ObjectDatas_Z* datas) override;

    /// The node's world matrix becomes the camera matrix; the inverse is kept for that buffer.
    void ApplyToNode(Node_Z& node, int32_t bufferIndex);
    void SetFar(float distance);
    /// Frames the X-Z rectangle between two corners from above through the camera node.
    void FitRect(Handle_Z cameraNode, const Vec3f& cornerA, const Vec3f& cornerB);
    /// Fills the viewport's projection values and rebuilds the view volume; nothing unless the
    /// viewport's camera node resolves and carries a camera.
    static void UpdateProjection(Viewport_Z& viewport);
    /// The projection values for a viewport of width by height pixels on a display of that aspect.
    ViewportProjection ComputeProjection(int32_t width, int32_t height, float displayAspect) const;
    float GetZoomRatio() const;
    /// False with code 1 when the point is behind the far plane, 2 behind any other; else true.
    bool IsInside(const Vec3f& point, int32_t& code) const;

    /// Appends, in hull order, the convex hull of the points where the 12 edges of the view
    /// volume's box cross the ground plane y = 0; false (nothing appended) for fewer than three.
    bool GroundFootprint(DynArray_Z<Vec3f, 8>& out) const;
    /// Empties the list, then inserts in ascending order the X (Z) of every crossing of the closed
    /// outline (X, Z pairs) with the line at that Z (X); true when there was any.
    static bool OutlineCrossingsX(DynArray_Z<float, 8>& sorted, const DynArray_Z<float, 32>& points, float z);
    static bool OutlineCrossingsZ(DynArray_Z<float, 8>& sorted, const DynArray_Z<float, 32>& points, float x);

    /// Sizes the hidden-polygon set for the occluder, then (with the occlusion debug flag) lets the
    /// occluder mark the hidden polygons and shorten the far plane to what stays visible.
    void UpdateOcclusion(Handle_Z occluder, int32_t polygonCount);
    void ResetOcclusion();
    bool IsPolygonHidden(uint32_t bit) const;

    void SetNear(float distance) { nearDistance = distance; }
    void SetRoll(float angle) { roll = angle; }
    float GetRoll() const { return roll; }
    void SetFov(float angle) { fov = angle; }
    void SetFarAndLimit(float distance) { farDistance = distance; farLimit = distance; }
    void SetTargetPoint(const Vec3f& point) { targetPoint = point; }
    void SetTargetHandle(Handle_Z node) { targetHandle = node; }
    void SetFocusPoint(const Vec3f& point) { focusPoint = point; }
    void SetZoomAngle(float angle) { zoomAngle = angle; }
    void SetZoomReference(float angle) { zoomReference = angle; }
    float GetNear() const { return nearDistance; }
    float GetFov() const { return fov; }
    float GetFar() const { return farDistance; }
    float GetFarLimit() const { return farLimit; }
    const Vec3f& GetTargetPoint() const { return targetPoint; }
    const Vec3f& GetEyePosition() const { return eyePosition; }
    const Vec3f& GetViewDirection() const { return viewDirection; }
    const Mat4x4& GetCameraMatrix() const { return cameraMatrix; }
    const Mat4x4& GetInverseMatrix(int32_t bufferIndex) const { return inverseMatrices[bufferIndex & 1]; }
    const ViewVolume& GetFrustum() const { return frustum; }
    Handle_Z GetTargetHandle() const { return targetHandle; }
    Handle_Z GetOccluder() const { return occluderHandle; }
    uint32_t GetHiddenBitCount() const { return hiddenBitCount; }

    ViewVolume frustum;
    float visibleRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};   ///< smallest X, Z, largest X, Z seen
    /// The outline seen past the occluder: X, Z pairs, and whether it is complete.
    DynArray_Z<float, 32> outline;
    /// The occluder's working outline for this camera, rebuilt by every occlusion update.
    ViewOutline viewOutline;
    uint8_t outlineComplete = 0;

private:
    /// Keeps the occluder's outline as X, Z pairs and its bounding rectangle as the visible rectangle.
    void KeepVisibleOutline();
    void Aim(Node_Z& node);
    void BuildCameraMatrix();

    float nearDistance = 0.1f;
    float farDistance = 60.0f;
    float farLimit = 60.0f;
    Mat4x4 cameraMatrix = Mat4x4::Identity();
    Mat4x4 inverseMatrices[2] = {Mat4x4::Identity(), Mat4x4::Identity()};
    float fov = kDefaultFov;
    float roll = 0.0f;
    Vec3f targetPoint{0.0f, 0.0f, 3.0f};
    Vec3f eyePosition;
    Vec3f viewDirection{0.0f, 0.0f, 1.0f};
    Handle_Z targetHandle;
    Handle_Z occluderHandle;
    DynArray_Z<uint32_t, 8> hiddenPolygons;
    uint32_t hiddenBitCount = kReservedBits;
    float zoomAngle = kDefaultFov;
    float zoomReference = 0.0f;
    Vec3f focusPoint;
};
