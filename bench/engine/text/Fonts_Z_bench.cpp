/*
 * Measures text width and styled drawing on a font assembled in memory. The scene creates a
 * bitmap, a material that refers to it and a font, writes the font's data into a byte buffer,
 * loads it from there and links it. Both benchmarks then run the same line through that font, and
 * their rates count the bytes of the line.
 */
#include "engine/text/Fonts_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A HUD line of 72 bytes with a colour code, a size code and a two-byte character.
constexpr char kLine[] = "^255LAP 3/5  BEST 01:23.456  \xC2\xA7" "080SPEED 187 KM/H  RANK 2nd  GAP +0.75s  ";

/// One font over the printable ASCII range on one 256 × 256 page, loaded and linked in its own
/// class manager, with a renderer that draws nothing in gData.renderer.
class FontScene {
public:
    FontScene()
    {
        classes.Init();
        // The base class is registered before the three classes that name it as their parent.
        classes.RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Fonts_Z", &Construct<Fonts_Z>);
        classes.RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes.RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        previousClasses = gData.classManager;
        previousRenderer = gData.renderer;
        gData.classManager = &classes;
        gData.renderer = &renderer;

        // The bitmap gets a width and a height but no pixels here; the size matches the 16 by 16
        // cells laid out below.
        const Handle_Z bitmap = classes.NewNamedObject(NameKeyOf("Bitmap_Z"), NameKeyOf("Page.TGA"));
        static_cast<Bitmap_Z*>(classes.Resolve(bitmap))->width = 256;
        static_cast<Bitmap_Z*>(classes.Resolve(bitmap))->height = 256;
        const Handle_Z material = classes.NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf("Page"));
        static_cast<Material_Z*>(classes.Resolve(material))->layers[0] = bitmap;

        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        // This count must equal the number of records the loop writes: codes 32 to 127 make 96.
        out.WriteU32(96);
        for (uint32_t code = 32; code < 128; ++code) {
            const float left = static_cast<float>((code % 16) * 16);
            // The low four bits of the code choose the column and the rest the row. Code 65 lands
            // at left 16, top 64, and its rectangle ends at 28 and 78, inside its 16-unit cell.
            const float top = static_cast<float>((code / 16) * 16);
            out.WriteU32(code);
            out.WriteI32(0);
            for (float value : {2.0f, left, top, left + 12.0f, top + 14.0f})
                out.WriteF32(value);
        }
        // One page follows, named by the same key as the material made above, which holds the
        // bitmap in its first layer.
        out.WriteU32(1);
        out.WriteU32(NameKeyOf("Page"));
        font = static_cast<Fonts_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Fonts_Z"), NameKeyOf("Hud"))));
        ByteReader reader(bytes.data(), bytes.size());
        // Loading comes before linking, and both happen while gData already points at the local
        // class manager in which the page's material was made.
        font->Load(reader);
        font->LinkHandles();
    }
    ~FontScene()
    {
        // The destructor body runs before the members are destroyed, so gData stops pointing at
        // the local renderer and class manager before they go.
        gData.renderer = previousRenderer;
        gData.classManager = previousClasses;
    }
    // Copying is ruled out because gData holds the addresses of this object's own members.
    FontScene(const FontScene&) = delete;
    FontScene& operator=(const FontScene&) = delete;

    ClassManager_Z classes;
    Renderer_Z renderer;
    // Obtained from the class manager by handle; the scene itself does not delete it.
    Fonts_Z* font = nullptr;

private:
    ClassManager_Z* previousClasses = nullptr;
    Renderer_Z* previousRenderer = nullptr;
};

void BM_TextWidth(benchmark::State& state)
{
    FontScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.font->GetTextWidth(kLine, 1.0f, 0.0f));
    // sizeof counts the closing zero byte, which is not text, hence the subtraction.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(kLine) - 1));
}
BENCHMARK(BM_TextWidth);

void BM_DrawStyledText(benchmark::State& state)
{
    FontScene scene;
    TextStyle style;
    // The initialiser runs first, so it cannot overwrite the fields assigned below.
    TextStyle_Init(style);
    style.text = kLine;
    style.colour1 = Float4{1.0f, 1.0f, 1.0f, 1.0f};
    style.colour2 = Float4{0.6f, 0.6f, 0.6f, 1.0f};
    style.outline = static_cast<uint8_t>(state.range(0));
    style.clipTop = 0.0f;
    style.clipBottom = 720.0f;
    for (auto _ : state) {
        // Set again before each draw, so that every pass starts from the same size even if the
        // previous one changed the style.
        style.sizeFactor = 1.0f;
        scene.font->DrawStyledText(style);
        benchmark::DoNotOptimize(style.penX);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(kLine) - 1));
}
BENCHMARK(BM_DrawStyledText)->Arg(0)->Arg(1);

} // namespace
