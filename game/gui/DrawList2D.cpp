/*
 * Points a context at the renderer's first viewport and gives it starting values; it keeps bare
 * pointers, so the renderer must outlive it.
 */
#include "game/gui/DrawList2D.h"

#include "engine/render/Renderer_Z.h"
#include "game/gui/Graphics2D_G.h"

void InitDrawList2D(DrawList2D& context, Renderer_Z& renderer)
{
    context.viewport = &renderer.GetViewport(0);
    context.renderer = &renderer;
    context.baseDepth = 0.05f;
    context.reservedCount = 4;
    SelectFont2D(context, true);
    context.layer = 0;
}
