#pragma once

#include "engine/kernel/DebugMenuCanvas.h"

/// Draws the debug menu through the renderer in gData (nothing without one): rectangles with
/// DrawRect2D, text with the renderer's own screen font (DrawString, whose depth is the menu's
/// text scale). Main thread, inside the overlay viewport's drawing.
class RendererMenuCanvas final : public DebugMenuCanvas {
public:
    void FillRect(float x, float y, float width, float height, const float (&colour)[4], float depth) override;
    void DrawText(float x, float y, const char* text, const float (&colour)[4], float scale) override;
};
