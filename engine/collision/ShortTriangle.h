#pragma once

#include "engine/maths/Vec4f.h"

#include <cstdint>

/// A triangle packed as three vertices of three i16, in units of 1/1024.
struct ShortTriangle {
    int16_t v[3][3];
};

static_assert(sizeof(ShortTriangle) == 18);

/// One packed coordinate as a four-float vector: each component times 1/1024, w 0.
void UnpackShortVector(Vec4f& out, const int16_t (&packed)[3]);
/// The three vertices as four-float vectors, each through UnpackShortVector.
void UnpackShortTriangle(const ShortTriangle& packed, Vec4f out[3]);
