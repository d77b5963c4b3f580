// The environment cube on a headless GL device: the world draws each of its six faces through a
// target switch to the one cube target, and the reflecting programs read the faces back.

#include "engine/render/RenderPackets.h"
#include "engine/render/VertexFormat.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/WinFile_Z.h"
#include "tests/platform/device/FixedCameraLink.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/platform/device/ScreenProgramFolder.h"
#include "tests/support/SharedShaderCache.h"
#include "tests/support/TestClassManager.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The read-back surface, the clear rectangles and the middle texel are all worked out from this
// edge, so it has to equal the edge the renderer gives its cube target.
constexpr int32_t kCubeEdge = 128;
constexpr uint32_t kClearTarget = 2;
constexpr int32_t kFaces = 6;

// Puts a file object, a class registry and a scene link in place around the renderer. A test calls
// MakeGl itself, because only the test body can decide to skip when there is no GL context.
class GlEnvironmentCube : public NullDeviceRendererTest {
protected:
    TestClassManager classes;
    TempFolder temp;
    WinFile_Z files{[](int) {}};
    // Holds whatever was installed before SetUp. TearDown puts it back so that no pointer to the
    // files member outlives the fixture.
    PlatformFile* previousFiles = nullptr;
    GlAdapterSource adapters{nullptr};
    FixedCameraLink link;

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        previousFiles = SetPlatformFile(&files);
        // The parent is registered first because Bitmap_Z names it, and it has no construct
        // function of its own.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass(nullptr, "Material_Z", &Construct<Material_Z>);
    }

    void TearDown() override
    {
        // The base teardown runs while the registered classes and the file object still stand; the
        // objects are deleted next and the file object is swapped out last.
        NullDeviceRendererTest::TearDown();
        classes.DeleteAll();
        SetPlatformFile(previousFiles);
    }

    bool MakeGl()
    {
        // The probe only answers whether an adapter can be opened. It is dropped before the
        // renderer is given the same source.
        std::unique_ptr<host::GfxAdapter> probe;
        if (adapters.Open(probe) != host::GfxResult::Ok)
            return false;
        probe.reset();
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        // Waits are noted in a list instead of slept through, so the test never stalls on them.
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        env.shaderFolder = MakeScreenProgramFolder(temp);
        env.shaderCacheFolder = SharedShaderCacheFolder();
        renderer->SetEnvironment(env);
        if (!renderer->CreateDevice(64, 64, 0, true))
            return false;
        renderer->SetSceneObjectLink(&link);
        return true;
    }

    /// The red and green of the middle texel of a face of the cube, read back as half floats.
    std::pair<float, float> FaceColour(const Bitmap_Z& cube, int32_t face)
    {
        host::GfxDevice& device = *renderer->GetDevice();
        host::GfxTexture* texture = renderer->GetTexture(cube.deviceTexture);
        EXPECT_NE(texture, nullptr);
        // No colour used here is negative, so -1 marks a failed read-back and cannot pass for a
        // black face.
        if (texture == nullptr)
            return {-1.0f, -1.0f};
        std::unique_ptr<host::GfxSurface> readBack;
        EXPECT_EQ(device.CreateOffscreenPlainSurface(kCubeEdge, kCubeEdge, host::GfxFormat::A16B16G16R16F,
                                                     host::GfxPool::SystemMem, readBack),
                  host::GfxResult::Ok);
        host::GfxSurface* surface = texture->GetCubeMapSurface(static_cast<host::GfxCubeFace>(face), 0);
        if (readBack == nullptr || surface == nullptr ||
            device.GetRenderTargetData(*surface, *readBack) != host::GfxResult::Ok)
            return {-1.0f, -1.0f};
        host::GfxLockedRect locked;
        if (readBack->LockRect(locked, host::kGfxLockReadOnly) != host::GfxResult::Ok)
            return {-1.0f, -1.0f};
        uint16_t texel[4] = {};
        // Row 64, column 64, at 8 bytes a texel: with a tight pitch of 1024 this is 65536 + 512 =
        // 66048. The pitch comes from the lock because rows may be padded.
        const size_t middle = static_cast<size_t>(locked.pitch) * (kCubeEdge / 2) + sizeof texel * (kCubeEdge / 2);
        std::memcpy(texel, static_cast<const uint8_t*>(locked.bits) + middle, sizeof texel);
        readBack->UnlockRect();
        return {HalfToFloat(texel[0]), HalfToFloat(texel[1])};
    }
};

} // namespace

