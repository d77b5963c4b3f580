/*
 * Turns a stored flare chunk into linked elements and decides whether the flare can be seen. An
 * element's link passes through three stages: Load reads a name key, LinkHandles replaces it with
 * a handle, and PostLink follows that handle to a material pointer. The stages must run in that
 * order, because each later one reads what the one before wrote. IsVisible needs no elements: it
 * works from the current node and the view matrix, and fills the FlareView for the draw.
 */
#include "engine/geometry/Flare_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Quat.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

FlareElement ReadFlareElement(ByteReader& r)
{
    FlareElement e;
    for (float& c : e.colour)
        c = r.ReadF32();
    e.size = r.ReadF32();
    e.axisPosition = r.ReadF32();
    for (float& c : e.corners)
        c = r.ReadF32();
    e.linked = Handle_Z(r.ReadU32());
    return e;
}

} // namespace

Flare_Z::Flare_Z()
{
    type = static_cast<uint16_t>(ObjectType::Flare);
    flags |= kFlareFlags;
}

bool Flare_Z::Load(ByteReader& cursor)
{
    const uint8_t readEnabled = cursor.ReadU8();
    const uint32_t count = cursor.ReadU32();
    // The checks come before anything is stored, so a refused chunk leaves the flare as it was.
    // Dividing the bytes left by 60 avoids the overflow that multiplying the count could give: 130
    // bytes left admit two elements.
    if (cursor.Failed() || count > DynArray_Z<FlareElement, 8>::kMaxCount ||
        count > cursor.Remaining() / kStoredElementBytes) {
        LogReadFailure("flare elements", cursor);
        return false;
    }
    enabled = readEnabled;
    elements.SetCount(count, true);
    for (FlareElement& element : elements)
        element = ReadFlareElement(cursor);
    return true;
}

void Flare_Z::LinkHandles()
{
    Object_Z::LinkHandles();
    for (FlareElement& element : elements) {
        uint32_t word = element.linked.Value();
        if (gData.classManager != nullptr)
            gData.classManager->KeyToHandle(word);
        else
            word = 0;
        element.linked = Handle_Z(word);
    }
}

void Flare_Z::PostLink()
{
    for (FlareElement& element : elements) {
        BaseObject_Z* linked = element.linked.Get();
        // A null or unrelated object fails both casts and leaves the material null.
        if (const auto* animation = dynamic_cast<const MaterialAnim_Z*>(linked))
            element.material = dynamic_cast<Material_Z*>(animation->target.Get());
        else
            element.material = dynamic_cast<Material_Z*>(linked);
    }
}

void Flare_Z::Minimize()
{
    elements.Clear();
}

bool Flare_Z::Mark()
{
    if (!Object_Z::Mark())
        return false;
    for (const FlareElement& element : elements)
        if (BaseObject_Z* linked = element.linked.Get())
            linked->Mark();
    return true;
}

bool Flare_Z::IsVisible(const DrawContext& context, FlareView& out) const
{
    const Node_Z* node = context.currentNode;
    if (node == nullptr || node->worldMatrix == nullptr)
        return false;
    const Vec3f world = node->GetWorldMatrix().Translation();
    const Mat4x4& view = context.viewMatrix;
    const Vec3f p = Mat4x4::TransformPoint(world, view);
    // This test also keeps the divisions by length and by p.z below away from zero.
    if (p.z <= kNearestDepth)
        return false;
    const float length = p.Length();
    out.position = {p.x, p.y, p.z, 1.0f};
    out.direction = {p.x / length, p.y / length, p.z / length, 1.0f / length};
    // The camera looks down its view z axis, which in world space is the view matrix's third column.
    const Vec3f cameraDirection(view.m[0][2], view.m[1][2], view.m[2][2]);
    const Vec3f axis = Quat::RotateVector(node->worldRotation, Vec3f(0.0f, 0.0f, 1.0f));
    // Both factors are cosines: an axis pointing straight against the camera's direction gives 1,
    // and a flare off centre with direction.z at 0.8 then brings the product to 0.8.
    const float facing = -Vec3f::Dot(cameraDirection, axis) * out.direction.z;
    if (facing <= kLeastFacing)
        return false;
    out.facing = std::min(facing, 1.0f);
    out.inverseDepth = 1.0f / p.z;
    out.scale = node->worldScale;
    return out.scale >= 0.0f;
}
