#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

/// Maths values as resource payloads store them: little-endian f32 fields in declaration order.
/// A short read gives zeros and leaves the reader's error flag set.

/// x, y, z.
Vec3f ReadVec3(ByteReader& r);
void WriteVec3(ByteWriter& w, const Vec3f& v);

/// x, y, z, w.
Quat ReadQuat(ByteReader& r);

/// Sixteen floats, row by row.
Mat4x4 ReadMatrix(ByteReader& r);
void WriteMatrix(ByteWriter& w, const Mat4x4& m);
