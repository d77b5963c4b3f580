#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/text/Fonts_Z.h"

#include <cstddef>
#include <cstdint>

// A font payload from a big file: load it, then measure and draw texts over whatever glyphs it
// holds (no renderer: drawing only walks the text).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        return true;
    }();
    (void)quiet;
    Fonts_Z font;
    ByteReader reader(data, size);
    if (!font.Load(reader))
        return 0;
    for (const char* text : {"AB^123 \xC2\xA7" "050x\x80\xC2\xB2", "\x01\x02 a|b~c", "\xE2\x82"}) {
        font.GetTextWidth(text, 1.5f, 0.0f);
        int32_t top = 0;
        int32_t bottom = 0;
        int32_t topTexels = 0;
        font.GetTextBox(text, top, bottom, topTexels);
        font.GetGlyphWidth(text);
        TextStyle style;
        TextStyle_Init(style);
        style.text = text;
        font.DrawStyledText(style);
        font.DrawRotatedText(style);
    }
    return 0;
}
