/*
 * Draws small rectangles on a device from the GlTestDevice fixture and checks that render and
 * sampler states give the expected pixels. Most tests clear the screen, set states, draw and read
 * back, with some pixels chosen because the draw should leave them alone. Where an effect cannot
 * be seen directly, as with stencil values, a later draw turns it into colour. States set in one
 * step stay set for the next, so the order of the calls matters within a test.
 */
#include "tests/platform/host/gfx/GlTestDevice.h"

#include <algorithm>
#include <cmath>

using namespace host;

namespace {

using GlStates = GlTestDevice;
using S = GfxRenderState;

/// What a blend of one channel gives, in 0..255.
int BlendChannel(GfxBlendOp op, GfxBlend srcFactor, GfxBlend destFactor, int src, int dest, int srcAlpha,
                 int destAlpha)
{
    const auto factor = [&](GfxBlend f, int channelOfOther) {
        switch (f) {
        case GfxBlend::Zero: return 0.0;
        case GfxBlend::One: return 1.0;
        case GfxBlend::SrcAlpha: return srcAlpha / 255.0;
        case GfxBlend::InvSrcAlpha: return 1.0 - srcAlpha / 255.0;
        case GfxBlend::DestAlpha: return destAlpha / 255.0;
        case GfxBlend::InvDestAlpha: return 1.0 - destAlpha / 255.0;
        case GfxBlend::SrcColor: return channelOfOther / 255.0;
        // Factors not listed count as zero, so a new blend case may need its factor added above.
        default: return 0.0;
        }
    };
    const double s = src * factor(srcFactor, src);
    const double d = dest * factor(destFactor, src);
    // Subtract takes the target part from the source part; RevSubtract does the reverse.
    double r = s + d;
    if (op == GfxBlendOp::Subtract)
        r = s - d;
    else if (op == GfxBlendOp::RevSubtract)
        r = d - s;
    return static_cast<int>(std::lround(std::clamp(r, 0.0, 255.0)));
}

TEST_F(GlStates, BlendsWithEachOperationAndFactor)
{
    struct Case {
        GfxBlendOp op;
        GfxBlend src;
        GfxBlend dest;
    };
    const Case cases[] = {
        {GfxBlendOp::Add, GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha},
        {GfxBlendOp::RevSubtract, GfxBlend::SrcAlpha, GfxBlend::One},
        {GfxBlendOp::Add, GfxBlend::DestAlpha, GfxBlend::One},
        {GfxBlendOp::Subtract, GfxBlend::One, GfxBlend::InvDestAlpha},
        {GfxBlendOp::Add, GfxBlend::One, GfxBlend::Zero},
    };
    const uint32_t dest = 0x604080C0;
    const uint32_t src = 0x80FF2080;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op) * 100 + static_cast<int>(c.src) * 10 + static_cast<int>(c.dest));
        ClearScreen(dest);
        SetState(S::AlphaBlendEnable, 1);
        SetState(S::BlendOp, GfxValue(c.op));
        SetState(S::SrcBlend, GfxValue(c.src));
        SetState(S::DestBlend, GfxValue(c.dest));
        // Only the left half is drawn, so column 1 shows the blend and column 6 must keep the
        // clear colour.
        ASSERT_EQ(DrawRect(0, 0, 4, 8, 0.5f, src), GfxResult::Ok);
        uint32_t expected = 0;
        // Goes through blue, green, red and alpha in turn. Alpha is blended with the same
        // operation and factors as the colours.
        for (int shift = 0; shift < 32; shift += 8) {
            const int v = BlendChannel(c.op, c.src, c.dest, static_cast<int>(src >> shift & 0xFF),
                                       static_cast<int>(dest >> shift & 0xFF), static_cast<int>(src >> 24),
                                       static_cast<int>(dest >> 24));
            expected |= static_cast<uint32_t>(v) << shift;
        }
        const std::vector<uint32_t> screen = ReadScreen();
        // One step of tolerance per channel allows for the device rounding differently from the
        // reference.
        EXPECT_TRUE(ColoursNear(screen[3 * kSize + 1], expected, 1));
        EXPECT_EQ(screen[3 * kSize + 6], dest);
    }
}

