#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/render/Float4.h"

#include <cstdint>

class Renderer_Z;

/// A screen rectangle of one colour: DrawRect2D with the same colour at both corners. Used by
/// the back end's text drawing.
void DrawRectOneColour(Renderer_Z& renderer, const Vec2f& topLeft, const Vec2f& bottomRight, const Vec2f& uv0,
                       const Vec2f& uv1, const Float4& colour, float depth, int32_t flag);
