// A skinned quad drawn by the device renderer on a headless OpenGL context with the data root's
// shader programs: its lower corners follow one bone, its upper corners another, which moves. The
// skin's palette packets bend the quad on the GPU.

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/SkelPc_Z.h"
#include "engine/anim/SkinPc_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/SceneObjectLink.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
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
#include "tools/bigfile/MeshFileDirective.h"
#include "tools/payloads/SkinText.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int32_t kSkinShotWidth = 80;
constexpr int32_t kSkinShotHeight = 60;

// A quad 1 wide and 1 high facing the camera, its lower corners on the batch's bone 0, its upper
// ones on bone 1, both ways round.
constexpr char kTwoBoneQuad[] = "material SKIN\n"
                                "v -0.5 -0.5 0 n=0,0,-1 bone=0\n"
                                "v 0.5 -0.5 0 n=0,0,-1 bone=0\n"
                                "v 0.5 0.5 0 n=0,0,-1 bone=1\n"
                                "v -0.5 0.5 0 n=0,0,-1 bone=1\n"
                                "primitive 0 format 2\n"
                                "t 1 2 3\nt 1 3 4\nt 1 3 2\nt 1 4 3\n";

// Holds what a skinned draw needs: device, classes, matrix buffers, animation manager and a node.
// MakeSkinnedQuad has to run before DrawAndCapture, which draws through the skin and skel pointers
// it sets.
class GlSkinCapture : public NullDeviceRendererTest {
protected:
    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        previousFiles = SetPlatformFile(&files);
        // Factories go in before a test makes objects. The mesh, skeleton and skin are registered
        // under their general names but construct the Pc classes, which is why Make can be asked
        // for MeshPc_Z under "Mesh_Z".
        classes->RegisterClass(nullptr, "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass(nullptr, "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass(nullptr, "Material_Z", &Construct<Material_Z>);
        classes->RegisterClass(nullptr, "Mesh_Z", &Construct<MeshPc_Z>);
        classes->RegisterClass(nullptr, "Skel_Z", &Construct<SkelPc_Z>);
        classes->RegisterClass(nullptr, "Skin_Z", &Construct<SkinPc_Z>);
        // Opened just to learn whether a context can be had, and released before CreateDevice
        // opens the renderer's own. A skip here bypasses the test body, but TearDown still runs.
        std::unique_ptr<host::GfxAdapter> probe;
        if (adapters.Open(probe) != host::GfxResult::Ok)
            GTEST_SKIP() << "no headless OpenGL 3.3 context";
        probe.reset();
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        // An empty wait, so pauses requested by the renderer cost the test no time.
        env.wait = [](uint32_t) {};
        env.shaderFolder = TestDataDir() + "/../../data/Shaders/";
        env.shaderCacheFolder = SharedShaderCacheFolder();
        env.shaderCacheFolder = temp / "cache/";
        renderer->SetEnvironment(env);
        ASSERT_TRUE(renderer->CreateDevice(kSkinShotWidth, kSkinShotHeight, 0, true));
        renderer->SetSceneObjectLink(&link);
        Viewport_Z& viewport = renderer->GetViewport(0);
        viewport.SetRect(0, 0, kSkinShotWidth, kSkinShotHeight);
        viewport.projection[Viewport_Z::kScreenScaleX] = 1.0f;
        // 0.75 is 60 / 80, the shot's aspect, so one unit covers as many pixels down as across.
        viewport.projection[Viewport_Z::kScreenScaleY] = 0.75f;
    }

    void TearDown() override
    {
        // The node is a member and outlives the class manager's objects, so its pointers to the
        // skin and skeleton are dropped before DeleteAll destroys them.
        node.object = nullptr;
        node.datas = nullptr;
        classes.DeleteAll();
        NullDeviceRendererTest::TearDown();
        // files belongs to this fixture, so the global pointer must be put back before the fixture
        // goes.
        SetPlatformFile(previousFiles);
    }

