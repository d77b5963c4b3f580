/*
 * Loads a fog volume and copies its colour, enabled byte and matrix into the fog data of the nodes
 * bound to it. The volume remembers those nodes by handle, so each bind with a data object also
 * refreshes the ones bound earlier.
 */
#include "engine/world/HFog_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/HFogData_Z.h"

HFog_Z::HFog_Z()
{
    type = static_cast<uint16_t>(ObjectType::HFog);
}

bool HFog_Z::Load(ByteReader& cursor)
{
    Mat4x4 matrix;
    for (auto& row : matrix.m)
        for (float& value : row)
            value = cursor.ReadF32();
    // In stored order: orientation 0 to 3, colour 4 to 6, position 7 to 9, size 10 to 12.
    float values[13];
    for (float& value : values)
        value = cursor.ReadF32();
    const uint8_t readEnabled = cursor.ReadU8();
    if (cursor.Failed()) {
        LogReadFailure("HFog_Z payload", cursor);
        return false;
    }
    volumeMatrix = matrix;
    orientation = Quat(values[0], values[1], values[2], values[3]);
    for (int i = 0; i < 3; ++i)
        colour[i] = values[4 + i];
    position = Vec3f(values[7], values[8], values[9]);
    size = Vec3f(values[10], values[11], values[12]);
    enabled = readEnabled;
    return true;
}

void HFog_Z::Minimize()
{
    carryingNodes.Clear();
}

void HFog_Z::RebuildVolumeMatrix()
{
    volumeMatrix = BuildMat4x4FromQuatScaleTrans(orientation, size, position);
}

void HFog_Z::WriteFog(Node_Z& node) const
{
    // A node whose datas is of another type, or that has no world matrix, is passed over.
    auto* fog = dynamic_cast<HFogData_Z*>(node.datas);
    if (fog == nullptr || node.worldMatrix == nullptr)
        return;
    for (int i = 0; i < 3; ++i)
        fog->colour[i] = colour[i];
    fog->enabled = enabled;
    fog->fogMatrix = Mat4x4::Mul(volumeMatrix, node.GetWorldMatrix());
}

void HFog_Z::bind(Node_Z& node, ObjectDatas_Z* datas)
{
    if (datas == nullptr)
        return;
    // Must precede WriteFog, which reads the matrix. It also replaces the matrix that Load stored.
    RebuildVolumeMatrix();
    NodeObject_Z::bind(node, datas);
    bool listed = false;
    for (uint32_t i = carryingNodes.GetCount(); i-- > 0;) {
        auto* carrier = dynamic_cast<Node_Z*>(carryingNodes[i].Get());
        // A handle that no longer leads to a node is skipped but stays in the list.
        if (carrier == nullptr)
            continue;
        listed = listed || carrier == &node;
        WriteFog(*carrier);
    }
    WriteFog(node);
    // Keeps a node that is bound again from being listed twice.
    if (!listed)
        carryingNodes.Add(node.GetHandle());
}
