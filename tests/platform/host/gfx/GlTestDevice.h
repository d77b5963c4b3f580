/*
 * Prepares a drawable device for tests and converts between pixel coordinates and what the device
 * consumes and returns. SetUp works in dependency order, from adapter and device to declaration,
 * programs and read-back surface, and binds the set last, so a test body can draw at once. Drawing
 * sends vertices straight from memory without a vertex buffer; reading goes from the back buffer
 * through readBack into a vector of words. A test that binds other programs can call
 * UseColourPrograms to return to the starting set.
 */
#pragma once

#include "platform/host/gfx/GlAdapter.h"
#include "tests/platform/host/gfx/GfxTestScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

/// A headless GL device with an 8x8 back buffer and a program pair that draws vertex colours;
/// helpers draw rectangles and triangles given in pixels and read the back buffer.
class GlTestDevice : public ::testing::Test {
protected:
    static constexpr uint32_t kSize = 8;

    // The layout must match the declaration made in SetUp: four floats fill bytes 0 to 15, colour
    // starts at 16, and the stride is 20.
    struct Vertex {
        float x, y, z, w;
        uint32_t colour;    ///< 0xAARRGGBB
    };

    // Destruction runs from the last member to the first, so the resources go before the device
    // and the device before the adapter.
    std::unique_ptr<host::GlAdapter> adapter;
    std::unique_ptr<host::GfxDevice> device;
    std::unique_ptr<host::GfxVertexDecl> decl;
    std::unique_ptr<host::GfxProgram> vertexProgram;
    std::unique_ptr<host::GfxProgram> pixelProgram;
    std::unique_ptr<host::GfxSurface> readBack;

    void SetUp() override
    {
        using namespace host;
        std::string error;
        if (GlAdapter::Open(nullptr, adapter, error) != GfxResult::Ok)
            GTEST_SKIP() << "no headless OpenGL 3.3 context: " << error;
        GfxPresentParams params;
        params.width = kSize;
        params.height = kSize;
        ASSERT_EQ(adapter->CreateDevice(params, device), GfxResult::Ok);
        const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float4, GfxDeclUsage::Position, 0},
                                             {0, 16, GfxDeclType::Color, GfxDeclUsage::Color, 0}};
        ASSERT_EQ(device->CreateVertexDecl(elements, decl), GfxResult::Ok);
        std::string log;
        // vColor joins the two programs: its name and type must agree in both sources, or a draw
        // with the pair fails to link.
        ASSERT_EQ(device->CreateProgram({GfxProgramStage::Vertex, "vs_colour",
                                         "in vec4 aPosition0;\nin vec4 aColor0;\nout vec4 vColor;\n"
                                         "void vs_colour() { gl_Position = aPosition0; vColor = aColor0; }\n"},
                                        vertexProgram, log),
                  GfxResult::Ok)
            << log;
        ASSERT_EQ(device->CreateProgram({GfxProgramStage::Pixel, "ps_colour",
                                         "in vec4 vColor;\nvoid ps_colour() { oColor0 = vColor; }\n"},
                                        pixelProgram, log),
                  GfxResult::Ok)
            << log;
        // Uses the back buffer's size, as ReadScreen copies the whole of it into this surface.
        ASSERT_EQ(device->CreateOffscreenPlainSurface(kSize, kSize, GfxFormat::A8R8G8B8, GfxPool::SystemMem, readBack),
                  GfxResult::Ok);
        UseColourPrograms();
    }

    void UseColourPrograms()
    {
        ASSERT_EQ(device->SetVertexDecl(decl.get()), host::GfxResult::Ok);
        ASSERT_EQ(device->SetVertexProgram(vertexProgram.get()), host::GfxResult::Ok);
        ASSERT_EQ(device->SetPixelProgram(pixelProgram.get()), host::GfxResult::Ok);
    }

    // Like the other helpers that use ASSERT, this returns void as those macros require; a failure
    // leaves the helper, not the calling test.
    void ClearScreen(host::GfxColor colour, float z = 1.0f, uint32_t stencil = 0)
    {
        ASSERT_EQ(device->Clear({}, host::kGfxClearTarget | host::kGfxClearZBuffer | host::kGfxClearStencil, colour, z,
                                stencil),
                  host::GfxResult::Ok);
    }

    /// A vertex at pixel-centre coordinates (x right, y down).
    static Vertex At(float x, float y, float z, uint32_t colour)
    {
        // Clip space spans 2 units over 8 pixels, with y pointing up. Pixel centre (4, 6) becomes
        // (2 * 4 / 8 - 1, 1 - 2 * 6 / 8) = (0, -0.5), and pixel 0 has its centre at exactly -1.
        const float size = static_cast<float>(kSize);
        return {2.0f * x / size - 1.0f, 1.0f - 2.0f * y / size, z, 1.0f, colour};
    }

    /// Fills pixels [x0, x1) x [y0, y1) as two triangles, clockwise on screen unless told otherwise.
    host::GfxResult DrawRect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, float z, uint32_t colour,
                             bool clockwise = true)
    {
        // Centres are whole numbers, so edges lie half a pixel before them: x0 = 0 and x1 = 4 give
        // -0.5 and 3.5, enclosing centres 0 to 3.
        const float l = static_cast<float>(x0) - 0.5f;
        const float r = static_cast<float>(x1) - 0.5f;
        const float t = static_cast<float>(y0) - 0.5f;
        const float b = static_cast<float>(y1) - 0.5f;
        Vertex v[6] = {At(l, t, z, colour), At(r, t, z, colour), At(l, b, z, colour),
                       At(l, b, z, colour), At(r, t, z, colour), At(r, b, z, colour)};
        // Swapping two corners of a triangle reverses its winding without changing the area
        // covered.
        if (!clockwise) {
            std::swap(v[1], v[2]);
            std::swap(v[4], v[5]);
        }
        return device->DrawPrimitiveUp(host::GfxPrimitive::TriangleList, 2, v, sizeof(Vertex));
    }

    /// The back buffer, row by row, as 0xAARRGGBB words.
    std::vector<uint32_t> ReadScreen()
    {
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(device->GetRenderTargetData(*device->GetBackBuffer(), *readBack), host::GfxResult::Ok);
        std::vector<uint32_t> pixels(kSize * kSize);
        for (uint32_t y = 0; y < kSize; ++y) {
            for (uint32_t x = 0; x < kSize; ++x)
                pixels[y * kSize + x] = GfxTestScene::PixelAt(*readBack, x, y);
        }
        return pixels;
    }

    // Reads back the whole screen for one pixel; for several probes of one picture, keep the
    // result of ReadScreen.
    uint32_t Pixel(uint32_t x, uint32_t y) { return ReadScreen()[y * kSize + x]; }

    void SetState(host::GfxRenderState state, uint32_t value)
    {
        ASSERT_EQ(device->SetRenderState(state, value), host::GfxResult::Ok) << host::GfxValue(state);
    }
};

/// Each channel of two 0xAARRGGBB colours within `tolerance`.
inline ::testing::AssertionResult ColoursNear(uint32_t actual, uint32_t expected, int tolerance)
{
    // Compares byte by byte, so a difference in one channel cannot carry into the next. With
    // tolerance 1, 0x7F matches 0x80; signed values keep the subtraction valid in both directions.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>(actual >> shift & 0xFF);
        const int e = static_cast<int>(expected >> shift & 0xFF);
        if (a - e > tolerance || e - a > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}