TEST_F(GlStates, AlphaTestComparesEightBitAlphaWithTheReference)
{
    struct Case {
        GfxCmp func;
        uint32_t ref;
        uint32_t alpha;
        bool drawn;
    };
    // The pairs sit right at the reference: with Greater and 128, alpha 128 is rejected and 129
    // passes, which would catch an error of one step in the comparison.
    const Case cases[] = {
        {GfxCmp::Greater, 128, 128, false}, {GfxCmp::Greater, 128, 129, true}, {GfxCmp::GreaterEqual, 128, 128, true},
        {GfxCmp::Less, 64, 63, true},       {GfxCmp::Less, 64, 64, false},     {GfxCmp::Equal, 200, 200, true},
        {GfxCmp::Never, 0, 255, false},     {GfxCmp::Always, 255, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.func) * 1000 + static_cast<int>(c.ref));
        ClearScreen(0xFF000000);
        SetState(S::AlphaTestEnable, 1);
        SetState(S::AlphaFunc, GfxValue(c.func));
        SetState(S::AlphaRef, c.ref);
        const uint32_t colour = c.alpha << 24 | 0x00FFFFFF;
        ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, colour), GfxResult::Ok);
        // A rejected pixel keeps the opaque black of the clear. A drawn one is stored unblended,
        // with its own alpha.
        EXPECT_EQ(Pixel(4, 4), c.drawn ? colour : 0xFF000000);
    }
    SetState(S::AlphaTestEnable, 0);
    ClearScreen(0xFF000000);
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0x00FFFFFF), GfxResult::Ok);
    EXPECT_EQ(Pixel(4, 4), 0x00FFFFFFu);
}

TEST_F(GlStates, CullsByScreenWinding)
{
    struct Case {
        GfxCull cull;
        bool clockwise;
        bool drawn;
    };
    // The cull mode names the winding that is dropped: Ccw removes counter-clockwise triangles and
    // keeps clockwise ones, Cw does the opposite, and None keeps both.
    const Case cases[] = {{GfxCull::Ccw, true, true},  {GfxCull::Ccw, false, false}, {GfxCull::Cw, true, false},
                          {GfxCull::Cw, false, true},  {GfxCull::None, true, true},  {GfxCull::None, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cull) * 10 + c.clockwise);
        ClearScreen(0xFF000000);
        SetState(S::CullMode, GfxValue(c.cull));
        ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0xFFFFFFFF, c.clockwise), GfxResult::Ok);
        EXPECT_EQ(Pixel(2, 5), c.drawn ? 0xFFFFFFFFu : 0xFF000000u);
    }
}

TEST_F(GlStates, TwoSidedStencilUsesTheCounterClockwiseOperationsForBackFaces)
{
    // Stencil starts at 5, so one increment gives 6 and one decrement gives 4, and neither can be
    // mistaken for an untouched pixel.
    ClearScreen(0xFF000000, 1.0f, 5);
    // Without this, culling could drop one of the two windings before it reaches the stencil.
    SetState(S::CullMode, GfxValue(GfxCull::None));
    SetState(S::StencilEnable, 1);
    SetState(S::TwoSidedStencilMode, 1);
    SetState(S::StencilFunc, GfxValue(GfxCmp::Always));
    SetState(S::StencilPass, GfxValue(GfxStencilOp::Incr));
    SetState(S::CcwStencilFunc, GfxValue(GfxCmp::Always));
    SetState(S::CcwStencilPass, GfxValue(GfxStencilOp::Decr));
    // The two marking draws change only stencil and depth; colour stays black until the values are
    // checked.
    SetState(S::ColorWriteEnable, 0);
    ASSERT_EQ(DrawRect(0, 0, 4, 8, 0.5f, 0xFFFFFFFF, true), GfxResult::Ok);
    ASSERT_EQ(DrawRect(4, 0, 8, 8, 0.5f, 0xFFFFFFFF, false), GfxResult::Ok);
    SetState(S::ColorWriteEnable, 0xF);
    // From here one set of stencil operations serves both windings, and Keep leaves the marks
    // intact while they are being compared.
    SetState(S::TwoSidedStencilMode, 0);
    SetState(S::StencilPass, GfxValue(GfxStencilOp::Keep));
    SetState(S::StencilFunc, GfxValue(GfxCmp::Equal));
    SetState(S::StencilRef, 6);
    // Paints red where the clockwise rectangle raised the stencil to 6; the next draw paints blue
    // where the other one lowered it to 4. Both lie at the depth of the marking draws, so the
    // depth test has to accept equal values.
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0xFFFF0000), GfxResult::Ok);
    SetState(S::StencilRef, 4);
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0xFF0000FF), GfxResult::Ok);
    const std::vector<uint32_t> screen = ReadScreen();
    EXPECT_EQ(screen[2 * kSize + 1], 0xFFFF0000u);
    EXPECT_EQ(screen[2 * kSize + 6], 0xFF0000FFu);
}

