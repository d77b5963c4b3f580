#pragma once

#include "engine/maths/Vec2f.h"

struct DrawList2D;

/// Where the sheet of primitives lies on the screen: its 1280 by 720 canvas scaled by scale from
/// origin (pixels).
struct SheetPlace {
    Vec2f origin;
    float scale = 1.0f;
};

/// The 16:9 band of a screen of that size that the sheet's canvas fills.
SheetPlace SheetPlaceOnScreen(float width, float height);

/// Draws one of every 2-D primitive on a dark panel, in rows: fills, rings, segments, dots and
/// spokes; lines, a thick polyline and a textured line; rings clipped to a frame and an ear-clipped
/// L; turned and mirrored sprites of the big font's page; plain, outlined, shadowed and turned texts
/// in both fonts. What needs a font (the sprites and texts) is left out while that font is missing.
void DrawPrimitiveSheet(DrawList2D& context, const SheetPlace& place);
