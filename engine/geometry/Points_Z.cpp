/*
 * Loads and frees the point and attribute lists of a point-based resource. Load reads both into
 * temporaries and commits them only when both succeed, so a short payload leaves the current lists
 * as they were.
 */
#include "engine/geometry/Points_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/io/StoredArray.h"

#include <cstring>
#include <utility>

namespace {

/// A list read again with its count unchanged keeps its storage; otherwise it takes the list read,
/// sized exactly.
template <class T>
void KeepOrReplace(DynArray_Z<T, 8>& list, DynArray_Z<T, 8>& read)
{
    // Twelve points over twelve are copied in place, so pointers into the list stay valid;
    // thirteen over twelve replace the storage. Empty lists take this branch too, keeping the copy
    // below from running on zero elements.
    if (list.GetCount() != read.GetCount() || list.GetCount() == 0) {
        list = std::move(read);
        return;
    }
    std::memcpy(static_cast<void*>(list.GetArray()), read.GetArray(), read.GetCount() * sizeof(T));
}

} // namespace

bool Points_Z::Load(ByteReader& cursor)
{
    PointList readPoints;
    AttributeList readAttributes;
    if (!ReadPointLists(cursor, readPoints, readAttributes)) {
        LogReadFailure("point lists", cursor);
        return false;
    }
    KeepOrReplace(points, readPoints);
    KeepOrReplace(attributes, readAttributes);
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
        // Read into locals because C++ does not fix the order in which arguments are evaluated.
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