TEST_F(GlStates, StencilWriteMaskAndClearIgnoresIt)
{
    // Set before the clear on purpose: the clear must still store 3 although the mask forbids all
    // stencil writes by draws.
    SetState(S::StencilWriteMask, 0);
    ClearScreen(0xFF000000, 1.0f, 3);
    SetState(S::StencilEnable, 1);
    SetState(S::StencilFunc, GfxValue(GfxCmp::Always));
    SetState(S::StencilPass, GfxValue(GfxStencilOp::Replace));
    SetState(S::StencilRef, 9);
    // Tries to replace the stencil with 9, which the mask must block. Its colour equals the clear
    // colour, so only the stencil could reveal it.
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0xFF000000), GfxResult::Ok);
    SetState(S::StencilPass, GfxValue(GfxStencilOp::Keep));
    SetState(S::StencilFunc, GfxValue(GfxCmp::Equal));
    SetState(S::StencilRef, 3);
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0xFF00FF00), GfxResult::Ok);
    // Green appears only if the stencil is still 3, that is, if the clear ignored the mask and the
    // draw obeyed it.
    EXPECT_EQ(Pixel(4, 4), 0xFF00FF00u);
}

TEST_F(GlStates, DepthBiasMovesDepthByTheGivenAmount)
{
    ClearScreen(0xFF000000);
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0xFFFF0000), GfxResult::Ok);
    SetState(S::ZFunc, GfxValue(GfxCmp::Less));
    // At equal depth Less fails, so this green must not appear and the left half stays red.
    ASSERT_EQ(DrawRect(0, 0, 4, 8, 0.5f, 0xFF00FF00), GfxResult::Ok);
    // The state value is 32 bits wide, so the float is passed as its bit pattern. The bias moves
    // 0.5 to 0.499, which passes Less.
    SetState(S::DepthBias, GfxFloatBits(-0.001f));
    ASSERT_EQ(DrawRect(4, 0, 8, 8, 0.5f, 0xFF0000FF), GfxResult::Ok);
    SetState(S::DepthBias, GfxFloatBits(0.001f));
    SetState(S::ZFunc, GfxValue(GfxCmp::Greater));
    // Here 0.5 becomes 0.501, which passes Greater against the stored 0.5. Only the top-left
    // quarter is drawn, so the red below it can still be checked.
    ASSERT_EQ(DrawRect(0, 0, 4, 4, 0.5f, 0xFFFFFFFF), GfxResult::Ok);
    const std::vector<uint32_t> screen = ReadScreen();
    EXPECT_EQ(screen[6 * kSize + 1], 0xFFFF0000u);
    EXPECT_EQ(screen[6 * kSize + 6], 0xFF0000FFu);
    EXPECT_EQ(screen[1 * kSize + 1], 0xFFFFFFFFu);
}