TEST_F(GlEnvironmentCube, EveryFaceIsDrawnIntoItsOwnFaceOfTheOneCubeTarget)
{
    if (!MakeGl())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    // All six face indices must answer with the one cube bitmap, and the indices just outside, -1
    // and 6, with null.
    Bitmap_Z* cube = renderer->GetCubeMapBitmapOf(0);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->kind, Bitmap_Z::kKindCube);
    EXPECT_EQ(cube, renderer->GetCubeMapBitmap()) << "the faces are drawn into the cube the programs read";
    for (int32_t face = 1; face < kFaces; ++face)
        EXPECT_EQ(renderer->GetCubeMapBitmapOf(face), cube) << face;
    EXPECT_EQ(renderer->GetCubeMapBitmapOf(-1), nullptr);
    EXPECT_EQ(renderer->GetCubeMapBitmapOf(kFaces), nullptr);
    // A face whose turn has not come reads black: no environment to reflect.
    for (int32_t face = 0; face < kFaces; ++face) {
        SCOPED_TRACE(face);
        const auto [red, green] = FaceColour(*cube, face);
        EXPECT_EQ(red, 0.0f);
        EXPECT_EQ(green, 0.0f);
    }

    renderer->BeginRender();
    // The frame's records go out with their viewport.
    renderer->SetCurrentViewport(0);
    auto& viewport = renderer->AllocPacketAs<ThreadViewportConstant_Z>(PacketType::ThreadViewport);
    for (Float4& r : viewport.reg)
        r = Float4{};
    viewport.width = 64;
    viewport.height = 64;
    viewport.viewportFlags = 0;
    renderer->BuildRecordViewportPacket(0, 0, 64, 64);
    // The scene's own target first, as the world's viewport begins before its cube face.
    const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
    renderer->QueueClear(0, 0, 64, 64, &black, 1.0f, 0, kClearTarget);
    renderer->BeginDrawRecord(nullptr, 0);
    for (int32_t face = 0; face < kFaces; ++face) {
        // The bitmap is the same on each pass and only the depth buffer and face index change. A
        // switch skipped because the bitmap is unchanged would leave the later faces black.
        renderer->SwitchTarget(cube, renderer->GetCubeMapZBuffer(face), face);
        // Red climbs from 0.125 to 0.75, so each face has its own value and a swapped pair shows.
        // Green is set on face 2 alone.
        const Float4 colour{0.125f * static_cast<float>(face + 1), face == 2 ? 1.0f : 0.0f, 0.0f, 1.0f};
        renderer->QueueClear(0, 0, kCubeEdge, kCubeEdge, &colour, 1.0f, 0, kClearTarget);
        renderer->BeginDrawRecord(nullptr, 0);
    }
    // The null bitmap with face -1 leaves the cube before the frame ends.
    renderer->SwitchTarget(nullptr, nullptr, -1);
    renderer->BeginDrawRecord(nullptr, 0);
    renderer->EndRender(0.02f);

    for (int32_t face = 0; face < kFaces; ++face) {
        SCOPED_TRACE(face);
        // Face 0 asks for a red of 0.125, which is 31.875 in 255ths; 31 and 32 both lie within the
        // tolerance.
        const auto [red, green] = FaceColour(*cube, face);
        // The clear colour goes to the device in bytes.
        EXPECT_NEAR(red, 0.125f * static_cast<float>(face + 1), 1.0f / 255.0f);
        EXPECT_NEAR(green, face == 2 ? 1.0f : 0.0f, 1.0f / 255.0f);
    }
}
