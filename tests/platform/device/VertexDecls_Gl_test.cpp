/*
 * Checks on the GL backend that each vertex element list turns into a device declaration and that
 * program inputs find their data by semantic. The second test sends a coloured triangle through
 * two declarations that give the same four bytes different semantics. It then reads the centre
 * pixel back, so a wrongly matched input shows up as a wrong colour.
 */
#include "platform/device/VertexFormats.h"
#include "tests/platform/device/BackBufferPixels.h"
#include "tests/platform/device/ShaderProgramTest.h"

#include <cstring>

namespace {

// A colour read from a POSITION input of index 1 shows that inputs are matched by semantic
// name: usage and usage index.
const char* const kColourVertex = "in vec3 aPosition0;\nin vec4 aColor0;\nout vec4 vColour;\n"
                                  "void vh_colour()\n{\n    gl_Position = vec4(aPosition0, 1.0);\n"
                                  "    vColour = aColor0;\n}\n";
// Same program as above, except that the colour arrives through the second position input. Both
// declarations can therefore be fed the same vertices.
const char* const kPackedVertex = "in vec3 aPosition0;\nin vec4 aPosition1;\nout vec4 vColour;\n"
                                  "void vh_packed()\n{\n    gl_Position = vec4(aPosition0, 1.0);\n"
                                  "    vColour = aPosition1;\n}\n";
const char* const kColourPixel = "in vec4 vColour;\nvoid ph_colour()\n{\n    oColor0 = vColour;\n}\n";

/// Position and a B, G, R, A colour where both layouts place them, then Vertex2D_Z's texture coordinate.
struct ColouredVertex {
    float x, y, z;
    // In memory order b, g, r, a, these bytes form the 32-bit value 0xAARRGGBB on a little-endian
    // machine, the form in which the pixel is compared below.
    uint8_t b, g, r, a;
    float u, v;
};

} // namespace

using VertexDeclarationsOnGl = ShaderProgramTest<GlShaderBackend>;

TEST_F(VertexDeclarationsOnGl, EveryListBecomesADeviceDeclaration)
{
    for (const NamedVertexFormat& f : AllVertexFormats()) {
        VertexDeclRegistry::Entry* entry = renderer->DeclareVertexDecl(f.elements(), f.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->declaration, nullptr) << f.name;
    }
    // A list that was declared earlier is found again and not added, so the count equals the
    // number of lists.
    EXPECT_EQ(renderer->GetVertexDecls().Count(), 32u);
}

TEST_F(VertexDeclarationsOnGl, ProgramInputsAreFoundBySemanticName)
{
    WriteShader("colour.vhl", kColourVertex);
    WriteShader("packed.vhl", kPackedVertex);
    WriteShader("colour.phl", kColourPixel);
    struct Case {
        const char* decl;
        std::span<const VertexElement9> list;
        const char* source;
        const char* entry;
    };
    const Case cases[] = {
        {"Vertex2D_Z::GetDecl()", Vertex2D_Z::GetDecl(), "colour.vhl", "vh_colour"},
        {"GroundElementVertex_Z::GetShadowDecl()", GroundElementVertex_Z::GetShadowDecl(), "packed.vhl", "vh_packed"},
    };
    host::GfxDevice& device = *renderer->GetDevice();
    // Depth, culling, blending, alpha and stencil tests are switched off and all four channels are
    // written, so the vertex colour reaches the back buffer unchanged.
    device.SetRenderState(host::GfxRenderState::ZEnable, 0);
    device.SetRenderState(host::GfxRenderState::CullMode, host::GfxValue(host::GfxCull::None));
    device.SetRenderState(host::GfxRenderState::AlphaBlendEnable, 0);
    device.SetRenderState(host::GfxRenderState::AlphaTestEnable, 0);
    device.SetRenderState(host::GfxRenderState::StencilEnable, 0);
    device.SetRenderState(host::GfxRenderState::ColorWriteEnable, 0xF);
    PShaderDecl_Z* pixel = renderer->GetLoadedPixelShader(renderer->DeclarePixelShader("colour.phl", "ph_colour"));
    ASSERT_NE(pixel, nullptr);
    // Red grows by 0x40 per case, to 0x60 and then 0xA0. A picture left over from the first case
    // would thus fail the second.
    uint8_t red = 0x20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decl);
        VShaderDecl_Z* vertex = renderer->GetLoadedVertexShader(renderer->DeclareVertexShader(c.source, c.entry));
        ASSERT_NE(vertex, nullptr);
        VertexDeclRegistry::Entry* decl = renderer->DeclareVertexDecl(c.list, c.decl);
        ASSERT_NE(decl->declaration, nullptr);
        // The draw steps by the full 24 bytes of the struct. A declaration may use fewer, but a
        // larger one would read beyond the vertex.
        ASSERT_LE(VertexDeclStreamBytes(c.list, 0), sizeof(ColouredVertex));
        red = static_cast<uint8_t>(red + 0x40);
        // With corners at -1 and 3, this one triangle covers the whole clip square from -1 to 1,
        // and the centre pixel is well inside it.
        const ColouredVertex triangle[3] = {{-1, -1, 0.5f, 0x10, 0x80, red, 0xFF, 0, 0},
                                            {3, -1, 0.5f, 0x10, 0x80, red, 0xFF, 0, 0},
                                            {-1, 3, 0.5f, 0x10, 0x80, red, 0xFF, 0, 0}};
        ASSERT_EQ(device.Clear({}, host::kGfxClearTarget, 0xFF000000u, 1.0f, 0), host::GfxResult::Ok);
        ASSERT_EQ(device.BeginScene(), host::GfxResult::Ok);
        ASSERT_EQ(device.SetVertexDecl(decl->declaration.get()), host::GfxResult::Ok);
        ASSERT_EQ(device.SetVertexProgram(vertex->deviceShader.get()), host::GfxResult::Ok);
        ASSERT_EQ(device.SetPixelProgram(pixel->deviceShader.get()), host::GfxResult::Ok);
        ASSERT_EQ(device.DrawPrimitiveUp(host::GfxPrimitive::TriangleList, 1, triangle, sizeof(ColouredVertex)),
                  host::GfxResult::Ok);
        ASSERT_EQ(device.EndScene(), host::GfxResult::Ok);
        // The read follows EndScene, when the draw is complete.
        const std::vector<uint32_t> pixels = ReadBackBuffer(device, 64, 48);
        ASSERT_EQ(pixels.size(), 64u * 48u);
        // Row 24, column 32 is the centre of the 64 by 48 image.
        const uint32_t pixelValue = pixels[24 * 64 + 32];
        // For the first case this is 0xFF008010 | 0x60 << 16 = 0xFF608010. The clear colour is
        // opaque black, so a draw that produced nothing fails too.
        EXPECT_EQ(pixelValue, 0xFF008010u | uint32_t{red} << 16) << std::hex << pixelValue;
    }
}
