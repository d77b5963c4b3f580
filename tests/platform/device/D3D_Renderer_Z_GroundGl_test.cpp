// A textured ground as the sample world makes it (the big-file tool's "mesh" and "bitmap" lines),
// drawn by the device renderer on a headless OpenGL context with the data root's shader programs,
// through the mesh's own draw, and captured.

#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/SceneObjectLink.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/WinFile_Z.h"
#include "tests/platform/device/FixedCameraLink.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/SharedShaderCache.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestData.h"
#include "tools/bigfile/BigFileManifest.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int32_t kGroundShotWidth = 80;
constexpr int32_t kGroundShotHeight = 60;

// Four squares of the ground's texture, 4 texels each: red and blue on the first row, blue and red on
// the second.
constexpr char kGroundManifest[] = "block\n"
                                   "object Bitmap_Z GROUND_SQUARES\n"
                                   "    bitmap BM_8888 8 8 checker 4 1 0 0 1 0 0 1 1\n"
                                   "object Mesh_Z GROUND_PLANE\n"
                                   "    mesh grid 8 8 4 4 material GROUND_PAINT texture GROUND_SQUARES\n";

struct GroundPixel {
    int red;
    int green;
    int blue;
};

class GlGroundCapture : public NullDeviceRendererTest {
protected:
    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        previousFiles = SetPlatformFile(&files);
        classes->RegisterClass(nullptr, "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass(nullptr, "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass(nullptr, "Mesh_Z", &Construct<MeshPc_Z>);
        std::unique_ptr<host::GfxAdapter> probe;
        if (adapters.Open(probe) != host::GfxResult::Ok)
            GTEST_SKIP() << "no headless OpenGL 3.3 context";
        probe.reset();
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        env.shaderFolder = TestDataDir() + "/../../data/Shaders/";
        env.shaderCacheFolder = SharedShaderCacheFolder();
        env.shaderCacheFolder = temp / "cache/";
        renderer->SetEnvironment(env);
        ASSERT_TRUE(renderer->CreateDevice(kGroundShotWidth, kGroundShotHeight, 0, true));
        renderer->SetSceneObjectLink(&link);
        Viewport_Z& viewport = renderer->GetViewport(0);
        viewport.SetRect(0, 0, kGroundShotWidth, kGroundShotHeight);
        viewport.projection[Viewport_Z::kScreenScaleX] = 1.0f;
        viewport.projection[Viewport_Z::kScreenScaleY] = 0.75f;
    }

    void TearDown() override
    {
        // The mesh and the texture give their device objects back before the device closes.
        node.object = nullptr;
        classes.DeleteAll();
        NullDeviceRendererTest::TearDown();
        SetPlatformFile(previousFiles);
    }

    // The texture, its material and the mesh, read from the manifest the way the loader reads them.
    void MakeGround()
    {
        BigFileManifest manifest;
        std::string error;
        ASSERT_TRUE(manifest.Parse(kGroundManifest, error)) << error;
        const BigFileManifest::Object& texture = manifest.blocks[0].objects[0];
        const BigFileManifest::Object& plane = manifest.blocks[0].objects[1];
        auto& bitmap = classes.Make<Bitmap_Z>("Bitmap_Z", "GROUND_SQUARES");
        ByteReader bitmapKey(texture.key.data(), texture.key.size());
        ByteReader bitmapPayload(texture.payload.data(), texture.payload.size());
        ASSERT_TRUE(bitmap.ReadKey(bitmapKey) && bitmap.Load(bitmapPayload));
        auto& paint = classes.Make<Material_Z>("Material_Z", "GROUND_PAINT");
        paint.colour[0] = paint.colour[1] = paint.colour[2] = 1.0f;
        paint.layers[0] = bitmap.GetHandle();
        paint.UpdateFlags();
        mesh = &classes.Make<MeshPc_Z>("Mesh_Z", "GROUND_PLANE");
        ByteReader meshKey(plane.key.data(), plane.key.size());
        ByteReader meshPayload(plane.payload.data(), plane.payload.size());
        ASSERT_TRUE(mesh->ReadKey(meshKey) && mesh->Load(meshPayload));
        mesh->LinkHandles();
        ASSERT_EQ(mesh->materials.GetCount(), 1u);
        ASSERT_EQ(mesh->materials[0].Get(), &paint);
    }

    // One frame: the viewport set up through the camera, the ground 1 unit below the eye from 1 to
    // 9 units ahead, and a capture of it.
    std::vector<uint8_t> DrawAndCapture()
    {
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, -1.0f, 5.0f));
        node.SetWorldMatrix(matrix);
        node.object = mesh;
        renderer->BeginRender();
        renderer->DrawViewport(0, 0.0f);
        DrawContext context;
        context.currentNode = &node;
        context.viewportIndex = 0;
        mesh->Draw(context, nullptr);
        const std::string path = temp / "ground.tga";
        renderer->RequestCapture(path.c_str());
        renderer->EndRender(0.02f);
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static GroundPixel PixelAt(const std::vector<uint8_t>& file, int32_t x, int32_t y)
    {
        const size_t at = 18 + (static_cast<size_t>(y) * kGroundShotWidth + x) * 4;
        return {file[at + 2], file[at + 1], file[at]};
    }

    TestClassManager classes;
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    GlAdapterSource adapters{nullptr};
    TempFolder temp;
    FixedCameraLink link;
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, renderer.get()};
    MeshPc_Z* mesh = nullptr;
    Node_Z node;
};

} // namespace

TEST_F(GlGroundCapture, TheCaptureShowsTheTexturedGroundUnderTheBlackSky)
{
    MakeGround();
    const std::vector<uint8_t> file = DrawAndCapture();
    ASSERT_EQ(file.size(), 18u + kGroundShotWidth * kGroundShotHeight * 4u);
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[17] & 0x20, 0x20);
    const auto expect = [&file](int32_t x, int32_t y, GroundPixel want) {
        const GroundPixel p = PixelAt(file, x, y);
        EXPECT_TRUE(std::abs(p.red - want.red) <= 2 && std::abs(p.green - want.green) <= 2 &&
                    std::abs(p.blue - want.blue) <= 2)
            << "at " << x << ", " << y << ": " << p.red << " " << p.green << " " << p.blue;
    };
    // Above the horizon the frame's clear colour; the ground takes the lower half, its squares
    // lit by the frame's white ambient light at their full colour.
    expect(40, 10, {0, 0, 0});
    // Near the camera: the first row's squares, red left and blue right.
    expect(10, 48, {255, 0, 0});
    expect(70, 48, {0, 0, 255});
    // Further on, just under the horizon: the second row's, blue left and red right.
    expect(28, 36, {0, 0, 255});
    expect(54, 36, {255, 0, 0});
}
