#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/HashTable_Z.h"
#include "engine/render/Float4.h"
#include "engine/scene/ResourceObject_Z.h"
#include "engine/text/TextStyle.h"

#include <cstdint>

class Material_Z;
class Renderer_Z;

/// One character of a font: a rectangle on one of the font's pages, in texels.
struct FontGlyph {
    uint32_t code = 0;          ///< packed code of the character (Utf8_Decode)
    int32_t page = 0;           ///< index into the font's material list
    float yOffset = 0.0f;       ///< top of the glyph below the pen
    float texLeft = 0.0f;
    float texTop = 0.0f;
    float texRight = 0.0f;
    float texBottom = 0.0f;

    float Width() const { return texRight - texLeft; }
    float Height() const { return texBottom - texTop; }
};

/// A font resource read from a big file: a glyph table keyed by packed UTF-8 codes and the list of
/// the materials that hold its pages (the first layer's bitmap gives a page's size). Measures
/// texts and draws them as one screen quad per glyph through gData.renderer. Texts may carry
/// inline codes: "^" and three characters (a colour, skipped), "|" and "~" (skipped), "§" and
/// three digits (size in percent for later calls), "²" (drawn as a space); glyph codes 1 to 19
/// are icons. Owned by the class manager; main thread. Sizes in texels, positions in pixels.
class Fonts_Z : public ResourceObject_Z {
public:
    static constexpr size_t kGlyphRecordBytes = 28;
    /// Glyph codes 1 to this are icons.
    static constexpr uint32_t kLastIconCode = 19;

    ~Fonts_Z() override;

    /// Reads the glyph records (a code already present is ignored) and the page materials' name
    /// keys. False, logged and unchanged when the payload runs short.
    bool Load(ByteReader& cursor) override;
    /// Page name keys become material handles (null for a key that names no object).
    void LinkHandles() override;
    /// Marks itself and, when newly marked, every page material.
    bool Mark() override;

    /// The glyph of a packed code, or null.
    const FontGlyph* FindGlyph(uint32_t code) const;

    /// Width of a text in texels, unscaled: with advance > 0, advance times the byte length;
    /// otherwise the sum of (glyph width + spacing) over the characters that have a glyph,
    /// truncated after each addition, minus spacing. 0 for an empty text.
    int32_t GetTextWidth(const char* text, float spacing, float advance) const;
    /// Highest glyph top and lowest glyph bottom of a text (the space excluded): top and topTexels
    /// start at 1024 and bottom at -1 (what an empty text gives); top and bottom end scaled by the
    /// screen's vertical text factor, topTexels stays in texels.
    void GetTextBox(const char* text, int32_t& top, int32_t& bottom, int32_t& topTexels) const;
    /// Width of the glyph of the character at text, -1 when the font has none.
    float GetGlyphWidth(const char* text) const;

    /// Draws style.text as axis-aligned screen quads (or, with in3D, quads placed in 3D through a
    /// viewport's camera), with outline or shadow copies and clipping. Moves the style's pen; a
    /// "§" code changes its sizeFactor for later calls.
    void DrawStyledText(TextStyle& style) const;
    /// Draws style.text along the style's screen axes, with shear, as four-corner quads.
    void DrawRotatedText(TextStyle& style) const;
    /// DrawStyledText of a text at (x, y) with a fresh style of the given colours and sizes
    /// (width 0: the height).
    void DrawTextAt(const Float4& colour2, const Float4& colour1, const char* text, int32_t x, int32_t y, float height,
                    float depth, float width) const;

    uint32_t GetGlyphCount() const { return glyphs.GetCount(); }
    uint32_t GetPageCount() const { return materials.GetCount(); }
    /// A page's material entry: a name key before linking, a handle after.
    uint32_t GetPageEntry(uint32_t page) const { return materials[page]; }

private:
    struct Page;

    /// The material of a page with its first layer's size, or false when one is missing.
    bool FindPage(int32_t pageIndex, Page& out) const;
    /// The glyph of the next drawn character of the text at p (p moves past it), or null at the
    /// end; size codes on the way set the style's size factor, and code receives the character
    /// (a superscript two is drawn as a space).
    const FontGlyph* NextDrawnGlyph(const char*& p, TextStyle& style, uint32_t& code) const;
    /// Makes the glyph's page current (its material set on the renderer) when it is not already;
    /// currentPage becomes -1 when that page cannot be drawn.
    void UsePageOf(const FontGlyph& glyph, int32_t& currentPage, Page& page, Renderer_Z& renderer) const;

    /// Entry i: the name key, then the handle, of page i's material.
    DynArray_Z<uint32_t, 8> materials;
    DynArray_Z<FontGlyph, 32> glyphs;
    /// Packed code to index in glyphs.
    HashTable_Z glyphIndex;
};

/// Every vertical text size on screen is multiplied by this: the screen aspect ratio × 0.75 ×
/// the pixel ratio, so that text keeps its shape on wide screens. 1 without a renderer.
float TextVerticalFactor(const Renderer_Z* renderer);