    // The skeleton (ROOT, then TIP above it), the quad's mesh from its text, and the skin.
    void MakeSkinnedQuad()
    {
        SkelPayload skeleton;
        for (const char* name : {"ROOT", "TIP"}) {
            SkelPayload::Bone bone;
            bone.nameKey = NameKeyOf(name);
            skeleton.bones.push_back(bone);
        }
        // The bones are linked by their index in the list, in both directions: ROOT names 1 as its
        // first child and TIP names 0 as its parent.
        skeleton.bones[0].firstChild = 1;
        skeleton.bones[1].parent = 0;
        // Half a unit above ROOT, which is the height of the quad's upper edge.
        skeleton.bones[1].localPosition = {0.0f, 0.5f, 0.0f};
        skeleton.partKeys = {NameKeyOf("QUAD_PART")};
        skeleton.partBoneKeys = {{NameKeyOf("ROOT")}};
        skeleton.materialKeys = {NameKeyOf("SKIN")};
        // The skeleton refers to this object by the key in partKeys, so it is made before
        // LinkHandles looks keys up.
        classes.Make<Object_Z>("Object_Z", "QUAD_PART").flags = 0;
        BigFileManifest manifest;
        std::string error;
        // The manifest text is used as a short way to get a bitmap's key and payload bytes. Both
        // checker colours are 1 1 1 1, so the texture is plain white.
        ASSERT_TRUE(manifest.Parse("block\nobject Bitmap_Z WHITE\n    bitmap BM_8888 8 8 checker 4 1 1 1 1 1 1 1 1\n",
                                   error))
            << error;
        const BigFileManifest::Object& texture = manifest.blocks[0].objects[0];
        auto& white = classes.Make<Bitmap_Z>("Bitmap_Z", "WHITE");
        ByteReader bitmapKey(texture.key.data(), texture.key.size());
        ByteReader bitmapPayload(texture.payload.data(), texture.payload.size());
        // The key is read before the payload, and a key that fails stops the load.
        ASSERT_TRUE(white.ReadKey(bitmapKey) && white.Load(bitmapPayload));
        // "SKIN" is the name that ties things together: the mesh text's material, the skeleton's
        // material key and the batch's part all use it. White paint on a white texture keeps the
        // quad bright enough for Lit.
        auto& paint = classes.Make<Material_Z>("Material_Z", "SKIN");
        paint.colour[0] = paint.colour[1] = paint.colour[2] = 1.0f;
        paint.layers[0] = white.GetHandle();
        paint.UpdateFlags();
        std::vector<uint8_t> bytes;
        ByteWriter skelWriter(bytes);
        // The skeleton goes through its serialized form, so the test also depends on Write and
        // Load agreeing on the layout.
        SkelLoad_Z::Write(skelWriter, skeleton);
        skel = &classes.Make<SkelPc_Z>("Skel_Z", "QUAD_SKELETON");
        ByteReader skelCursor(bytes.data(), bytes.size());
        ASSERT_TRUE(skel->Load(skelCursor));
        // Linking follows the load that supplies the keys, and PostLink follows the linking. The
        // skin below keeps the same order.
        skel->LinkHandles();
        skel->PostLink();

        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk when the directive reads it.
        std::ofstream(temp / "quad.mesh.txt") << kTwoBoneQuad;
        std::vector<uint8_t> key;
        std::vector<uint8_t> payload;
        std::string what;
        // The file name is resolved against the temporary folder; the directive fills the key and
        // payload from which the mesh is then loaded.
        ASSERT_TRUE(AppendMeshFileDirective({"mesh", "file", "quad.mesh.txt"}, "QUAD_MESH", temp.Path(), key,
                                            payload, what))
            << what;
        auto& mesh = classes.Make<MeshPc_Z>("Mesh_Z", "QUAD_MESH");
        ByteReader meshKey(key.data(), key.size());
        ByteReader meshPayload(payload.data(), payload.size());
        ASSERT_TRUE(mesh.ReadKey(meshKey) && mesh.Load(meshPayload));
        mesh.LinkHandles();

        SkinPayload quad;
        quad.subMeshes = {"QUAD_MESH"};
        SkinPayload::Batch batch;
        batch.part = "SKIN";
        // The order matters: the mesh text's bone=0 and bone=1 are positions in this list, so the
        // lower corners follow ROOT and the upper ones TIP. Swapping the names would bend the
        // other edge.
        batch.bones = {"ROOT", "TIP"};
        // One list for the one submesh, with one batch in it.
        quad.batchLists = {{batch}};
        // The buffer is reused for the skin, which is possible because the skeleton has been
        // loaded from it by now.
        bytes.clear();
        ByteWriter skinWriter(bytes);
        WriteSkinPayload(skinWriter, quad);
        skin = &classes.Make<SkinPc_Z>("Skin_Z", "QUAD_SKIN");
        ByteReader skinCursor(bytes.data(), bytes.size());
        ASSERT_TRUE(skin->Load(skinCursor));
        skin->LinkHandles();
        skin->PostLink();
    }

