/*
 * Resets a style block to the same values as its member initialisers, so that a block used for one
 * text can serve the next; a default changed here has to change there too.
 */
#include "engine/text/TextStyle.h"

void TextStyle_Init(TextStyle& style)
{
    style.outline = 0;
    style.outlineSize = 1.0f;
    style.outlineColour = Float4{0.0f, 0.0f, 0.0f, 1.0f};
    style.shadow = 0;
    style.shadowOffset = Vec2f(1.0f, 1.0f);
    style.clipLeft = -1.0f;
    style.clipRight = -1.0f;
    style.clipTop = -1.0f;
    style.clipBottom = -1.0f;
    style.height = 1.0f;
    style.sizeFactor = 1.0f;
    style.width = 0.0f;
    style.depth = 1.0f;
    style.outlineDepth = 0.0f;
    style.advance = -1.0f;
    style.spacing = 0.0f;
    style.in3D = 0;
    style.axisX = Vec2f(1.0f, 0.0f);
    style.axisY = Vec2f(0.0f, 1.0f);
    style.shear = Vec2f(0.0f, 0.0f);
}
