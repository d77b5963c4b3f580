/*
 * Loads a font's glyph records and page list and measures text with them. Load fills the glyph
 * array, the table from packed code to array index, and the page entries as name keys. LinkHandles
 * then turns those keys into handles in place, so it has to follow a Load before a page is
 * resolved. The measuring calls walk a text through ReadTextToken, look characters up with
 * FindGlyph and need no linked pages.
 */
#include "engine/text/Fonts_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/maths/ScalarMath.h"
#include "engine/render/Renderer_Z.h"
#include "engine/text/TextUtilities.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Text boxes start from these "nothing seen yet" values.
constexpr int32_t kBoxTopStart = 1024;
constexpr int32_t kBoxBottomStart = -1;
// The renderer keeps no pixel ratio of its own yet: the tweak's default.
constexpr float kPixelRatio = 1.0f;

// Glyph sizes come from data: a value past the integer range stops at its end, NaN gives 0.
int32_t Truncated(float value)
{
    // Both range tests are negated so that NaN, which fails every ordered comparison, enters the
    // first branch and gives 0 instead of reaching TruncToInt.
    if (!(value > -2147483648.0f))
        return value < 0.0f ? INT32_MIN : 0;
    if (!(value < 2147483648.0f))
        return INT32_MAX;
    return TruncToInt(value);
}

FontGlyph ReadGlyph(ByteReader& cursor)
{
    // The read order is the record layout: seven 4-byte values make up the 28 bytes of
    // kGlyphRecordBytes.
    FontGlyph glyph;
    glyph.code = cursor.ReadU32();
    glyph.page = cursor.ReadI32();
    glyph.yOffset = cursor.ReadF32();
    glyph.texLeft = cursor.ReadF32();
    glyph.texTop = cursor.ReadF32();
    glyph.texRight = cursor.ReadF32();
    glyph.texBottom = cursor.ReadF32();
    return glyph;
}

} // namespace

float TextVerticalFactor(const Renderer_Z* renderer)
{
    if (!renderer)
        return 1.0f;
    return renderer->displayAspect * 0.75f * kPixelRatio;
}

Fonts_Z::~Fonts_Z() = default;

bool Fonts_Z::Load(ByteReader& cursor)
{
    // Everything is read into locals first so that a bad payload leaves the font as it was.
    const uint32_t glyphCount = cursor.ReadU32();
    // Dividing the remaining bytes avoids the overflow a multiplied count could have, and the test
    // comes before the vector is sized, so a corrupt count cannot ask for a huge allocation. With
    // 280 bytes left, 10 glyphs pass and 11 do not.
    if (glyphCount > DynArray_Z<FontGlyph, 32>::kMaxCount || glyphCount > cursor.Remaining() / kGlyphRecordBytes) {
        LogF(kLogChannel, 0, ">? Fonts_Z: %u glyphs do not fit the payload (byte %zu)", glyphCount, cursor.Position());
        return false;
    }
    std::vector<FontGlyph> readGlyphs(glyphCount);
    for (FontGlyph& glyph : readGlyphs)
        glyph = ReadGlyph(cursor);
    const uint32_t pageCount = cursor.ReadU32();
    if (pageCount > DynArray_Z<uint32_t>::kMaxCount || pageCount > cursor.Remaining() / 4) {
        LogF(kLogChannel, 0, ">? Fonts_Z: %u pages do not fit the payload (byte %zu)", pageCount, cursor.Position());
        return false;
    }
    std::vector<uint32_t> readPages(pageCount);
    for (uint32_t& key : readPages)
        key = cursor.ReadU32();
    // Catches the reads that no size test covers, such as the counts themselves; the members are
    // still untouched here.
    if (cursor.Failed()) {
        LogReadFailure("Fonts_Z", cursor);
        return false;
    }

    glyphIndex.Clear();
    glyphs.SetCount(0, false);
    for (const FontGlyph& glyph : readGlyphs) {
        bool inserted = false;
        // The value stored is the index the glyph gets from the Add below, so a duplicate code
        // must add nothing; the first record of a code wins.
        glyphIndex.Insert(glyph.code, glyphs.GetCount(), inserted);
        if (inserted)
            glyphs.Add(glyph);
    }
    materials.SetCount(pageCount, false);
    for (uint32_t i = 0; i < pageCount; ++i)
        materials[i] = readPages[i];
    return true;
}

void Fonts_Z::LinkHandles()
{
    const ClassManager_Z* classes = gData.classManager;
    for (uint32_t& word : materials) {
        if (classes)
            classes->KeyToHandle(word);
        else
            word = 0;
    }
}

bool Fonts_Z::Mark()
{
    for (const uint32_t word : materials) {
        if (BaseObject_Z* material = Handle_Z(word).Get())
            material->Mark();
    }
    return BaseObject_Z::Mark();
}

const FontGlyph* Fonts_Z::FindGlyph(uint32_t code) const
{
    const HashTable_Z::Entry* entry = glyphIndex.Find(code);
    return entry ? &glyphs[entry->value] : nullptr;
}

int32_t Fonts_Z::GetTextWidth(const char* text, float spacing, float advance) const
{
    if (!text || text[0] == '\0')
        return 0;
    if (advance > 0.0f)
        return Truncated(advance * static_cast<float>(std::strlen(text)));
    int32_t width = 0;
    for (const char* p = text; *p != '\0';) {
        const TextToken token = ReadTextToken(p);
        p += token.bytes;
        if (token.kind != TextToken::Kind::Character)
            continue;
        // Each sum drops its fraction: two glyphs 10.5 wide with spacing 1 give 11, then 22, and
        // 21 once the last spacing comes off.
        if (const FontGlyph* glyph = FindGlyph(token.code))
            width = Truncated(static_cast<float>(width) + (glyph->Width() + spacing));
    }
    return Truncated(static_cast<float>(width) - spacing);
}

void Fonts_Z::GetTextBox(const char* text, int32_t& top, int32_t& bottom, int32_t& topTexels) const
{
    top = kBoxTopStart;
    topTexels = kBoxTopStart;
    bottom = kBoxBottomStart;
    if (!text || text[0] == '\0')
        return;
    for (const char* p = text; *p != '\0';) {
        const TextToken token = ReadTextToken(p);
        p += token.bytes;
        if (token.kind != TextToken::Kind::Character || token.code == ' ')
            continue;
        const FontGlyph* glyph = FindGlyph(token.code);
        if (!glyph)
            continue;
        const int32_t glyphTop = Truncated(glyph->yOffset);
        topTexels = glyphTop < topTexels ? glyphTop : topTexels;
        top = glyphTop < top ? glyphTop : top;
        // texBottom loses its fraction before the subtraction: 40.75 with texTop 10.5 and yOffset
        // 2 gives 31, not 32.
        const int32_t glyphBottom =
            Truncated(static_cast<float>(Truncated(glyph->texBottom)) - glyph->texTop + glyph->yOffset);
        bottom = glyphBottom > bottom ? glyphBottom : bottom;
    }
    // A text of spaces alone also gets here, so its start values come back scaled, unlike those of
    // an empty text.
    const float factor = TextVerticalFactor(gData.renderer);
    top = Truncated(static_cast<float>(top) * factor);
    bottom = Truncated(static_cast<float>(bottom) * factor);
}

float Fonts_Z::GetGlyphWidth(const char* text) const
{
    if (!text || text[0] == '\0')
        return -1.0f;
    int32_t length = 1;
    const FontGlyph* glyph = FindGlyph(Utf8_Decode(text, length));
    return glyph ? glyph->Width() : -1.0f;
}
