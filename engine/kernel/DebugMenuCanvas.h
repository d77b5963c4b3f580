#pragma once

/// Where the debug menu draws its pages: screen rectangles and text lines in pixels. The kernel
/// cannot reach the renderer, so the platform gives the menu one that draws through it.
class DebugMenuCanvas {
public:
    virtual ~DebugMenuCanvas() = default;
    /// A filled rectangle from (x, y), width by height, at the depth.
    virtual void FillRect(float x, float y, float width, float height, const float (&colour)[4], float depth) = 0;
    /// A text line from (x, y) at the text scale.
    virtual void DrawText(float x, float y, const char* text, const float (&colour)[4], float scale) = 0;
};
