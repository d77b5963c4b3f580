#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Bitmap_Z.h"

#include <cstddef>
#include <cstdint>

// A stored bitmap: its header and palette as the key part, then its pixel block. A bitmap that
// reads is filled, drawn into and measured level by level.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        return true;
    }();
    (void)quiet;
    Bitmap_Z bitmap;
    ByteReader cursor(data, size);
    if (!bitmap.ReadKey(cursor) || !bitmap.Load(cursor))
        return 0;
    bitmap.GetDataSize();
    for (uint32_t level = 0; level <= bitmap.mipCount; ++level)
        bitmap.GetLevel(level);
    const BitmapColor colour{0.25f, 0.5f, 0.75f, 1.0f};
    bitmap.Fill(colour);
    bitmap.SetPixel(1, 1, colour);
    BitmapColor read;
    bitmap.GetPixel(-3, 1 << 20, read);
    bitmap.FillRect(0.0f, 0.0f, 3.0f, 3.0f, colour);
    bitmap.DrawLine(0, 0, 40, 9, colour);
    bitmap.ColorToPixel(colour);
    return 0;
}
