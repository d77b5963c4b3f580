/*
 * Keeps a camera's matrix, view volume and occlusion state in step with the node it hangs on.
 * Binding aims the camera: eye and target give a direction, the direction and roll give the
 * matrix, and that matrix is written back to the node. UpdateProjection then builds the view
 * volume from the node's matrix, so the node has to be aimed first. The inside test and the ground
 * footprint read the volume last built. UpdateOcclusion may pull its far plane in and fills the
 * bit set that IsPolygonHidden reads.
 */
#include "engine/world/Camera_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Quat.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Occluder_Z.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Occlusion runs only while this debug flag is set (it is by default).
constexpr uint32_t kDebugFlagOcclusion = 0x4000;

int32_t CurrentBufferIndex()
{
    return gData.matrixBuffer1 != nullptr ? gData.matrixBuffer1->GetBufferIndex() : 0;
}

// Rows 0 to 2 the camera's side, up and forward axes for a forward direction and the world up.
Mat4x4 LookAlong(const Vec3f& forward)
{
    // A forward direction straight up or down has no cross product with the world up, so the X
    // axis serves as side. Forward must already have unit length, since it becomes row 2 unchanged
    // and also scales row 1.
    Vec3f side = Vec3f::Cross(Vec3f(0.0f, 1.0f, 0.0f), forward);
    if (!side.SetLength(1.0f))
        side = Vec3f(1.0f, 0.0f, 0.0f);
    Mat4x4 m = Mat4x4::Identity();
    m.SetRow(0, side);
    m.SetRow(1, Vec3f::Cross(forward, side));
    m.SetRow(2, forward);
    return m;
}

// The 12 edges of a view volume's box: near quad, far quad, then the four sides.
constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