TEST_F(GlStates, DepthRangeIsZeroToOneInClipSpace)
{
    // The value 0.25 tells the two depth conventions apart. If clip depth ran from -1 to 1, a z of
    // 0.2 would be stored as 0.6 and fail the test; here it has to pass as 0.2.
    ClearScreen(0xFF000000, 0.25f);
    ASSERT_EQ(DrawRect(0, 0, 4, 8, 0.2f, 0xFFFF0000), GfxResult::Ok);
    ASSERT_EQ(DrawRect(4, 0, 8, 8, 0.3f, 0xFF00FF00), GfxResult::Ok);
    // A negative z lies in front of the near plane and must be clipped. Otherwise this white would
    // pass as the nearest surface and cover both checked pixels.
    ASSERT_EQ(DrawRect(0, 0, 8, 8, -0.1f, 0xFFFFFFFF), GfxResult::Ok);
    const std::vector<uint32_t> screen = ReadScreen();
    EXPECT_EQ(screen[1], 0xFFFF0000u);
    EXPECT_EQ(screen[6], 0xFF000000u);
}

TEST_F(GlStates, ClipPlanesCutInClipSpace)
{
    // A point is kept where the dot product of the plane and its clip position is not negative, so
    // this plane keeps x >= 0 and the next keeps y >= 0, the upper half.
    const float keepRight[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    const float keepTop[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    ASSERT_EQ(device->SetClipPlane(0, keepRight), GfxResult::Ok);
    ASSERT_EQ(device->SetClipPlane(3, keepTop), GfxResult::Ok);
    struct Case {
        uint32_t mask;
        uint32_t topLeft, topRight, bottomRight;
    };
    const uint32_t w = 0xFFFFFFFF;
    const uint32_t k = 0xFF000000;
    // Bit i of the mask enables plane i: 1 cuts the left half, 8 cuts the lower half through plane
    // 3, and 9 leaves only the top-right quarter. The planes stay set throughout, so mask 0 also
    // shows that a disabled plane cuts nothing.
    const Case cases[] = {{0, w, w, w}, {1, k, w, w}, {8, w, w, k}, {9, k, w, k}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ClearScreen(k);
        SetState(S::ClipPlaneEnable, c.mask);
        ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, w), GfxResult::Ok);
        const std::vector<uint32_t> screen = ReadScreen();
        EXPECT_EQ(screen[1 * kSize + 1], c.topLeft);
        EXPECT_EQ(screen[1 * kSize + 6], c.topRight);
        EXPECT_EQ(screen[6 * kSize + 6], c.bottomRight);
    }
}

TEST_F(GlStates, WireframeDrawsOnlyTheEdges)
{
    ClearScreen(0xFF000000);
    SetState(S::FillMode, GfxValue(GfxFill::Wireframe));
    // The slanted edge runs along x + y = 7, so pixel (2, 2) lies inside and touches no edge,
    // while (3, 1) and (1, 3) lie on the top and left edges.
    const Vertex v[3] = {At(1, 1, 0.5f, 0xFFFFFFFF), At(6, 1, 0.5f, 0xFFFFFFFF), At(1, 6, 0.5f, 0xFFFFFFFF)};
    ASSERT_EQ(device->DrawPrimitiveUp(GfxPrimitive::TriangleList, 1, v, sizeof(Vertex)), GfxResult::Ok);
    const std::vector<uint32_t> screen = ReadScreen();
    EXPECT_EQ(screen[1 * kSize + 3], 0xFFFFFFFFu);
    EXPECT_EQ(screen[3 * kSize + 1], 0xFFFFFFFFu);
    EXPECT_EQ(screen[2 * kSize + 2], 0xFF000000u);
    SetState(S::FillMode, GfxValue(GfxFill::Solid));
    ASSERT_EQ(device->DrawPrimitiveUp(GfxPrimitive::TriangleList, 1, v, sizeof(Vertex)), GfxResult::Ok);
    // The same triangle drawn solid fills (2, 2), so the pixel was empty before because of the
    // fill mode and not because of the geometry.
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFFFFu);
}

TEST_F(GlStates, ColourWriteMaskKeepsMaskedChannels)
{
    ClearScreen(0x11223344);
    // Bit 0x1 is red and 0x8 is alpha. Those two bytes come from the draw, 0xAA and 0xBB, while
    // green 0x33 and blue 0x44 survive from the clear.
    SetState(S::ColorWriteEnable, 0x1 | 0x8);
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0xAABBCCDD), GfxResult::Ok);
    EXPECT_EQ(Pixel(3, 3), 0xAABB3344u);
}