    // One frame with the quad 3 units ahead and a capture of it.
    std::vector<uint8_t> DrawAndCapture(const std::string& name)
    {
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, 0.0f, 3.0f));
        node.SetWorldMatrix(matrix);
        node.object = skin;
        node.datas = skel;
        // Each capture counts as a frame of its own, so the second draw is not taken for a repeat
        // of the first.
        ++gData.frameCounter;
        renderer->BeginRender();
        renderer->DrawViewport(0, 0.0f);
        DrawContext context;
        context.currentNode = &node;
        context.viewportIndex = 0;
        context.packetFrameIndex = renderer->GetPacketFrameIndex();
        skin->Draw(context, skel);
        const std::string path = temp / name;
        // The request comes before EndRender, which ends the frame to be captured; the file is
        // read back right after it.
        renderer->RequestCapture(path.c_str());
        renderer->EndRender(0.02f);
        std::ifstream in(path, std::ios::binary);
        // A file that could not be opened yields an empty vector, which the caller's size check
        // reports.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Skips the 18-byte header and takes 4 bytes a pixel, leaving out the fourth. A pixel is lit
    // when its three colours add up to more than 384 of 765, so some shading is tolerated. There
    // is no range check: the caller first asserts the file's size.
    static bool Lit(const std::vector<uint8_t>& file, int32_t x, int32_t y)
    {
        const size_t at = 18 + (static_cast<size_t>(y) * kSkinShotWidth + x) * 4;
        return file[at] + file[at + 1] + file[at + 2] > 3 * 128;
    }

    TestClassManager classes;
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    GlAdapterSource adapters{nullptr};
    TempFolder temp;
    FixedCameraLink link;
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    AnimationManager_Z animations;
    // Declared after the objects they publish, so the slots are destroyed before those objects
    // are. The renderer's slot reads renderer.get() while the fixture is constructed, before
    // SetUp, so the base has to own its renderer by then.
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    ScopedSlot<AnimationManager_Z> animationSlot{gData.animationManager, &animations};
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, renderer.get()};
    SkelPc_Z* skel = nullptr;
    SkinPc_Z* skin = nullptr;
    Node_Z node;
};

} // namespace

TEST_F(GlSkinCapture, TheSecondBoneBendsTheQuadsUpperEdge)
{
    // At depth 3 a unit is about 40 / 3 = 13.3 pixels, so the quad spans roughly 33 to 47 across
    // and 23 to 37 down. The points (36, 26) and (52, 26) lie on either side of its right edge.
    MakeSkinnedQuad();
    const std::vector<uint8_t> rest = DrawAndCapture("rest.tga");
    ASSERT_EQ(rest.size(), 18u + kSkinShotWidth * kSkinShotHeight * 4u);
    // At rest the quad covers the middle of the shot, upper corners over the lower ones.
    EXPECT_TRUE(Lit(rest, 40, 30));
    EXPECT_TRUE(Lit(rest, 36, 26)) << "upper left at rest";
    EXPECT_FALSE(Lit(rest, 52, 26)) << "right of the upper edge at rest";

    // TIP moves one unit to the right: the upper edge goes with it, the lower one stays.
    BoneNode_Z* tip = skel->GetBoneBySlot(animations.FindOrAddBoneName(NameKeyOf("TIP")));
    ASSERT_NE(tip, nullptr);
    // The world matrix is copied, shifted and written back, leaving ROOT's alone. One unit is 13.3
    // pixels, so the upper edge moves to about 47 to 60. At row 26, some four fifths of the way
    // up, the shift is near 10 pixels: 52 becomes covered and 36 is uncovered.
    Mat4x4 moved = tip->WorldMatrix();
    moved.SetTranslation(moved.Translation() + Vec3f(1.0f, 0.0f, 0.0f));
    *tip->FetchWorldMatrix() = moved;
    const std::vector<uint8_t> bent = DrawAndCapture("bent.tga");
    ASSERT_EQ(bent.size(), rest.size());
    EXPECT_TRUE(Lit(bent, 52, 26)) << "the upper edge moved right";
    EXPECT_FALSE(Lit(bent, 36, 26)) << "and left its place";
    // Close to the lower edge the shift is just about 2 pixels, so this point stays covered.
    EXPECT_TRUE(Lit(bent, 42, 34)) << "the lower edge stays";
}