float CrossXZ(const Vec3f& o, const Vec3f& a, const Vec3f& b)
{
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Monotone chain over X then Z; the hull comes out counter-clockwise seen from above.
void AppendHull(std::vector<Vec3f> points, DynArray_Z<Vec3f, 8>& out)
{
    std::sort(points.begin(), points.end(),
              [](const Vec3f& a, const Vec3f& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    std::vector<Vec3f> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // Testing for <= 0 also drops collinear and repeated points. Repeats do occur: a box
        // corner lying exactly on the ground is reported by each of its edges that leads below.
        while (k >= 2 && CrossXZ(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The way back builds the other side of the hull; lower stops it from popping points of the
    // finished first side. It ends on the starting point again, so the copy below leaves out the
    // last entry.
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && CrossXZ(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f)
            --k;
        hull[k++] = points[i - 1];
    }
    for (size_t i = 0; i + 1 < k; ++i)
        out.Add(hull[i]);
}

void InsertSorted(DynArray_Z<float, 8>& sorted, float value)
{
    uint32_t at = 0;
    while (at < sorted.GetCount() && sorted[at] < value)
        ++at;
    sorted.Insert(value, at);
}

// Crossings of the closed outline with the line where coordinate `across` equals `at`; the
// other coordinate of each crossing is inserted. Half-open edges: an end on the line counts once.
bool OutlineCrossings(DynArray_Z<float, 8>& sorted, const DynArray_Z<float, 32>& points, float at, int across)
{
    sorted.Clear();
    const uint32_t count = points.GetCount() / 2;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t j = (i + 1) % count;
        const float a[2] = {points[2 * i], points[2 * i + 1]};
        const float b[2] = {points[2 * j], points[2 * j + 1]};
        // Edges lying along the line are skipped too, so the division below never meets a zero
        // difference. For the square (0, 0), (4, 0), (4, 4), (0, 4) and the line Z = 1, t is 0.25
        // and then 0.75, and the list ends as 0, 4.
        if ((a[across] <= at) == (b[across] <= at))
            continue;
        const float t = (at - a[across]) / (b[across] - a[across]);
        InsertSorted(sorted, a[1 - across] + (b[1 - across] - a[1 - across]) * t);
    }
    return sorted.GetCount() > 0;
}

} // namespace

Camera_Z::Camera_Z()
{
    type = static_cast<uint16_t>(ObjectType::Camera);
    bounds[3] = 1.0f;
}

bool Camera_Z::Load(ByteReader& cursor)
{
    // Checked before the first read, so a short payload leaves the fields as they were.
    if (cursor.Remaining() < kStoredBytes) {
        LogReadFailure("camera", cursor);
        return false;
    }
    fov = cursor.ReadF32();
    roll = cursor.ReadF32();
    targetHandle = Handle_Z(cursor.ReadU32());
    return true;
}

void Camera_Z::LinkHandles()
{
    NodeObject_Z::LinkHandles();
    // Until this call the handle holds a raw name key. Without a class manager it is zeroed, so
    // that the key is not later taken for a handle.
    uint32_t word = targetHandle.Value();
    if (gData.classManager != nullptr)
        gData.classManager->KeyToHandle(word);
    else
        word = 0;
    targetHandle = Handle_Z(word);
}

void Camera_Z::bind(Node_Z& node, ObjectDatas_Z*)
{
    Aim(node);
}

void Camera_Z::Aim(Node_Z& node)
{
    // The eye must be read before ApplyToNode overwrites the node's world matrix. If the target
    // handle does not resolve to a node, the last target point stays in use, and an eye sitting on
    // its target looks along +Z.
    eyePosition = node.GetWorldMatrix().Translation();
    if (auto* target = dynamic_cast<Node_Z*>(targetHandle.Get()))
        targetPoint = target->GetWorldMatrix().Translation();
    viewDirection = targetPoint - eyePosition;
    if (!viewDirection.SetLength(1.0f))
        viewDirection = Vec3f(0.0f, 0.0f, 1.0f);
    BuildCameraMatrix();
    ApplyToNode(node, CurrentBufferIndex());
    // Read after ApplyToNode, so the bounds follow the new camera matrix.
    const Mat4x4& world = node.GetWorldMatrix();
    node.bounds.centre = Mat4x4::TransformPoint(Vec3f(bounds[0], bounds[1], bounds[2]), world);
    node.bounds.radius = bounds[3] * world.Row(0).Length();
}

void Camera_Z::BuildCameraMatrix()
{
    Mat4x4 look = LookAlong(viewDirection);
    look.SetTranslation(eyePosition);
    Mat4x4 rollMatrix = Mat4x4::Identity();
    const float c = std::cos(roll);
    const float s = std::sin(roll);
    rollMatrix.m[0][0] = c;
    rollMatrix.m[0][1] = s;
    rollMatrix.m[1][0] = -s;
    rollMatrix.m[1][1] = c;
    // Roll comes ahead of the look matrix, so it turns side and up about the view axis and leaves
    // the direction and the eye alone.
    cameraMatrix = Mat4x4::Mul(rollMatrix, look);
}

void Camera_Z::ApplyToNode(Node_Z& node, int32_t bufferIndex)
{
    node.SetWorldMatrix(cameraMatrix);
    node.flags |= Node_Z::kInverseStale;
    node.SetWorldRotationRaw(Quat::FromMatrix(cameraMatrix));
    // Only one of the two slots is written; the other keeps the inverse stored for the other frame
    // buffer.
    inverseMatrices[bufferIndex & 1] = Mat4x4::Invert(cameraMatrix);
}

void Camera_Z::SetFar(float distance)
{
    farDistance = distance;
    // Moves the planes of the existing volume at once and leaves farLimit alone, whereas
    // SetFarAndLimit only stores distances for the next UpdateProjection.
    SetFrustumPlaneDistances(frustum, frustum.eye, nearDistance, distance);
}

void Camera_Z::FitRect(Handle_Z cameraNode, const Vec3f& cornerA, const Vec3f& cornerB)
{
    farDistance = 200.0f;
    farLimit = 200.0f;
    auto* node = dynamic_cast<Node_Z*>(cameraNode.Get());
    if (node == nullptr)
        return;
    // The longer side has to fit the field of view: a side of 20 at 90 degrees puts the camera at
    // height 10. The corners' own heights are not used.
    const float size = std::max(std::fabs(cornerB.x - cornerA.x), std::fabs(cornerB.z - cornerA.z));
    const Vec3f position((cornerA.x + cornerB.x) * 0.5f, size / (2.0f * std::tan(fov * 0.5f)),
                         (cornerA.z + cornerB.z) * 0.5f);
    // The target point moves by the same step as the node, which keeps the view direction; this
    // must happen before localPosition is replaced.
    targetPoint += position - node->localPosition;
    node->SetLocalPosition(position);
    node->Invalidate();
}

float Camera_Z::GetZoomRatio() const
{
    const float reference = zoomReference > 0.0f ? zoomReference : fov;
    return std::tan(zoomAngle * 0.5f) / std::tan(reference * 0.5f);
}

ViewportProjection Camera_Z::ComputeProjection(int32_t width, int32_t height, float displayAspect) const
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // k corrects for displays that are not 4:3. A 640 by 480 viewport on a 4:3 display has k = 1
    // and aspect = 1; 1280 by 720 on 16:9 has k = 0.75 and aspect = 1.333. Their product is 1 both
    // times, so extentX equals tanHalfFov in both.
    const float k = (4.0f / 3.0f) / displayAspect;
    ViewportProjection p;
    p.tanHalfFov = std::tan(fov * 0.5f);
    p.zoomRatio = GetZoomRatio();
    p.focal = w / (2.0f * p.tanHalfFov);
    p.aspect = 0.75f * w / h;
    p.extentX = p.aspect * p.tanHalfFov * k;
    p.extentY = 0.75f * p.tanHalfFov;
    const float l = 3700.0f * p.tanHalfFov / w;
    p.pixelAngleX = k * p.aspect * l;
    p.pixelAngleY = 0.75f * l;
    p.focalX = p.focal / (k * p.aspect);
    p.focalY = p.focal / p.aspect;
    return p;
}

void Camera_Z::UpdateProjection(Viewport_Z& viewport)
{
    auto* node = dynamic_cast<Node_Z*>(viewport.camera.Get());
    auto* camera = node != nullptr ? dynamic_cast<Camera_Z*>(node->object) : nullptr;
    if (camera == nullptr || viewport.width <= 0 || viewport.height <= 0)
        return;
    const float displayAspect = gData.renderer != nullptr ? gData.renderer->displayAspect : 4.0f / 3.0f;
    const ViewportProjection p = camera->ComputeProjection(viewport.width, viewport.height, displayAspect);
    // The order here is the layout of the viewport's projection array; the pixel angles go only to
    // the view volume.
    const float values[Viewport_Z::kProjectionCount] = {p.tanHalfFov, p.zoomRatio, p.focal,
                                                        p.aspect, p.extentX, p.extentY};
    std::copy(std::begin(values), std::end(values), viewport.projection);
    BuildFrustum(camera->frustum, node->GetWorldMatrix(), p.extentX, p.extentY, p.pixelAngleX, p.pixelAngleY,
                 camera->nearDistance, camera->farLimit, camera->farDistance);
}

bool Camera_Z::IsInside(const Vec3f& point, int32_t& code) const
{
    for (int i = 0; i < 6; ++i) {
        const Plane& p = frustum.Main().worldPlanes[i];
        // Plane normals point inwards, and a point on a plane counts as inside. The first failing
        // plane in index order sets the code, which stays untouched when the result is true.
        if (p.a * point.x + p.b * point.y + p.c * point.z - p.d < 0.0f) {
            code = i == ViewVolume::kFar ? 1 : 2;
            return false;
        }
    }
    return true;
}

bool Camera_Z::GroundFootprint(DynArray_Z<Vec3f, 8>& out) const
{
    std::vector<Vec3f> points;
    for (const auto& edge : kBoxEdges) {
        const Vec3f& a = frustum.Main().corners[edge[0]];
        const Vec3f& b = frustum.Main().corners[edge[1]];
        // Edges with both ends on one side have no crossing, and nearly level ones would divide by
        // almost nothing. With a.y = 6 and b.y = -2, t is 0.75.
        if ((a.y < 0.0f) == (b.y < 0.0f) || std::fabs(b.y - a.y) < kNearZero)
            continue;
        const float t = -a.y / (b.y - a.y);
        points.push_back(Vec3f(a.x + (b.x - a.x) * t, 0.0f, a.z + (b.z - a.z) * t));
    }
    if (points.size() < 3)
        return false;
    AppendHull(std::move(points), out);
    return true;
}

bool Camera_Z::OutlineCrossingsX(DynArray_Z<float, 8>& sorted, const DynArray_Z<float, 32>& points, float z)
{
    return OutlineCrossings(sorted, points, z, 1);
}

bool Camera_Z::OutlineCrossingsZ(DynArray_Z<float, 8>& sorted, const DynArray_Z<float, 32>& points, float x)
{
    return OutlineCrossings(sorted, points, x, 0);
}

void Camera_Z::UpdateOcclusion(Handle_Z occluder, int32_t polygonCount)
{
    // A negative count is taken as 0, so the reserved bits still give at least one word and index
    // 0 exists below. 40 polygons need 42 bits and so 2 words; the list grows but does not shrink.
    hiddenBitCount = static_cast<uint32_t>(std::max(polygonCount, 0)) + kReservedBits;
    const uint32_t words = (hiddenBitCount + 31) / 32;
    while (hiddenPolygons.GetCount() < words)
        hiddenPolygons.Add(0);
    // Cleared first and set again only at the end, so GetOccluder returns an empty handle after
    // any early return.
    occluderHandle = Handle_Z();
    outlineComplete = 0;
    if ((gData.debugFlags[0] & kDebugFlagOcclusion) == 0)
        return;
    auto* zone = dynamic_cast<Occluder_Z*>(occluder.Get());
    const float visibleFar = zone != nullptr ? zone->ComputeVisibility(*this, viewOutline, hiddenPolygons) : 0.0f;
    hiddenPolygons[0] |= 0x2u;
    outlineComplete = viewOutline.complete;
    if (visibleFar <= 0.0f)
        return;
    // Occlusion can bring the far plane nearer but does not push it out.
    if (visibleFar <= farDistance)
        SetFar(visibleFar);
    KeepVisibleOutline();
    occluderHandle = occluder;
}

void Camera_Z::KeepVisibleOutline()
{
    outline.SetCount(0, true);
    if (viewOutline.count <= 0)
        return;
    // Starting from the first point rather than zeros keeps the origin out of the rectangle:
    // points (5, 5) and (8, 9) give 5, 5, 8, 9. An empty outline leaves the previous rectangle in
    // place.
    visibleRect[0] = visibleRect[2] = viewOutline.points[0].x;
    visibleRect[1] = visibleRect[3] = viewOutline.points[0].y;
    for (int32_t i = 0; i < viewOutline.count; ++i) {
        const Vec2f& p = viewOutline.points[i];
        outline.Add(p.x);
        outline.Add(p.y);
        visibleRect[0] = std::min(visibleRect[0], p.x);
        visibleRect[1] = std::min(visibleRect[1], p.y);
        visibleRect[2] = std::max(visibleRect[2], p.x);
        visibleRect[3] = std::max(visibleRect[3], p.y);
    }
}

void Camera_Z::ResetOcclusion()
{
    occluderHandle = Handle_Z();
    outlineComplete = 0;
    for (uint32_t& word : hiddenPolygons)
        word = 0;
    // The list is empty until the first occlusion update, so a word has to be added before its bit
    // can be set.
    if (hiddenPolygons.GetCount() == 0)
        hiddenPolygons.Add(0);
    hiddenPolygons[0] |= 0x2u;
}

bool Camera_Z::IsPolygonHidden(uint32_t bit) const
{
    // Bits out of range count as visible. The second test matters before the first update, when
    // hiddenBitCount is already 2 but the list has no words. Bit 37 is found in word 1, bit 5.
    if (bit >= hiddenBitCount || bit / 32 >= hiddenPolygons.GetCount())
        return false;
    return (hiddenPolygons[bit / 32] >> (bit % 32) & 1u) != 0;
}
