#include "platform/os/RendererMenuCanvas.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"

void RendererMenuCanvas::FillRect(float x, float y, float width, float height, const float (&colour)[4], float depth)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    const Float4 c{colour[0], colour[1], colour[2], colour[3]};
    renderer->DrawRect2D(Vec2f(x, y), Vec2f(x + width, y + height), Vec2f(0.0f, 0.0f), Vec2f(1.0f, 1.0f), c, c, depth,
                         0);
}

void RendererMenuCanvas::DrawText(float x, float y, const char* text, const float (&colour)[4], float scale)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    // The text scale goes where the device's DrawString takes its depth: the lines lie in front of
    // the page (1.001).
    renderer->DrawString(Vec2f(x, y), text, Float4{colour[0], colour[1], colour[2], colour[3]}, scale, 1.0f, 0);
}
