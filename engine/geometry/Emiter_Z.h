#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/scene/Object_Z.h"

#include <cstdint>

class Node_Z;

/// An emitter volume: in its object space a wedge opening along +z from a back edge of the given
/// width on z = 0, the height centred on y = 0, cut at the radius, the opening angle split evenly
/// about +z. Effects ask whether points lie in it. Owned by the class manager; main thread.
class Emiter_Z : public Object_Z {
public:
    static constexpr size_t kStoredBytes = 16;

    Emiter_Z();
    /// Reads the four values; false, logged and unchanged when the payload runs short.
    bool Load(ByteReader& cursor) override;

    /// Whether the world point lies in the volume placed by node; the point's horizontal distance
    /// from the volume's axis divided by the radius goes into normalizedDistance either way.
    virtual bool ContainsPoint(Node_Z& node, const Vec3f& point, float& normalizedDistance);
    /// As ContainsPoint, for a point already in the volume's object space.
    bool ContainsLocalPoint(const Vec3f& local, float& normalizedDistance) const;

    float width = 0.0f;
    float height = 1.0f;
    float radius = 1.0f;
    float angle = 40.0f;   ///< radians
};
