// Flares and rotating-shape cards drawn by the device renderer on a headless OpenGL context with the
// data root's shader programs: a card lying in its frame vectors' plane, a card facing the camera, a
// flare whose visibility query finds open sky, and a flare straight behind a large card, whose
// query that card covers.

#include "engine/geometry/FlarePc_Z.h"
#include "engine/geometry/RotShapePc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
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

#include <fstream>
#include <iterator>
#include <list>
#include <tuple>
#include <vector>

namespace {

constexpr int32_t kFlareShotWidth = 160;
constexpr int32_t kFlareShotHeight = 120;

/// Half a turn about y: a node's z axis points back at the camera at the origin looking along +z.
const Quat kFlareFacingCamera(0.0f, 1.0f, 0.0f, 0.0f);

/// One drawn object on its own node.
struct PlacedObject {
    Node_Z node;
    Object_Z* object = nullptr;
};

class GlFlareCapture : public NullDeviceRendererTest {
protected:
    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        previousFiles = SetPlatformFile(&files);
        classes->RegisterClass(nullptr, "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass(nullptr, "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass(nullptr, "Flare_Z", &Construct<FlarePc_Z>);
        classes->RegisterClass(nullptr, "RotShape_Z", &Construct<RotShapePc_Z>);
        std::unique_ptr<host::GfxAdapter> probe;
        if (adapters.Open(probe) != host::GfxResult::Ok)
            GTEST_SKIP() << "no headless OpenGL 3.3 context";
        probe.reset();
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.wait = [](uint32_t) {};
        env.shaderFolder = TestDataDir() + "/../../data/Shaders/";
        env.shaderCacheFolder = SharedShaderCacheFolder();
        // Without the exposure of the high dynamic range, which would wash the few lit pixels of a
        // black frame out to white, the colours come out as they are drawn.
        SetOptionsFile({{"VideoHDRI", 0}});
        env.options = &options;
        renderer->SetEnvironment(env);
        ASSERT_TRUE(renderer->CreateDevice(kFlareShotWidth, kFlareShotHeight, 0, true));
        renderer->SetSceneObjectLink(&link);
        Viewport_Z& viewport = renderer->GetViewport(0);
        viewport.SetRect(0, 0, kFlareShotWidth, kFlareShotHeight);
        viewport.projection[Viewport_Z::kScreenScaleX] = 1.0f;
        viewport.projection[Viewport_Z::kScreenScaleY] = 0.75f;
    }

    void TearDown() override
    {
        for (PlacedObject& placed : placedObjects)
            placed.node.object = nullptr;
        classes.DeleteAll();
        NullDeviceRendererTest::TearDown();
        SetPlatformFile(previousFiles);
    }

    // A white texture and a material of that colour on it.
    Material_Z& MakeMaterial(const char* name, float red, float green, float blue)
    {
        if (white == nullptr) {
            BigFileManifest manifest;
            std::string error;
            EXPECT_TRUE(manifest.Parse("block\nobject Bitmap_Z WHITE\n    bitmap BM_8888 8 8 fill 1 1 1 1\n", error))
                << error;
            const BigFileManifest::Object& texture = manifest.blocks[0].objects[0];
            white = &classes.Make<Bitmap_Z>("Bitmap_Z", "WHITE");
            ByteReader key(texture.key.data(), texture.key.size());
            ByteReader payload(texture.payload.data(), texture.payload.size());
            EXPECT_TRUE(white->ReadKey(key) && white->Load(payload));
        }
        auto& paint = classes.Make<Material_Z>("Material_Z", name);
        paint.colour[0] = red;
        paint.colour[1] = green;
        paint.colour[2] = blue;
        paint.layers[0] = white->GetHandle();
        paint.UpdateFlags();
        return paint;
    }

    // A shape of one card at the node's origin with the two frame vectors, of the material.
    RotShapePc_Z& MakeCard(const char* name, const Material_Z& material, float halfWidth, float halfHeight,
                           uint16_t variant)
    {
        auto& shape = classes.Make<RotShapePc_Z>("RotShape_Z", name);
        shape.points.Add(Vec3f());
        shape.pointWords.Add(0);
        shape.frames.Add(Vec3f(halfWidth, 0.0f, 0.0f));
        shape.frames.Add(Vec3f(0.0f, halfHeight, 0.0f));
        shape.materials.Add(material.GetHandle());
        shape.spriteVariant = variant;
        return shape;
    }

