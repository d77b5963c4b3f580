/*
 * Uploads bitmaps to a headless GL device and compares what a shader samples from them with the
 * colours that went in. SolidBytes encodes a colour in a bitmap format, LoadStored wraps such
 * bytes in a stored record and loads it, and the renderer's CreateBitmapTexture turns the bitmap
 * into a table index. ReadLevel then draws one level, or one cube face, into a float target and
 * hands back its texels. The fixture has to have made the device first, and it skips the tests
 * where no GL context can be had.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Bitmap_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/host/gfx/GfxFormatInfo.h"
#include "platform/host/gfx/GfxShaderPreprocessor.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestData.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// Four floats without padding make 16 bytes, the size and order of one A32B32G32R32F pixel.
// ReadLevel copies pixels straight into this type, so a new or moved field would break the
// read-back.
struct Texel {
    float r, g, b, a;
};

// Shader texts by file name, as the loader in MakeReadProgram looks them up. Both pixel programs
// take the level from gLevel.x through textureLod, so the size of the drawn quad has no say in
// which level is sampled; the cube program also takes its face from gLevel.y.
const std::map<std::string, std::string> kReadBackSources = {
    {"read.vs", "in vec3 aPosition0;\nin vec2 aTexCoord0;\nout vec2 vUv;\n"
                "void vs_read()\n{\n    gl_Position = vec4(aPosition0, 1.0);\n    vUv = aTexCoord0;\n}\n"},
    {"read.ps", "in vec2 vUv;\nuniform sampler2D sLevel;\nuniform vec4 gLevel;\n"
                "void ps_read()\n{\n    oColor0 = textureLod(sLevel, vUv, gLevel.x);\n}\n"},
    // The centre of each face, whatever way the face is turned.
    {"cube.ps", "uniform samplerCube sFace;\nuniform vec4 gLevel;\n"
                "const vec3 kFaces[6] = vec3[6](vec3(1,0,0), vec3(-1,0,0), vec3(0,1,0), vec3(0,-1,0), vec3(0,0,1),"
                " vec3(0,0,-1));\n"
                "void ps_cube()\n{\n    oColor0 = textureLod(sFace, kFaces[int(gLevel.y)], gLevel.x);\n}\n"},
};

// Runs the preprocessor over one of the texts above and compiles the result. A preprocessor
// failure is returned as it is and nothing is compiled; the compile log is dropped, so a caller
// learns only the result code.
host::GfxResult MakeReadProgram(host::GfxDevice& device, host::GfxProgramStage stage, const std::string& file,
                                const std::string& entry, std::unique_ptr<host::GfxProgram>& out)
{
    // Serves files from the map instead of the disk. Returning false for an unknown name lets the
    // preprocessor report a missing file.
    const auto loader = [](const std::string& name, std::string& text) {
        const auto it = kReadBackSources.find(name);
        if (it == kReadBackSources.end())
            return false;
        text = it->second;
        return true;
    };
    host::GfxShaderPreprocessor::Output pre;
    const host::GfxResult r = host::GfxShaderPreprocessor::Run(file, {}, loader, pre);
    std::string log;
    return r != host::GfxResult::Ok ? r : device.CreateProgram(host::GfxProgramCode{stage, entry, pre.text}, out, log);
}

// Draws one level (or one face's centre) of the texture into a float target of the level's size
// and reads it back, texel for texel.
std::vector<Texel> ReadLevel(host::GfxDevice& device, host::GfxTexture& texture, uint32_t level, int face = -1)
{
    // Stays empty on every failure path, so callers check the size before they index into it.
    std::vector<Texel> texels;
    // A negative face means a flat texture, drawn at the level's own size so that each target
    // pixel meets one texel. For a cube one pixel is enough, as the shader samples only the centre
    // of the face.
    const uint32_t width = face < 0 ? host::GfxLevelSize(texture.Width(), level) : 1;
    const uint32_t height = face < 0 ? host::GfxLevelSize(texture.Height(), level) : 1;
    std::unique_ptr<host::GfxProgram> vertexProgram;
    std::unique_ptr<host::GfxProgram> pixelProgram;
    std::unique_ptr<host::GfxTexture> target;
    std::unique_ptr<host::GfxSurface> copy;
    std::unique_ptr<host::GfxVertexDecl> decl;
    // Three position floats fill bytes 0 to 11 and two texture coordinates bytes 12 to 19. The
    // stride of 20 given to DrawPrimitiveUp has to agree with this.
    const host::GfxVertexElement elements[] = {{0, 0, host::GfxDeclType::Float3, host::GfxDeclUsage::Position, 0},
                                               {0, 12, host::GfxDeclType::Float2, host::GfxDeclUsage::TexCoord, 0}};
    if (MakeReadProgram(device, host::GfxProgramStage::Vertex, "read.vs", "vs_read", vertexProgram) != host::GfxResult::Ok ||
        MakeReadProgram(device, host::GfxProgramStage::Pixel, face < 0 ? "read.ps" : "cube.ps",
                        face < 0 ? "ps_read" : "ps_cube", pixelProgram) != host::GfxResult::Ok ||
        device.CreateTexture(width, height, 1, host::kGfxUsageRenderTarget, host::GfxFormat::A32B32G32R32F,
                             host::GfxPool::Default, target) != host::GfxResult::Ok ||
        device.CreateOffscreenPlainSurface(width, height, host::GfxFormat::A32B32G32R32F, host::GfxPool::SystemMem,
                                           copy) != host::GfxResult::Ok ||
        device.CreateVertexDecl(elements, decl) != host::GfxResult::Ok)
        return texels;
    // The quad is moved half a pixel left and up, as Direct3D 9 pixel placement needs for the
    // coordinates to land on texel centres. At width 8 a pixel is 0.25 wide in clip space, so the
    // edges go from -1 and 1 to -1.125 and 0.875.
    const float left = -1.0f - 1.0f / static_cast<float>(width);
    const float right = 1.0f - 1.0f / static_cast<float>(width);
    const float top = 1.0f + 1.0f / static_cast<float>(height);
    const float bottom = -1.0f + 1.0f / static_cast<float>(height);
    const float quad[] = {left, top, 0.5f, 0, 0, right, top, 0.5f, 1, 0, left, bottom, 0.5f, 0, 1, right, bottom, 0.5f, 1, 1};
    // The shaders read the level from x and the face from y. For a flat texture y is -1, which its
    // shader does not look at.
    const float levelConstant[4] = {static_cast<float>(level), static_cast<float>(face), 0.0f, 0.0f};
    const int32_t sampler = pixelProgram->FindSampler(face < 0 ? "sLevel" : "sFace");
    // A name the program does not know comes back negative and falls to stage 0, so the unsigned
    // cast never sees a negative number.
    const auto stage = static_cast<uint32_t>(sampler < 0 ? 0 : sampler);
    const int32_t constant = pixelProgram->FindConstant("gLevel");
    device.BeginScene();
    device.SetRenderTarget(0, target->GetSurfaceLevel(0));
    // With depth test, blending and culling off, the quad writes the sampled values unchanged,
    // whatever state was left on the device before.
    device.SetRenderState(host::GfxRenderState::ZEnable, 0);
    device.SetRenderState(host::GfxRenderState::AlphaBlendEnable, 0);
    device.SetRenderState(host::GfxRenderState::CullMode, host::GfxValue(host::GfxCull::None));
    device.SetVertexDecl(decl.get());
    device.SetVertexProgram(vertexProgram.get());
    device.SetPixelProgram(pixelProgram.get());
    device.SetPixelConstants(constant < 0 ? 0 : static_cast<uint32_t>(constant), levelConstant, 1);
    device.SetTexture(stage, &texture);
    // Point filtering keeps neighbouring texels and levels from being mixed, without which the
    // exact comparisons of the float formats could not hold.
    for (const auto state : {host::GfxSamplerState::MinFilter, host::GfxSamplerState::MagFilter,
                             host::GfxSamplerState::MipFilter})
        device.SetSamplerState(stage, state, host::GfxValue(host::GfxTextureFilter::Point));
    // Zero lets sampling reach the whole chain from the largest level down.
    device.SetSamplerState(stage, host::GfxSamplerState::MaxMipLevel, 0);
    device.DrawPrimitiveUp(host::GfxPrimitive::TriangleStrip, 2, quad, 20);
    device.EndScene();
    // The target is destroyed when this function returns, so the device is put back on its back
    // buffer first, and the sampled texture is unbound because its owner may release it next.
    device.SetTexture(stage, nullptr);
    device.SetRenderTarget(0, device.GetBackBuffer());
    host::GfxLockedRect locked;
    if (device.GetRenderTargetData(*target->GetSurfaceLevel(0), *copy) != host::GfxResult::Ok ||
        copy->LockRect(locked, host::kGfxLockReadOnly) != host::GfxResult::Ok)
        return texels;
    // Texels are stored row by row, so texel (x, y) ends up at y * width + x. Each row starts from
    // the pitch, which may be larger than 16 * width.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            Texel t{};
            std::memcpy(&t, static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(locked.pitch) * y + 16 * x, 16);
            texels.push_back(t);
        }
    copy->UnlockRect();
    return texels;
}

// The stored record of a bitmap, read back through ReadKey and Load as a big file hands it over.
void LoadStored(Bitmap_Z& bitmap, uint8_t format, int32_t width, int32_t height, uint8_t mips, uint16_t kind,
                const std::vector<uint8_t>& pixels, bool storeSize)
{
    // The fields are written in the order ReadKey takes them and the pixels follow at once,
    // because Load goes on from where ReadKey left the cursor.
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(0x5555);
    out.WriteU16(kind);
    out.WriteI32(width);
    out.WriteI32(height);
    // A zero here leaves the bitmap to work out its byte count from format, size and mips. The
    // block and JPEG cases store the real count.
    out.WriteU32(storeSize ? static_cast<uint32_t>(pixels.size()) : 0u);
    out.WriteU32(52);
    out.WriteF32(0.0f);
    // The mip count leaves out the top level: 3 stands for the four levels 8, 4, 2 and 1.
    for (uint8_t b : {format, mips, uint8_t{4}, uint8_t{3}, format, uint8_t{255}})
        out.WriteU8(b);
    out.WriteBytes(pixels.data(), pixels.size());
    ByteReader cursor(bytes.data(), bytes.size());
    // A failed ASSERT ends only this helper, not the test that called it; the test carries on with
    // the bitmap as it is.
    ASSERT_TRUE(bitmap.ReadKey(cursor));
    ASSERT_TRUE(bitmap.Load(cursor));
}

// One solid colour as the bytes of `count` pixels (or blocks) of a format.
std::vector<uint8_t> SolidBytes(uint8_t format, const Texel& c, uint32_t count)
{
    // Truncates instead of rounding: 0.5 gives 127 and 0.25 gives 63. The loss stays below one
    // 255th, which the callers' tolerances allow for.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::trunc(v * 255.0f)); };
    std::vector<uint8_t> one;
    ByteWriter out(one);
    // Packed for every format but written only by the three block formats, where it serves as both
    // end colours.
    const uint16_t rgb565 = Bitmap_Z::Pack16(BitmapFormat::BM_565, byte(c.r), byte(c.g), byte(c.b), 255);
    switch (format) {
    case BitmapFormat::BM_565:
    case BitmapFormat::BM_5551:
    case BitmapFormat::BM_4444:
        out.WriteU16(Bitmap_Z::Pack16(format, byte(c.r), byte(c.g), byte(c.b), byte(c.a)));
        break;
    case BitmapFormat::BM_8888:
        // The bytes go out blue first, the order in which a little-endian 32-bit ARGB value lies
        // in memory.
        for (uint8_t b : {byte(c.b), byte(c.g), byte(c.r), byte(c.a)})
            out.WriteU8(b);
        break;
    case BitmapFormat::BM_888:
        for (uint8_t b : {byte(c.b), byte(c.g), byte(c.r)})
            out.WriteU8(b);
        break;
    case BitmapFormat::BM_I8:
        // Only red is kept for the single channel, which is why the format test expects green and
        // blue to equal red.
        out.WriteU8(byte(c.r));
        break;
    case BitmapFormat::BM_R32F:
        out.WriteF32(c.r);
        break;
    case BitmapFormat::BM_R32G32B32A32F:
        for (float v : {c.r, c.g, c.b, c.a})
            out.WriteF32(v);
        break;
    case BitmapFormat::BM_R16G16B16A16F:
        // Halves of the few values the cases use: 0, 0.25, 0.5 and 1.
        for (float v : {c.r, c.g, c.b, c.a})
            out.WriteU16(v == 1.0f ? 0x3C00 : v == 0.5f ? 0x3800 : v == 0.25f ? 0x3400 : 0);
        break;
    case BitmapFormat::BM_DXT1:
        // Two equal end colours and all-zero indices make each of the 16 pixels take the first
        // colour. Equal ends select the DXT1 mode in which index 3 is transparent black, so the
        // indices have to stay away from it.
        out.WriteU16(rgb565);
        out.WriteU16(rgb565);
        out.WriteU32(0);
        break;
    default:    // DXT3 and DXT5: alpha block (explicit or interpolated), then the colour block
        if (format == BitmapFormat::BM_DXT3) {
            // Sixteen alphas of four bits, all at 15. The colour's own alpha is not used for DXT3
            // or DXT5, so these cases need opaque colours.
            for (int i = 0; i < 8; ++i)
                out.WriteU8(0xFF);
        } else {
            // Both alpha ends are 255 and the six index bytes are zero, so each pixel takes the
            // first end and is opaque.
            out.WriteU8(255);
            out.WriteU8(255);
            for (int i = 0; i < 6; ++i)
                out.WriteU8(0);
        }
        out.WriteU16(rgb565);
        out.WriteU16(rgb565);
        out.WriteU32(0);
        break;
    }
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < count; ++i)
        bytes.insert(bytes.end(), one.begin(), one.end());
    return bytes;
}

// Built from 0, 0.25, 0.5 and 1, which half floats hold exactly, and opaque throughout. No two
// entries are alike, so a level read from the wrong place shows up as a wrong colour.
const Texel kLevelColours[] = {{1.0f, 0.5f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.25f, 1.0f}, {0.25f, 0.0f, 1.0f, 1.0f},
                               {1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 0.25f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.5f, 1.0f}};

} // namespace

// Gives each test a 32 x 32 device on GL. The adapter source is a member because the renderer's
// environment keeps only a pointer to it.
class GlTextureUploads : public NullDeviceRendererTest {
protected:
    std::unique_ptr<GlAdapterSource> adapters = std::make_unique<GlAdapterSource>(nullptr);
    // Bitmaps give their textures back to the renderer in the slot when they go.
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, renderer.get()};

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        std::unique_ptr<host::GfxAdapter> probe;
        // A skip in SetUp also keeps the test body from running, so the tests may use the device
        // without checking for it.
        if (adapters->Open(probe) != host::GfxResult::Ok)
            GTEST_SKIP() << "no headless OpenGL 3.3 context";
        probe.reset();
        D3D_Renderer_Z::Environment env;
        env.adapters = adapters.get();
        env.wait = [](uint32_t) {};
        renderer->SetEnvironment(env);
        ASSERT_TRUE(renderer->CreateDevice(32, 32, 0, true));
    }

    static void ExpectNear(const Texel& got, const Texel& want, float tolerance)
    {
        EXPECT_NEAR(got.r, want.r, tolerance);
        EXPECT_NEAR(got.g, want.g, tolerance);
        EXPECT_NEAR(got.b, want.b, tolerance);
        EXPECT_NEAR(got.a, want.a, tolerance);
    }
};

TEST_F(GlTextureUploads, EveryMappedFormatReadsBackLevelByLevel)
{
    // The blocks flag selects both the block count and the stored data size; the red flag limits
    // the comparison to the one channel the texture has.
    struct Case { uint8_t format; float tolerance; bool blocks; bool red; };
    // Each tolerance is a little over one step of the narrowest channel: 1/30 for the 1/31 of five
    // bits, 1/14 for the 1/15 of four, 1/254 for the 1/255 of eight. Full floats and halves hold
    // these colours exactly and get none.
    const Case cases[] = {
        {BitmapFormat::BM_565, 1.0f / 30.0f, false, false},   {BitmapFormat::BM_5551, 1.0f / 30.0f, false, false},
        {BitmapFormat::BM_4444, 1.0f / 14.0f, false, false},  {BitmapFormat::BM_8888, 1.0f / 254.0f, false, false},
        {BitmapFormat::BM_888, 1.0f / 254.0f, false, false},  {BitmapFormat::BM_I8, 1.0f / 254.0f, false, false},
        {BitmapFormat::BM_R32F, 0.0f, false, true},           {BitmapFormat::BM_R16G16B16A16F, 0.0f, false, false},
        {BitmapFormat::BM_R32G32B32A32F, 0.0f, false, false}, {BitmapFormat::BM_DXT1, 1.0f / 30.0f, true, false},
        {BitmapFormat::BM_DXT3, 1.0f / 30.0f, true, false},   {BitmapFormat::BM_DXT5, 1.0f / 30.0f, true, false},
    };
    host::GfxDevice& device = *renderer->GetDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(BitmapFormat::Name(c.format));
        // 8 x 8 down to 1 x 1, a solid colour per level; block levels below 4 x 4 hold a whole block,
        // as a stored data size of the full chain gives them.
        std::vector<uint8_t> pixels;
        for (uint32_t level = 0; level < 4; ++level) {
            const uint32_t edge = 8u >> level;
            // The four levels take 4, 1, 1 and 1 blocks, as 2 / 4 and 1 / 4 come to zero and are
            // raised to one. Other formats take 64, 16, 4 and 1 pixels.
            const uint32_t count = c.blocks ? std::max(1u, edge / 4) * std::max(1u, edge / 4) : edge * edge;
            const std::vector<uint8_t> bytes = SolidBytes(c.format, kLevelColours[level], count);
            pixels.insert(pixels.end(), bytes.begin(), bytes.end());
        }
        Bitmap_Z bitmap;
        LoadStored(bitmap, c.format, 8, 8, 3, Bitmap_Z::kKindImage, pixels, c.blocks);
        const int32_t index = renderer->CreateBitmapTexture(0, bitmap, host::GfxPool::Managed);
        ASSERT_GE(index, 0);
        for (uint32_t level = 0; level < 4; ++level) {
            SCOPED_TRACE(level);
            const std::vector<Texel> texels = ReadLevel(device, *renderer->GetTexture(index), level);
            // Guards the front and back calls below, since ReadLevel returns nothing when it
            // fails.
            ASSERT_EQ(texels.size(), size_t{(8u >> level) * (8u >> level)});
            Texel want = kLevelColours[level];
            if (c.format == BitmapFormat::BM_I8)
                want.g = want.b = want.r;
            // A one-channel float texture reads its red channel only.
            if (c.red) {
                // The last texel is compared here and the first one below, so an upload that stops
                // partway through a level is noticed. The extra 1e-6 gives the zero-tolerance
                // formats room for float noise.
                EXPECT_NEAR(texels.back().r, want.r, c.tolerance + 1e-6f);
            } else {
                ExpectNear(texels.back(), want, c.tolerance + 1e-6f);
            }
            EXPECT_NEAR(texels.front().r, want.r, c.tolerance + 1e-6f);
        }
        renderer->ReleaseTexture(index);
    }
}

TEST_F(GlTextureUploads, LevelZeroKeepsItsPixelsInPlace)
{
    // A widened BM_888 level whose rows differ: a texel in the wrong row or column shows at once.
    Bitmap_Z bitmap;
    // Five pixels of three bytes make rows of 15 bytes, so a row pitch that is padded or taken
    // from the widened pixel size shifts the picture.
    ASSERT_TRUE(bitmap.Create(BitmapFormat::BM_888, 5, 3, nullptr));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            bitmap.SetPixel(x, y, {static_cast<float>(x) / 4.0f, static_cast<float>(y) / 2.0f, 1.0f, 0.0f});
    const int32_t index = renderer->CreateBitmapTexture(0, bitmap, host::GfxPool::Managed);
    ASSERT_GE(index, 0);
    const std::vector<Texel> texels = ReadLevel(*renderer->GetDevice(), *renderer->GetTexture(index), 0);
    ASSERT_EQ(texels.size(), 15u);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            BitmapColor c;
            // The expected colour is read from the bitmap, so its own rounding to bytes is not
            // counted as an upload error. Alpha was set to 0 but must read as 1, because BM_888
            // stores none.
            bitmap.GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), c);
            ExpectNear(texels[y * 5 + x], {c.red, c.green, c.blue, 1.0f}, 1.0f / 254.0f);
        }
}

TEST_F(GlTextureUploads, ACubeMapUploadsEveryLevelOfEveryFace)
{
    std::vector<uint8_t> pixels;
    // The payload holds a face with all its levels before the next face begins; swapping the loops
    // would describe another layout.
    for (int face = 0; face < 6; ++face)
        for (uint32_t level = 0; level < 3; ++level) {
            const uint32_t edge = 4u >> level;
            // Face 0 uses colours 0, 1 and 2, and face 5 uses 5, 0 and 1. Neighbouring faces and
            // levels therefore differ, and a mixed-up index shows.
            const Texel colour = kLevelColours[(face + level) % 6];
            const std::vector<uint8_t> bytes = SolidBytes(BitmapFormat::BM_8888, colour, edge * edge);
            pixels.insert(pixels.end(), bytes.begin(), bytes.end());
        }
    Bitmap_Z cube;
    LoadStored(cube, BitmapFormat::BM_8888, 4, 4, 2, Bitmap_Z::kKindCube, pixels, false);
    const int32_t index = renderer->CreateBitmapTexture(0, cube, host::GfxPool::Managed);
    ASSERT_GE(index, 0);
    for (int face = 0; face < 6; ++face)
        for (uint32_t level = 0; level < 3; ++level) {
            SCOPED_TRACE(std::to_string(face) + ":" + std::to_string(level));
            const std::vector<Texel> texels = ReadLevel(*renderer->GetDevice(), *renderer->GetTexture(index), level, face);
            ASSERT_EQ(texels.size(), 1u);
            ExpectNear(texels[0], kLevelColours[(face + level) % 6], 1.0f / 254.0f);
        }
}

TEST_F(GlTextureUploads, AnEmbeddedJpegBecomesATextureWithItsMips)
{
    std::ifstream file(TestDataPath("device/solid-16x8.jpg"), std::ios::binary);
    const std::vector<uint8_t> jpeg{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Tells a missing or unreadable test file apart from a decoder failure.
    ASSERT_FALSE(jpeg.empty());
    Bitmap_Z bitmap;
    LoadStored(bitmap, BitmapFormat::BM_JPEG_FILE, 16, 8, 0, Bitmap_Z::kKindImage, jpeg, true);
    const int32_t index = renderer->CreateBitmapTexture(0, bitmap, host::GfxPool::Managed);
    ASSERT_GE(index, 0);
    host::GfxTexture& texture = *renderer->GetTexture(index);
    EXPECT_EQ(texture.Width(), 16u);
    // The record names no mips, yet the texture has the full chain: 16, 8, 4, 2 and 1 along the
    // longer side.
    EXPECT_EQ(texture.Levels(), 5u);
    const Texel want{200.0f / 255.0f, 100.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    // The top level shows the decoded picture and the last one that the chain was filled to its
    // end. The tolerance of 4/255 leaves room for JPEG loss.
    for (uint32_t level : {0u, 4u}) {
        const std::vector<Texel> texels = ReadLevel(*renderer->GetDevice(), texture, level);
        ASSERT_FALSE(texels.empty());
        ExpectNear(texels[0], want, 4.0f / 255.0f);
    }
    // Bytes that are not a JPEG file make no texture.
    Bitmap_Z broken;
    // The repeated byte never forms the FF D8 marker that opens a JPEG file, so decoding has to
    // fail.
    const std::vector<uint8_t> junk(64, 0x5A);
    LoadStored(broken, BitmapFormat::BM_JPEG_FILE, 16, 8, 0, Bitmap_Z::kKindImage, junk, true);
    EXPECT_EQ(renderer->CreateBitmapTexture(0, broken, host::GfxPool::Managed), -1);
    EXPECT_EQ(broken.deviceTexture, Bitmap_Z::kNoDeviceTexture);
}

TEST_F(GlTextureUploads, TheGrabReadsTheClearedBackBuffer)
{
    host::GfxDevice& device = *renderer->GetDevice();
    device.SetRenderTarget(0, device.GetBackBuffer());
    // The clear value is alpha, red, green, blue from the top byte down. In memory the lowest byte
    // comes first, hence 99, 66, 33 in the checks below.
    device.Clear({}, host::kGfxClearTarget, 0xFF336699u, 1.0f, 0);
    uint8_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t depth = 0;
    ASSERT_TRUE(renderer->GrabBackBuffer(&pixels, width, height, depth, true));
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(width, 32u);
    EXPECT_EQ(pixels[0], 0x99);
    EXPECT_EQ(pixels[1], 0x66);
    EXPECT_EQ(pixels[2], 0x33);
    // The grab hands over a buffer that the caller has to free.
    std::free(pixels);
}
