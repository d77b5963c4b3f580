/*
 * Loads a light and pushes its state into the LightData_Z of the nodes it is bound to. Each bind
 * recomputes the direction, rewrites the nodes already in litNodes, then writes and lists the new
 * one.
 */
#include "engine/world/Light_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/io/StoredMaths.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/LightData_Z.h"

namespace {

// Contains bit 0x400000, the one that the light events of node animations set and clear, so a new
// light starts with it set.
constexpr uint32_t kFactoryFlags = 0x40005Cu;

} // namespace

Light_Z::Light_Z()
{
    type = static_cast<uint16_t>(ObjectType::Light);
    flags |= kFactoryFlags;
    bounds[0] = bounds[1] = bounds[2] = 0.0f;
    bounds[3] = 1.0f;
}

bool Light_Z::Load(ByteReader& cursor)
{
    // Checking the size first means no field is half loaded: 17 floats of 4 bytes are the 68 bytes
    // needed.
    if (cursor.Remaining() < kStoredBytes) {
        LogReadFailure("Light_Z payload", cursor);
        return false;
    }
    orientation.x = cursor.ReadF32();
    orientation.y = cursor.ReadF32();
    orientation.z = cursor.ReadF32();
    orientation.w = cursor.ReadF32();
    direction = ReadVec3(cursor);
    for (float& c : colour)
        c = cursor.ReadF32();
    intensity = cursor.ReadF32();
    for (float& p : parameters)
        p = cursor.ReadF32();
    position = ReadVec3(cursor);
    return true;
}

void Light_Z::Minimize()
{
    NodeObject_Z::Minimize();
    litNodes.Realloc(0);
}

void Light_Z::bind(Node_Z& node, ObjectDatas_Z* datas)
{
    if (datas == nullptr)
        return;
    bounds[0] = position.x;
    bounds[1] = position.y;
    bounds[2] = position.z;
    bounds[3] = 1.0f;
    NodeObject_Z::bind(node, datas);
    // Replaces the loaded direction with the +z axis turned by the orientation.
    direction = Quat::RotateVector(orientation, Vec3f(0.0f, 0.0f, 1.0f));
    const Vec3f colourTerm(colour[0] * intensity, colour[1] * intensity, colour[2] * intensity);
    bool listed = false;
    for (uint32_t i = litNodes.GetCount(); i > 0; --i) {
        const Handle_Z handle = litNodes[i - 1];
        // A node already listed is not added again, which keeps one entry per node.
        if (handle == node.GetHandle())
            listed = true;
        if (const auto* lit = dynamic_cast<Node_Z*>(handle.Get()))
            WriteInto(*lit, lit->datas, colourTerm);
    }
    // Writes to the datas passed in, which need not be the node's own datas pointer used in the
    // loop.
    WriteInto(node, datas, colourTerm);
    if (!listed)
        litNodes.Add(node.GetHandle());
}

void Light_Z::WriteInto(const Node_Z& node, ObjectDatas_Z* datas, const Vec3f& colourTerm) const
{
    auto* light = dynamic_cast<LightData_Z*>(datas);
    if (light == nullptr)
        return;
    // The direction is only rotated, while the position takes the full world matrix.
    light->direction = Quat::RotateVector(node.worldRotation, direction);
    light->colour[0] = colourTerm.x;
    light->colour[1] = colourTerm.y;
    light->colour[2] = colourTerm.z;
    light->position = Mat4x4::TransformPoint(position, node.GetWorldMatrix());
    for (int i = 0; i < 3; ++i)
        light->parameters[i] = parameters[i];
    light->lightFlags = flags;
}
