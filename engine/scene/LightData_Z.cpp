/*
 * Reads a light's payload into locals and copies them to the members only once the whole read has
 * succeeded, so a short payload leaves the light unchanged.
 */
#include "engine/scene/LightData_Z.h"

#include "engine/kernel/ByteReader.h"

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
    if (cursor.Failed()) {
        LogReadFailure("LightData_Z payload", cursor);
        return false;
    }
    SetFlags(word);
    // Of the nine floats, 0 to 2 are direction, 3 to 5 colour and 6 to 8 position.
    direction = Vec3f(values[0], values[1], values[2]);
    for (int i = 0; i < 3; ++i) {
        colour[i] = values[3 + i];
        parameters[i] = readParameters[i];
    }
    position = Vec3f(values[6], values[7], values[8]);
    lightFlags = readFlags;
    return true;
}
