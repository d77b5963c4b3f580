/*
 * Draws a screen rectangle in a single colour by passing that colour for both colour arguments of
 * DrawRect2D.
 */
#include "engine/render/DrawRectOneColour.h"

#include "engine/render/Renderer_Z.h"

void DrawRectOneColour(Renderer_Z& renderer, const Vec2f& topLeft, const Vec2f& bottomRight, const Vec2f& uv0,
                       const Vec2f& uv1, const Float4& colour, float depth, int32_t flag)
{
    renderer.DrawRect2D(topLeft, bottomRight, uv0, uv1, colour, colour, depth, flag);
}
