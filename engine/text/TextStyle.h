#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

#include <cstdint>

/// The parameter block of the text drawing routines (Fonts_Z::DrawStyledText and
/// Fonts_Z::DrawRotatedText): the text, its placement, colours, scales and effects. Filled by
/// TextStyle_Init, then by the caller; the drawing routines move the pen and the inline "§" code
/// changes sizeFactor for later calls. Positions in pixels; colours r, g, b, a in 0 to 1.
struct TextStyle {
    const char* text = nullptr;
    uint8_t outline = 0;                ///< four offset copies in the outline colour behind each glyph
    float outlineSize = 1.0f;
    Float4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    uint8_t shadow = 0;                 ///< one offset copy, only without outline
    Vec2f shadowOffset{1.0f, 1.0f};
    float clipLeft = -1.0f;             ///< from the current viewport's left edge; both >= 0 to clip
    float clipRight = -1.0f;
    float clipTop = -1.0f;              ///< screen pixels; both >= 0 to clip
    float clipBottom = -1.0f;
    float x = 0.0f;                     ///< pen start, from the current viewport's origin
    float y = 0.0f;
    Float4 colour1;                     ///< the glyph's top edge
    Float4 colour2;                     ///< the glyph's bottom edge
    float height = 1.0f;                ///< vertical scale
    float sizeFactor = 1.0f;
    float width = 0.0f;                 ///< horizontal scale; 0: the same as height
    float depth = 1.0f;
    float outlineDepth = 0.0f;          ///< added to depth for outline and shadow copies
    float advance = -1.0f;              ///< fixed advance per glyph when > 0, glyphs centred in it
    float spacing = 0.0f;               ///< extra advance per glyph (rotated drawing)
    uint8_t in3D = 0;
    int32_t viewport = 0;               ///< whose camera places a 3D text
    Vec3f anchor;
    Vec3f axisX3;
    Vec3f axisY3;
    Vec2f axisX{1.0f, 0.0f};            ///< screen direction of the text's x (rotated drawing)
    Vec2f axisY{0.0f, 1.0f};
    Vec2f shear{0.0f, 0.0f};
    float penX = 0.0f;
    float penY = 0.0f;
};

/// Sets every field that has an initial value to it; the text, pen start, colours, viewport and
/// 3D placement are left for the caller.
void TextStyle_Init(TextStyle& style);
