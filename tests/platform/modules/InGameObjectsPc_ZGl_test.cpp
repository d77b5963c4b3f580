// An in-game object preview on the device renderer: a red box, made as the sample world makes its
// meshes, drawn by the preview into an inset in the top-left quarter of a 64 x 64 headless GL screen
// through the preview's own camera, projection and viewport rectangle, and captured.

#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/play/InGameObjectsPc_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/SceneObjectLink.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/WinFile_Z.h"
#include "tests/platform/device/FixedCameraLink.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/SharedShaderCache.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"
#include "tools/bigfile/BigFileManifest.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Side of the screen, the viewport and the capture. RgbAt works out its offsets from it, so all of
// them have to change together.
constexpr int32_t kInsetShotSize = 64;

// MakePreview takes these objects by position, the bitmap as 0 and the mesh as 1, so their order
// counts. The mesh names a material that has no entry here; MakePreview makes it by hand. Both
// checker colours are the same four numbers, so it does not matter which cell a sampled pixel
// falls in.
constexpr char kInsetManifest[] = "block\n"
                                  "object Bitmap_Z INSET_RED\n"
                                  "    bitmap BM_8888 8 8 checker 4 1 0 0 1 1 0 0 1\n"
                                  "object Mesh_Z INSET_BOX\n"
                                  "    mesh box 4 4 4 material INSET_PAINT texture INSET_RED\n";

// Holds a renderer on a real headless OpenGL context together with the global objects that drawing
// needs. MakePreview builds the scene and DrawAndCapture turns it into the bytes of an image file,
// which RgbAt then reads.
class GlInset : public NullDeviceRendererTest {
protected:
    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        // Kept before anything that can skip or fail, because TearDown runs even then and puts
        // previousFiles back.
        previousFiles = SetPlatformFile(&files);
        // The base class is registered before the classes that name it as their parent. The names
        // are the general ones, but Mesh_Z and InGameObjects_Z construct the Pc types, which is
        // what the casts in MakePreview count on.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "Mesh_Z", &Construct<MeshPc_Z>);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Camera_Z", &Construct<Camera_Z>);
        classes->RegisterClass("ResourceObject_Z", "InGameObjects_Z", &Construct<InGameObjectsPc_Z>);
        // Opened only to find out whether this machine can give a context; without one the test is
        // skipped and not failed. The probe is let go before CreateDevice opens the adapter the
        // renderer will use.
        std::unique_ptr<host::GfxAdapter> probe;
        if (adapters.Open(probe) != host::GfxResult::Ok)
            GTEST_SKIP() << "no headless OpenGL 3.3 context";
        probe.reset();
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        // Notes the requested time and returns at once, so the renderer's waits cost the test no
        // time.
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        env.shaderFolder = RIDGE_SHADER_FOLDER;
        env.shaderCacheFolder = SharedShaderCacheFolder();
        env.shaderCacheFolder = temp / "cache/";
        renderer->SetEnvironment(env);
        gData.renderer = renderer.get();
        ASSERT_TRUE(renderer->CreateDevice(kInsetShotSize, kInsetShotSize, 0, true));
        renderer->SetSceneObjectLink(&link);
        Viewport_Z& viewport = renderer->GetViewport(0);
        viewport.SetRect(0, 0, kInsetShotSize, kInsetShotSize);
        viewport.projection[Viewport_Z::kScreenScaleX] = 1.0f;
        viewport.projection[Viewport_Z::kScreenScaleY] = 1.0f;
    }

    // Takes things down in the reverse order of SetUp: the engine objects first, then the base
    // fixture, and the platform file last, so that it is still in place for whatever the first two
    // do.
    void TearDown() override
    {
        classes.DeleteAll();
        NullDeviceRendererTest::TearDown();
        SetPlatformFile(previousFiles);
    }

    /// The box's texture, material and mesh, read as the loader reads them, on a node 8 units
    /// ahead of the preview's camera under the preview's root.
    InGameObjectsPc_Z& MakePreview()
    {
        BigFileManifest manifest;
        std::string error;
        EXPECT_TRUE(manifest.Parse(kInsetManifest, error)) << error;
        const BigFileManifest::Object& texture = manifest.blocks[0].objects[0];
        const BigFileManifest::Object& box = manifest.blocks[0].objects[1];
        auto& bitmap = classes.Make<Bitmap_Z>("Bitmap_Z", "INSET_RED");
        ByteReader bitmapKey(texture.key.data(), texture.key.size());
        ByteReader bitmapPayload(texture.payload.data(), texture.payload.size());
        // The key is read before the payload, and && leaves the payload alone when the key fails.
        // The mesh below is read the same way.
        EXPECT_TRUE(bitmap.ReadKey(bitmapKey) && bitmap.Load(bitmapPayload));
        auto& paint = classes.Make<Material_Z>("Material_Z", "INSET_PAINT");
        // The flags are updated only after the colour and the layer have been set by hand, so that
        // they take in both.
        paint.colour[0] = paint.colour[1] = paint.colour[2] = 1.0f;
        paint.layers[0] = bitmap.GetHandle();
        paint.UpdateFlags();
        auto& mesh = classes.Make<MeshPc_Z>("Mesh_Z", "INSET_BOX");
        ByteReader meshKey(box.key.data(), box.key.size());
        ByteReader meshPayload(box.payload.data(), box.payload.size());
        EXPECT_TRUE(mesh.ReadKey(meshKey) && mesh.Load(meshPayload));
        // The bitmap and the material already exist at this point; the mesh's line in the manifest
        // refers to both by name.
        mesh.LinkHandles();

        Node_Z& root = classes.Make<Node_Z>("Node_Z", "INSET_ROOT");
        Node_Z& shown = classes.Make<Node_Z>("Node_Z", "INSET_SHOWN");
        shown.SetObject(&mesh);
        shown.SetPosition({0.0f, -2.0f, 8.0f});
        Node_Z::AttachTo(shown.GetHandle(), root, false);
        auto* preview =
            dynamic_cast<InGameObjectsPc_Z*>(classes->Resolve(classes->NewObjectAutoName("InGameObjects_Z")));
        EXPECT_NE(preview, nullptr);
        // The rectangle is given in fractions of the screen. From 0 to 0.5 on 64 pixels is 0 to 32
        // each way, so pixel (16, 16) is its middle and (48, 48) lies well outside.
        preview->rect[0] = preview->rect[1] = 0.0f;
        preview->rect[2] = preview->rect[3] = 0.5f;
        // The root has to be known before its objects are collected, and the shown node is already
        // attached to it by then.
        preview->SetRoot(root.GetHandle());
        preview->CollectObjects();
        preview->Activate(0);
        return *preview;
    }

    // Draws the viewport first and the preview over it. The capture is asked for inside the frame,
    // and the file is read only after EndRender. If no file was written the result is empty, which
    // the caller must check before it reads pixels.
    std::vector<uint8_t> DrawAndCapture(InGameObjectsPc_Z& preview)
    {
        renderer->BeginRender();
        renderer->DrawViewport(0, 0.0f);
        preview.Draw(renderer->GetViewport(0));
        const std::string path = temp / "inset.tga";
        renderer->RequestCapture(path.c_str());
        renderer->EndRender(0.02f);
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Returns a pixel as 0xRRGGBB. A TGA file has an 18-byte header, and its 4-byte pixels start
    // with blue, then green and red. Pixel (16, 16) is at 18 + (16 * 64 + 16) * 4 = 4178. There is
    // no range check here.
    static uint32_t RgbAt(const std::vector<uint8_t>& file, int32_t x, int32_t y)
    {
        const size_t at = 18 + (static_cast<size_t>(y) * kInsetShotSize + static_cast<size_t>(x)) * 4;
        return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
               static_cast<uint32_t>(file[at + 2]) << 16;
    }

    TestClassManager classes;
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    GlAdapterSource adapters{nullptr};
    TempFolder temp;
    FixedCameraLink link;
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    // Each slot is declared after the object it points to, and so is destroyed before it.
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, nullptr};
};

} // namespace

