/*
 * Reads a light description from a payload and duplicates one through the class manager. Load
 * fills local values first and changes the object only after the whole read succeeded.
 */
#include "engine/world/LightData_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

bool LightData_Z::Load(ByteReader& cursor)
{
    const uint32_t word = cursor.ReadU32();
    float values[9];
    for (float& v : values)
        v = cursor.ReadF32();
    const uint32_t readFlags = cursor.ReadU32();
    float readParameters[3];
    for (float& v : readParameters)
        v = cursor.ReadF32();
    // One test covers every read above: nine floats, the light flags and three parameters make 13
    // words, the 52 bytes of kStoredBytes.
    if (cursor.Failed()) {
        LogReadFailure("LightData_Z payload", cursor);
        return false;
    }
    SetFlags(word);
    direction = Vec3f(values[0], values[1], values[2]);
    for (int i = 0; i < 3; ++i) {
        colour[i] = values[3 + i];
        parameters[i] = readParameters[i];
    }
    position = Vec3f(values[6], values[7], values[8]);
    lightFlags = readFlags;
    return true;
}

void LightData_Z::Clone(Handle_Z& out, Handle_Z owner)
{
    // Clearing out first makes each early return below leave a null handle.
    out = Handle_Z();
    if (gData.classManager == nullptr)
        return;
    const Handle_Z handle = gData.classManager->NewObject(NameKeyOf("LightData_Z"), GetNameKey());
    auto* copy = dynamic_cast<LightData_Z*>(handle.Get());
    if (copy == nullptr)
        return;
    // The base Clone receives the new object through out, so the handle must be stored before that
    // call.
    out = handle;
    ObjectDatas_Z::Clone(out, owner);
    copy->direction = direction;
    for (int i = 0; i < 3; ++i) {
        copy->colour[i] = colour[i];
        copy->parameters[i] = parameters[i];
    }
    copy->position = position;
    copy->lightFlags = lightFlags;
}
