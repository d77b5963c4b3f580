#include "engine/geometry/Points_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/io/StoredArray.h"

#include <utility>

bool Points_Z::Load(ByteReader& cursor)
{
    PointList readPoints;
    AttributeList readAttributes;
    if (!ReadPointLists(cursor, readPoints, readAttributes)) {
        LogReadFailure("point lists", cursor);
        return false;
    }
    points = std::move(readPoints);
    attributes = std::move(readAttributes);
    return true;
}

void Points_Z::Minimize()
{
    points.Free();
    attributes.Free();
}

uint32_t Points_Z::GetElementCount() const
{
    return 0;
}

bool Points_Z::ReadPointLists(ByteReader& cursor, PointList& outPoints, AttributeList& outAttributes)
{
    const bool pointsRead = ReadStreamArray(cursor, outPoints, sizeof(Vec3f), [](ByteReader& r) {
        const float x = r.ReadF32();
        const float y = r.ReadF32();
        return Vec3f(x, y, r.ReadF32());
    });
    return pointsRead && ReadStreamArray(cursor, outAttributes, sizeof(PointAttribute), [](ByteReader& r) {
               PointAttribute a;
               for (uint32_t& word : a.words)
                   word = r.ReadU32();
               return a;
           });
}
