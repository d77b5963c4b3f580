/*
 * Draws the primitive sheet fitted to the renderer's current size, or nothing without a renderer;
 * the draw context is initialised again only when the renderer is not the one it holds.
 */
#include "game/gui/GuiSheetDraw_G.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "game/gui/PrimitiveSheet.h"

void GuiSheetDraw_G::Draw(Viewport_Z&)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    if (context.renderer != renderer)
        InitDrawList2D(context, *renderer);
    DrawPrimitiveSheet(context, SheetPlaceOnScreen(static_cast<float>(renderer->Width()),
                                                   static_cast<float>(renderer->Height())));
}
