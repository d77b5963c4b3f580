#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/render/WorldPrimitive.h"

#include <cstdint>

/// A finished one-triangle primitive of layer (format 30) with its sphere at (x, y, z) and radius,
/// no material and no detail textures, ready to post as a create.
struct TestPrimitive {
    PrimitiveBuild build;

    TestPrimitive(uint16_t layer, float x, float y = 0.0f, float z = 0.0f, float radius = 5.0f)
    {
        for (int i = 0; i < 3; ++i)
            build.mesh.vertices[build.mesh.vertices.Take()].position[i] = 1.0f;
        BuildTriangle& t = build.mesh.triangles[build.mesh.triangles.Take()];
        t.index[0] = 1;
        t.index[1] = 2;
        t.index[2] = 3;
        FinishPrimitiveBuild(build, build.mesh, 30, layer, 0, nullptr);
        WorldPrimitive& p = build.primitive;
        p.sphere[0] = x;
        p.sphere[1] = y;
        p.sphere[2] = z;
        p.sphere[3] = radius;
        p.transform = Mat4x4::Identity();
        p.ownerWords[0] = 0xFFF;
        p.ownerWords[1] = 0xFFFFFF;
    }
    WorldPrimitive& operator*() { return build.primitive; }
};