TEST_F(GlInset, ThePreviewShowsItsMeshInItsInsetOnly)
{
    InGameObjectsPc_Z& preview = MakePreview();
    const std::vector<uint8_t> file = DrawAndCapture(preview);
    // The header plus 64 * 64 pixels of 4 bytes, 16402 in all. This must stop the test on a short
    // file, since the pixel reads below index straight into it.
    ASSERT_EQ(file.size(), 18u + kInsetShotSize * kInsetShotSize * 4u);
    // The box fills the middle of the inset (the top-left quarter, the first rows of the capture);
    // the rest of the screen stays as cleared.
    const uint32_t inside = RgbAt(file, 16, 16);
    // Red must be clearly present and blue clearly not, which rules out a grey or white pixel. The
    // wide limits leave room for lighting.
    EXPECT_GT(inside >> 16 & 0xFF, 0x40u) << std::hex << inside;
    EXPECT_LT(inside & 0xFF, 0x40u) << std::hex << inside;
    // Two points outside the inset, one below and to the right of it and one just to the right,
    // must have the same low red.
    EXPECT_EQ(RgbAt(file, 48, 48) >> 16 & 0xFF, RgbAt(file, 48, 16) >> 16 & 0xFF);
    EXPECT_LT(RgbAt(file, 48, 48) >> 16 & 0xFF, 0x40u) << std::hex << RgbAt(file, 48, 48);
}
