/*
 * Times DrawText2D on a scene built wholly in memory. BenchFontPayload writes a font as bytes, and
 * the benchmark loads it into a Fonts_Z made by a local class manager, next to the material and
 * bitmap that serve as its page. That class manager and a local renderer stand in gData while the
 * loop runs, and the earlier pointers return at the end. The loop covers the frame start and the
 * draw, not the loading.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/text/Fonts_Z.h"
#include "game/gui/Graphics2D_G.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

template <class T>
BaseObject_Z* MakeObject()
{
    return new T();
}

// A font of the printable characters, 10 by 14 texels each, on one 256 by 128 page.
std::vector<uint8_t> BenchFontPayload(NameKey_Z page)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(95);
    for (uint32_t code = 32; code < 127; ++code) {
        const auto cell = static_cast<float>(code - 32);
        // Cells are 16 texels apart, 16 to a row. 'A' is code 65, so cell 33: left = 16 * 1 = 16,
        // top = 16 * 2 = 32. The last cell, 94, starts at top 80, so the glyphs end at 94 and fit
        // the page's 128.
        const float left = 16.0f * std::fmod(cell, 16.0f);
        const float top = 16.0f * std::floor(cell / 16.0f);
        out.WriteU32(code);
        out.WriteI32(0);
        for (float value : {1.0f, left, top, left + 10.0f, top + 14.0f})
            out.WriteF32(value);
    }
    out.WriteU32(1);
    // The font refers to its page by name key, so a material of that name is made before the font
    // is linked.
    out.WriteU32(page);
    return bytes;
}

// A 64-character text with an outline drawn on the null renderer, whose log keeps one frame.
void BM_DrawText2D(benchmark::State& state)
{
    ClassManager_Z classes;
    classes.Init();
    ClassManager_Z* previousClasses = gData.classManager;
    gData.classManager = &classes;
    // Registered without a factory, as the parent that the next three classes name.
    classes.RegisterClass(nullptr, "ResourceObject_Z", nullptr);
    classes.RegisterClass("ResourceObject_Z", "Fonts_Z", &MakeObject<Fonts_Z>);
    classes.RegisterClass("ResourceObject_Z", "Material_Z", &MakeObject<Material_Z>);
    classes.RegisterClass("ResourceObject_Z", "Bitmap_Z", &MakeObject<Bitmap_Z>);
    auto* bitmap = dynamic_cast<Bitmap_Z*>(classes.NewNamedObject(NameKeyOf("Bitmap_Z"), NameKeyOf("Page.TGA")).Get());
    bitmap->width = 256;
    bitmap->height = 128;
    auto* page = dynamic_cast<Material_Z*>(classes.NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf("Page")).Get());
    page->layers[0] = bitmap->GetHandle();
    auto* font = dynamic_cast<Fonts_Z*>(classes.NewNamedObject(NameKeyOf("Fonts_Z"), NameKeyOf("Bench.TFONT")).Get());
    const std::vector<uint8_t> bytes = BenchFontPayload(NameKeyOf("Page"));
    ByteReader reader(bytes.data(), bytes.size());
    font->Load(reader);
    font->LinkHandles();

    NullRenderer_Z renderer;
    renderer.Init(1280, 720);
    renderer.GetLog().SetKeptFrames(1);
    Renderer_Z* previousRenderer = gData.renderer;
    gData.renderer = &renderer;
    DrawList2D context;
    context.renderer = &renderer;
    context.font = font;
    const char* text = "The quick brown fox jumps over the lazy dog; 0123456789 ABCDEFGH";
    TextDraw2D draw;
    draw.effectMode = TextEffect2D::kOutline;
    for (auto _ : state) {
        // Starting a frame in each pass keeps the quads counted after the loop to one drawing of
        // the text.
        renderer.BeginRender();
        DrawText2D(context, text, 40.0f, 300.0f, 1.5f, Float4{1.0f, 1.0f, 1.0f, 1.0f}, draw);
    }
    // 64 is the length of the text, written by hand here; change the two together.
    state.SetItemsProcessed(state.iterations() * 64);
    // Four outline copies and the glyph for each of the 64 characters.
    state.counters["quads"] = static_cast<double>(renderer.GetLog().LastFrame()->shapes.size());
    // Both slots point at locals of this function, so they are put back before those locals are
    // destroyed.
    gData.renderer = previousRenderer;
    gData.classManager = previousClasses;
}
BENCHMARK(BM_DrawText2D);

} // namespace
