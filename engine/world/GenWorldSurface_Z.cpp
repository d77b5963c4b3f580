/*
 * Holds a single flat placement as an object of its own, filled by Load and made usable by
 * LinkHandles, which swaps the record's name key for a handle. Mark then keeps the placed object
 * marked along with this one.
 */
#include "engine/world/GenWorldSurface_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

namespace {

// The record's defaults before a payload fills it: three unit factors, the first flag byte at
// its middle value.
constexpr float kDefaultFactor = 1.0f;
constexpr uint8_t kDefaultFirstByte = 128;

} // namespace

GenWorldSurface_Z::GenWorldSurface_Z()
{
    type = static_cast<uint16_t>(ObjectType::GenWorldSurface);
    flags |= kFlagNoDisplayGrid | kFlagNoCollisionGrid;
    for (int i = 0; i < 3; ++i)
        placement.values[i] = kDefaultFactor;
    placement.bytes[0] = kDefaultFirstByte;
}

bool GenWorldSurface_Z::Load(ByteReader& cursor)
{
    // Reading into a copy keeps the current record whole when the payload runs short. The object's
    // key comes before the other stored fields.
    FlatPlacement read = placement;
    read.object = Handle_Z(cursor.ReadU32());
    if (!FlatPlacement::ReadFields(cursor, read)) {
        LogReadFailure("GenWorldSurface_Z placement", cursor);
        return false;
    }
    placement = read;
    return true;
}

void GenWorldSurface_Z::LinkHandles()
{
    Object_Z::LinkHandles();
    uint32_t word = placement.object.Value();
    // Without a class manager the key cannot be resolved, so it is replaced by zero instead of
    // passing for a handle.
    if (const ClassManager_Z* classes = gData.classManager)
        classes->KeyToHandle(word);
    else
        word = 0;
    placement.object = Handle_Z(word);
}

bool GenWorldSurface_Z::Mark()
{
    if (!Object_Z::Mark())
        return false;
    if (BaseObject_Z* object = placement.object.Get())
        object->Mark();
    return true;
}