TEST_F(GlStates, SamplerAddressAndFilterModes)
{
    std::unique_ptr<GfxTexture> texture;
    ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, texture), GfxResult::Ok);
    GfxLockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, 0), GfxResult::Ok);
    // One black and one white texel, so each sampled pixel shows directly which texel it came from
    // or how the two were mixed.
    const uint32_t texels[2] = {0xFF000000, 0xFFFFFFFF};
    std::memcpy(locked.bits, texels, sizeof texels);
    ASSERT_EQ(texture->UnlockRect(0), GfxResult::Ok);
    std::unique_ptr<GfxVertexDecl> uvDecl;
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                         {0, 12, GfxDeclType::Float2, GfxDeclUsage::TexCoord, 0}};
    ASSERT_EQ(device->CreateVertexDecl(elements, uvDecl), GfxResult::Ok);
    std::unique_ptr<GfxProgram> vs;
    std::unique_ptr<GfxProgram> ps;
    std::string log;
    ASSERT_EQ(GfxTestScene::MakeProgram(*device, GfxProgramStage::Vertex, "quad.vs", "vs_quad", {}, vs, log),
              GfxResult::Ok)
        << log;
    ASSERT_EQ(GfxTestScene::MakeProgram(*device, GfxProgramStage::Pixel, "quad.ps", "ps_quad", {}, ps, log),
              GfxResult::Ok)
        << log;
    device->SetVertexDecl(uvDecl.get());
    device->SetVertexProgram(vs.get());
    device->SetPixelProgram(ps.get());
    // The pixel program has a single sampler, and this test uses stage 0 for it without asking for
    // its index.
    device->SetTexture(0, texture.get());
    std::vector<float> quad = GfxTestScene::QuadVertices(kSize, kSize);
    // The u coordinate is the fourth of the five floats in each vertex, hence the start at 3 and
    // the step of 5.
    for (size_t i = 3; i < quad.size(); i += 5)
        quad[i] *= 2.0f;    // u runs 0..2 across the screen
    struct Case {
        GfxTextureAddress address;
        GfxTextureFilter filter;
        uint32_t pixels[8];
    };
    const uint32_t b = 0xFF000000;
    const uint32_t w = 0xFFFFFFFF;
    // Pixel x samples texel position (x + 0.5) / 2. Pixel 4 is at 2.25, past the end: wrapping
    // returns to black and clamping stays white. With linear filtering pixel 1 is at 0.75, a
    // quarter of the way between the texel centres 0.5 and 1.5, which gives 0x40; pixel 2 gives
    // 0xBF.
    const Case cases[] = {
        {GfxTextureAddress::Wrap, GfxTextureFilter::Point, {b, b, w, w, b, b, w, w}},
        {GfxTextureAddress::Clamp, GfxTextureFilter::Point, {b, b, w, w, w, w, w, w}},
        {GfxTextureAddress::Clamp, GfxTextureFilter::Linear, {b, 0xFF404040, 0xFFBFBFBF, w, w, w, w, w}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.address) * 10 + static_cast<int>(c.filter));
        ClearScreen(0xFF00FF00);
        // Only the u direction is set, because the texture is one texel high and every v reads the
        // same row.
        ASSERT_EQ(device->SetSamplerState(0, GfxSamplerState::AddressU, GfxValue(c.address)), GfxResult::Ok);
        ASSERT_EQ(device->SetSamplerState(0, GfxSamplerState::MagFilter, GfxValue(c.filter)), GfxResult::Ok);
        ASSERT_EQ(device->SetSamplerState(0, GfxSamplerState::MinFilter, GfxValue(c.filter)), GfxResult::Ok);
        ASSERT_EQ(device->DrawPrimitiveUp(GfxPrimitive::TriangleStrip, 2, quad.data(), 20), GfxResult::Ok);
        const std::vector<uint32_t> screen = ReadScreen();
        for (uint32_t x = 0; x < kSize; ++x)
            EXPECT_TRUE(ColoursNear(screen[3 * kSize + x], c.pixels[x], 1)) << x;
    }
}

} // namespace
