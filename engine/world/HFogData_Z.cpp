/*
 * Loads and clones a node's fog description and turns it into the plane from which a point's fog
 * value is computed. A plane (n, w) gives the value n . p + w, 0 at one face of the volume and 256
 * at the opposite one.
 */
#include "engine/world/HFogData_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"

namespace {

// A plane that no point reaches: the fog value of every point saturates at "no fog".
constexpr Float4 kNoFogPlane{0.0f, 0.0f, 0.0f, 255.0f};
// The fog value spans 0 to 256 over the volume's unit height.
constexpr float kFogPlaneScale = 256.0f;

} // namespace

bool HFogData_Z::Load(ByteReader& cursor)
{
    const uint32_t word = cursor.ReadU32();
    Mat4x4 matrix;
    for (auto& row : matrix.m)
        for (float& value : row)
            value = cursor.ReadF32();
    float readColour[3];
    for (float& value : readColour)
        value = cursor.ReadF32();
    const uint8_t readEnabled = cursor.ReadU8();
    // One test covers all the reads, since nothing has been stored in the object yet.
    if (cursor.Failed()) {
        LogReadFailure("HFogData_Z payload", cursor);
        return false;
    }
    SetFlags(word);
    fogMatrix = matrix;
    for (int i = 0; i < 3; ++i)
        colour[i] = readColour[i];
    enabled = readEnabled;
    return true;
}

void HFogData_Z::Clone(Handle_Z& out, Handle_Z owner)
{
    out = Handle_Z();
    if (gData.classManager == nullptr)
        return;
    const Handle_Z handle = gData.classManager->NewObject(NameKeyOf("HFogData_Z"), GetNameKey());
    // An object of another type is not handed out, so out stays null.
    auto* copy = dynamic_cast<HFogData_Z*>(handle.Get());
    if (copy == nullptr)
        return;
    out = handle;
    ObjectDatas_Z::Clone(out, owner);
    copy->fogMatrix = fogMatrix;
    for (int i = 0; i < 3; ++i)
        copy->colour[i] = colour[i];
    copy->enabled = enabled;
}

Float4 HFogData_Z::GetFogPlane(const Mat4x4& nodeMatrix, const HFogData_Z* data)
{
    if (data == nullptr || data->enabled == 0)
        return kNoFogPlane;
    const Mat4x4 m = Mat4x4::Mul(data->fogMatrix, nodeMatrix);
    const Vec3f axis = m.Row(1);
    const float lengthSq = axis.LengthSq();
    // A volume flattened to no height has no axis to divide by.
    if (lengthSq <= 0.0f)
        return kNoFogPlane;
    // Dividing by the squared length both normalises the axis and scales it to the height. An axis
    // (0, 10, 0) gives (0, 25.6, 0), and with the translation at y = 5 the distance is -128: the
    // value is 0 at y = 5 and 256 at y = 15.
    const Vec3f normal = axis * (kFogPlaneScale / lengthSq);
    if (gData.renderer != nullptr)
        gData.renderer->SetFogVector(Vec3f(data->colour[0], data->colour[1], data->colour[2]));
    return {normal.x, normal.y, normal.z, -Vec3f::Dot(normal, m.Translation())};
}
