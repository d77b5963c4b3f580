#include "engine/geometry/Emiter_Z.h"

#include "engine/kernel/ByteReader.h"

Emiter_Z::Emiter_Z()
{
    type = static_cast<uint16_t>(ObjectType::Emiter);
}

bool Emiter_Z::Load(ByteReader& cursor)
{
    const uint32_t readWord = cursor.ReadU32();
    float readValues[3];
    for (float& v : readValues)
        v = cursor.ReadF32();
    if (cursor.Failed()) {
        LogReadFailure("Emiter_Z payload", cursor);
        return false;
    }
    word = readWord;
    for (int i = 0; i < 3; ++i)
        values[i] = readValues[i];
    return true;
}
