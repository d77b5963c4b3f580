#include "engine/io/StoredMaths.h"

// Each field is read in its own statement: the order of a constructor's arguments is unspecified.
Vec3f ReadVec3(ByteReader& r)
{
    Vec3f v;
    v.x = r.ReadF32();
    v.y = r.ReadF32();
    v.z = r.ReadF32();
    return v;
}

void WriteVec3(ByteWriter& w, const Vec3f& v)
{
    w.WriteF32(v.x);
    w.WriteF32(v.y);
    w.WriteF32(v.z);
}

Quat ReadQuat(ByteReader& r)
{
    Quat q;
    q.x = r.ReadF32();
    q.y = r.ReadF32();
    q.z = r.ReadF32();
    q.w = r.ReadF32();
    return q;
}

Mat4x4 ReadMatrix(ByteReader& r)
{
    Mat4x4 m;
    for (auto& row : m.m)
        for (float& value : row)
            value = r.ReadF32();
    return m;
}

void WriteMatrix(ByteWriter& w, const Mat4x4& m)
{
    for (const auto& row : m.m)
        for (float value : row)
            w.WriteF32(value);
}
