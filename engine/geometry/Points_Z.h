#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/NodeObject_Z.h"

#include <cstdint>

class ByteReader;

/// A 16-byte attribute of a point; its meaning belongs to the resource class.
struct PointAttribute {
    uint32_t words[4];
};

static_assert(sizeof(PointAttribute) == 16);

/// The base of the point-based resources (meshes, curved surfaces, rotating shapes): an object
/// with its points and their attributes, both read as the first lists of the payload. Owned by
/// the class manager; main thread. Points in object space.
class Points_Z : public NodeObject_Z {
public:
    using PointList = DynArray_Z<Vec3f, 8>;
    using AttributeList = DynArray_Z<PointAttribute, 8>;

    /// Reads the two lists, each sized to exactly its stored count. False, logged and unchanged
    /// when the payload is short or a count runs past it.
    bool Load(ByteReader& cursor) override;
    /// Frees both lists.
    void Minimize() override;

    /// The number of elements of the resource: 0 here.
    virtual uint32_t GetElementCount() const;

    /// Reads a point count and the points, then an attribute count and the attributes, into the
    /// given lists (resized exactly); false on a bad count or short bytes.
    static bool ReadPointLists(ByteReader& cursor, PointList& outPoints, AttributeList& outAttributes);

    PointList points;
    AttributeList attributes;
};