    // A flare of one violet element of half size 0.1 (of the screen's half height) at the light.
    FlarePc_Z& MakeFlare(const char* name)
    {
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        out.WriteU8(1);
        out.WriteU32(1);
        for (float f : {3.0f, 0.5f, 3.0f, 1.0f, 0.1f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f})
            out.WriteF32(f);
        out.WriteU32(NameKeyOf("GLOW"));
        auto& flare = classes.Make<FlarePc_Z>("Flare_Z", name);
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(flare.Load(reader));
        flare.LinkHandles();
        flare.PostLink();
        return flare;
    }

    void Place(Object_Z& object, const Vec3f& position, const Quat& rotation)
    {
        PlacedObject& placed = placedObjects.emplace_back();
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(position);
        placed.node.SetWorldMatrix(matrix);
        placed.node.worldRotation = rotation;
        placed.node.worldScale = 1.0f;
        placed.node.object = &object;
        placed.object = &object;
    }

    // One frame drawing every placed object in its order, and a capture of it.
    std::vector<uint8_t> DrawAndCapture(const std::string& name)
    {
        ++gData.frameCounter;
        renderer->BeginRender();
        renderer->DrawViewport(0, 0.0f);
        for (PlacedObject& placed : placedObjects) {
            DrawContext context;
            context.currentNode = &placed.node;
            context.viewportIndex = 0;
            context.packetFrameIndex = renderer->GetPacketFrameIndex();
            context.distanceFlags = DrawContext::kExactDistance;
            placed.object->Draw(context, nullptr);
        }
        const std::string path = temp / name;
        renderer->RequestCapture(path.c_str());
        renderer->EndRender(0.02f);
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    struct Pixel {
        int red;
        int green;
        int blue;
    };
    static Pixel PixelAt(const std::vector<uint8_t>& file, int32_t x, int32_t y)
    {
        const size_t at = 18 + (static_cast<size_t>(y) * kFlareShotWidth + x) * 4;
        return {file[at + 2], file[at + 1], file[at]};
    }
    static bool Green(const Pixel& p) { return p.green > p.red + 40 && p.green > p.blue + 40; }
    static bool Violet(const Pixel& p) { return p.red > p.green + 40 && p.blue > p.green + 40; }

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
    Bitmap_Z* white = nullptr;
    std::list<PlacedObject> placedObjects;
};

} // namespace

TEST_F(GlFlareCapture, CardsDrawFromTheUnitQuadAndAFlareShowsOnlyWhereItsQueryFindsPixels)
{
    const Material_Z& card = MakeMaterial("CARD", 0.1f, 1.0f, 0.1f);
    MakeMaterial("GLOW", 1.0f, 1.0f, 1.0f);
    // At 5 units a unit is 16 pixels. The plain card lies in its frame vectors' plane, the variant
    // card faces the camera; both 8 pixels across, on the left (screen x 48, y 44 and 76).
    Place(MakeCard("PLAIN", card, 0.25f, 0.25f, 0), Vec3f(-2.0f, 1.0f, 5.0f), Quat());
    Place(MakeCard("FACING", card, 0.25f, 0.25f, 1), Vec3f(-2.0f, -1.0f, 5.0f), Quat());
    // A card 40 pixels square on the right (x 80-120, y 64-104) and a flare far straight behind its
    // middle: the card covers the flare's 32-pixel query.
    Place(MakeCard("SCREEN", card, 1.25f, 1.25f, 0), Vec3f(1.25f, -1.5f, 5.0f), Quat());
    Place(MakeFlare("HIDDEN"), Vec3f(12.5f, -15.0f, 50.0f), kFlareFacingCamera);
    // A flare in the open at x 110, y 40.
    Place(MakeFlare("OPEN"), Vec3f(18.75f, 12.5f, 50.0f), kFlareFacingCamera);

    const std::vector<uint8_t> shot = DrawAndCapture("flares.tga");
    ASSERT_EQ(shot.size(), 18u + kFlareShotWidth * kFlareShotHeight * 4u);
    for (const auto& [what, x, y] : {std::tuple{"plain card", 48, 44}, {"facing card", 48, 76}, {"screen card", 100, 84}}) {
        const Pixel p = PixelAt(shot, x, y);
        EXPECT_TRUE(Green(p)) << what << ": " << p.red << " " << p.green << " " << p.blue;
    }
    EXPECT_FALSE(Green(PixelAt(shot, 48, 60))) << "between the cards";
    const Pixel open = PixelAt(shot, 110, 40);
    EXPECT_TRUE(Violet(open)) << open.red << " " << open.green << " " << open.blue;
    EXPECT_FALSE(Violet(PixelAt(shot, 110, 60))) << "beyond the open flare's element";
}
