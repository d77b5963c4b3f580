#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <string>
#include <string_view>
#include <vector>

/// A recorded target path: the poses and velocities an owner hands a remote vehicle, one CSV row
/// each, "time,px,py,pz,qx,qy,qz,qw,vx,vy,vz" (an optional first line naming the columns that
/// way, blank lines skipped). Values that are not finite ("nan", "inf") are kept as written: the
/// vehicle refuses such a target and keeps the last good one.
struct VehicleTargetPath {
    struct Row {
        float time = 0.0f;
        Vec3f position;
        Quat orientation;
        Vec3f velocity;
    };
    std::vector<Row> rows;   ///< times never decrease

    /// False with error (">? line N: ...") on a row that is not 11 numbers, or a time that is not
    /// finite or goes back; out is then left as it was.
    static bool Parse(std::string_view text, VehicleTargetPath& out, std::string& error);
    /// The last row at or before time (the first before it starts); null when empty.
    const Row* At(float time) const;
};
