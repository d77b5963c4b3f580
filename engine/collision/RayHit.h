#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The nearest contact found so far by one ray or sweep query. The query sets distance to the
/// farthest distance it accepts (the mesh queries use 1e10) and calls one test per candidate
/// primitive; a test overwrites the record only with a contact no farther than the stored
/// one, so after the last candidate it holds the nearest.
struct RayHit {
    Vec3f point;                ///< contact point; for sweeps the moving sphere's centre at contact
    float pointW = 1.0f;
    Vec3f normal;               ///< unit contact normal
    float normalW = 0.0f;
    float patchU = 0.0f;        ///< patch coordinates on a curved surface, set by the surface queries
    float patchV = 0.0f;
    float distance = 1e10f;     ///< in: the farthest distance accepted; out: the stored contact's
    int32_t primitiveIndex = -1; ///< owned by the query object: which of its primitives hit
    int32_t primitiveKind = 0;  ///< owned by the query object: what kind of primitive that is
};
