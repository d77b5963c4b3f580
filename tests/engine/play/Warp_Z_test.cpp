/*
 * Takes a warp from its stored bytes to the drawn frame: a box of six faces plus a tree of nodes
 * with its own camera distances. Load reads keys and LinkHandles turns them into handles; Update
 * collects the nodes under the root; a frame then draws whichever parts the flags leave on. A
 * frame comes back as lines of text, and the tests count the lines that match a draw record. The
 * camera is shared with the world, so its distances are checked again after the pass.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/world/UserObject3D_Z.h"
#include "tests/engine/play/WorldDrawFixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Writes a payload in the order Load reads it: flags, eight corners, three single values, six
// resource keys, the root key, then a counted list of keys. storedCount is passed apart from the
// list so that a test can write a count that does not match.
std::vector<uint8_t> WarpPayload(uint32_t flags, uint32_t rootKey, const std::vector<uint32_t>& further,
                                 uint32_t storedCount)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(flags);
    for (int i = 0; i < 24; ++i)
        w.WriteF32(static_cast<float>(i));
    w.WriteF32(1.0f);
    w.WriteU32(7);
    w.WriteF32(50.0f);
    for (int i = 0; i < 6; ++i)
        w.WriteU32(0x1000 + i);
    w.WriteU32(rootKey);
    w.WriteU32(storedCount);
    for (uint32_t key : further)
        w.WriteU32(key);
    return bytes;
}

class WarpTest : public WorldDrawTest {
protected:
    // A warp whose root carries one drawn object ahead of the camera.
    WarpPc_Z& MakeWarp(DrawnObject*& object)
    {
        WarpPc_Z& warp = Make<WarpPc_Z>("WarpPc_Z", "WARP");
        Node_Z& warpRoot = MakeNode("WARPROOT", nullptr, {});
        Node_Z& child = MakeNode("WARPCHILD", &warpRoot, {500.0f, 10.0f, 320.0f});
        object = &Make<DrawnObject>("DrawnObject", "WARPOBJ");
        child.SetObject(object);
        child.Invalidate();
        // Marks the tree as changed, which is what makes Update collect its nodes.
        warpRoot.flags |= Node_Z::kDescendantDirty;
        warp.root = warpRoot.GetHandle();
        warp.Update();
        return warp;
    }
};

} // namespace

TEST_F(WarpTest, DrawableUnlessHiddenWithoutNodes)
{
    WarpPc_Z& warp = Make<WarpPc_Z>("WarpPc_Z", "W1");
    Node_Z& warpRoot = MakeNode("R1", nullptr, {});
    struct Case {
        bool root;
        uint32_t flags;
        bool drawable;
    };
    // The bits of 0x3F hide one face each, 0x80 drops the whole box and 0x100 drops the nodes. So
    // 0x1F without a root still leaves a face, 0x180 leaves nothing even with a root, and 0x80
    // with a root leaves the nodes.
    const Case cases[] = {
        {true, 0x80, true}, {false, 0x3F, false}, {false, 0x80, false}, {false, 0x0, true},
        {false, 0x1F, true}, {true, 0x100, true}, {true, 0x180, false}, {true, 0x13F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.root << " 0x" << std::hex << c.flags);
        warp.root = c.root ? warpRoot.GetHandle() : Handle_Z();
        warp.flags = c.flags;
        EXPECT_EQ(WarpPc_Z::IsWarpDrawable(warp), c.drawable);
    }
}

TEST_F(WarpTest, UpdateCollectsTheTreeWhenItChanged)
{
    DrawnObject* object = nullptr;
    WarpPc_Z& warp = MakeWarp(object);
    EXPECT_EQ(warp.nodes.GetCount(), 2u);
    // Emptied by hand: a second collection would show as 2 again, so 0 proves that Update skipped
    // it.
    warp.nodes.Clear();
    warp.Update();
    EXPECT_EQ(warp.nodes.GetCount(), 0u) << "an unchanged tree is not collected again";
}

TEST_F(WarpTest, NodesDrawWithTheWarpsOwnDistancesAndTheCameraGetsItsOwnBack)
{
    DrawnObject* object = nullptr;
    WarpPc_Z& warp = MakeWarp(object);
    LoadWorld();
    world->resources.warp = warp.GetHandle();
    camera->SetNear(0.25f);
    // A strip built on the pass's user object before the frame is queued after the nodes.
    const auto strip = [&warp] {
        UserObject3D_Z* user = warp.GetUserObject(0);
        ASSERT_NE(user, nullptr);
        ASSERT_TRUE(user->BeginStrip(1, 4, 3.0f));
    };
    // Three vertices and one primitive tell the test's strip from a box face, which queues four
    // vertices and two primitives.
    const auto strips = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("state=0xc primitive=set vertices=3 primitives=1") != std::string::npos;
        });
    };

    strip();
    std::vector<std::string> lines = Frame();
    EXPECT_EQ(object->draws, 1);
    EXPECT_EQ(object->nearSeen, WarpPc_Z::kNodeNear);
    EXPECT_EQ(strips(lines), 1);
    EXPECT_EQ(camera->GetNear(), 0.25f);
    EXPECT_EQ(camera->GetFar(), 500.0f);
    EXPECT_EQ(camera->GetFarLimit(), 500.0f);

    // Flag 0x100: no node, but the user object of the pass is still flushed.
    warp.flags |= Warp_Z::kFlagNoNodes;
    strip();
    lines = Frame();
    EXPECT_EQ(object->draws, 1);
    EXPECT_EQ(strips(lines), 1);
    EXPECT_EQ(camera->GetNear(), 0.25f);
    EXPECT_EQ(camera->GetFar(), 500.0f);
    EXPECT_EQ(warp.GetUserObject(4), nullptr);

    // A node hidden from this viewport is left out.
    warp.flags = 0;
    auto& datas = Make<CountingDatas>("CountingDatas", "HIDDENDATA");
    datas.SetFlags(0x1000);
    object->draws = 0;
    for (const Handle_Z& handle : warp.nodes)
        if (auto* node = dynamic_cast<Node_Z*>(handle.Get()); node != nullptr && node->object == object)
            node->datas = &datas;
    Frame();
    EXPECT_EQ(object->draws, 0);
}

namespace {

/// A box of half size h around the origin, laid out as the face table reads it.
void SetBox(Warp_Z& warp, float h)
{
    // Corners 0 to 3 go round the square at z = -h and 4 to 7 repeat that round at z = +h;
    // kFaceCorners indexes into this order.
    const Vec3f corners[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                              {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    std::copy(std::begin(corners), std::end(corners), warp.corners);
}

} // namespace

TEST_F(WarpTest, TheFaceBufferHoldsFourTexturedVerticesAFaceAlongAStrip)
{
    WarpPc_Z& warp = Make<WarpPc_Z>("WarpPc_Z", "SKYBOX");
    SetBox(warp, 50.0f);
    warp.LinkHandles();
    VertexBuffer_Z* buffer = warp.GetFaceBuffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(warp.GetFaceRecords().GetCount(), 6u);
    const auto* bytes = static_cast<const uint8_t*>(buffer->Lock(0, WarpPc_Z::kFaceBufferBytes, 0));
    ASSERT_NE(bytes, nullptr);
    const float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (uint32_t face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        const PrimitiveRecord& record = warp.GetFaceRecords()[face];
        EXPECT_EQ(record.vertexStart, 4 * face);
        EXPECT_EQ(record.primitiveType, PrimitiveRecord::kTriangleStrip);
        EXPECT_EQ(record.primitiveCount, 2u);
        EXPECT_EQ(record.declaration, 10);
        EXPECT_EQ(record.stride, 36);
        Vec3f points[4];
        for (int v = 0; v < 4; ++v) {
            float vertex[9];
            // A vertex is 9 floats, 36 bytes: position in 0 to 2, texture coordinates in 5 and 6.
            // Face 2, vertex 3 is vertex 11 of the buffer and starts at byte 396.
            std::memcpy(vertex, bytes + 36 * (4 * face + static_cast<uint32_t>(v)), sizeof vertex);
            EXPECT_EQ(vertex[5], uvs[v][0]);
            EXPECT_EQ(vertex[6], uvs[v][1]);
            points[v] = {vertex[0], vertex[1], vertex[2]};
            bool corner = false;
            for (int k = 0; k < 4; ++k)
                corner = corner || (points[v] - warp.corners[WarpPc_Z::kFaceCorners[face][k]]).LengthSq() == 0.0f;
            EXPECT_TRUE(corner) << v;
        }
        // The strip's first and last vertices face each other across the quad.
        EXPECT_FLOAT_EQ((points[3] - points[0]).LengthSq(), 2.0f * 100.0f * 100.0f);
    }
    buffer->Unlock();
}

TEST_F(WarpTest, HiddenFacesQueueNothingButTheDepthClearStillComes)
{
    LoadWorld();
    WarpPc_Z& warp = Make<WarpPc_Z>("WarpPc_Z", "SKYBOX");
    SetBox(warp, 50.0f);
    warp.LinkHandles();
    // With its root, a warp whose faces are all hidden is still drawn.
    warp.root = MakeNode("SKYROOT", nullptr, {}).GetHandle();
    world->resources.warp = warp.GetHandle();
    const auto count = [](const std::vector<std::string>& lines, const char* text) {
        return std::count_if(lines.begin(), lines.end(),
                             [text](const std::string& l) { return l.rfind("record ", 0) == 0 && l.find(text) != std::string::npos; });
    };
    struct Case {
        uint32_t flags;
        bool faces;
        bool clear;
    };
    // 0x40 asks for the depth clear and the six low bits hide the faces, independently: 0x3F |
    // 0x40 queues the clear without a face.
    const Case cases[] = {{0x40, true, true}, {0x0, true, false}, {0x3F | 0x40, false, true}, {0x3F, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        warp.flags = c.flags;
        const std::vector<std::string> lines = Frame();
        EXPECT_EQ(count(lines, "kind=1 pass=0 option=0 state=0xc primitive=set vertices=4 primitives=2") > 0, c.faces);
        EXPECT_EQ(count(lines, "kind=24 pass=0 option=0 state=0xc primitive=none"), c.clear ? 1 : 0);
    }
}

TEST_F(WarpTest, FacesOutsideTheViewAreNotVisible)
{
    LoadWorld();
    // No frame is drawn here, so the projection the visibility test relies on is brought up to
    // date by hand.
    Camera_Z::UpdateProjection(renderer.GetViewport(0));
    WarpPc_Z& warp = Make<WarpPc_Z>("WarpPc_Z", "BOX");
    // A box 2 units wide around the origin, laid out as the face table reads it.
    const Vec3f corners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                              {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    std::copy(std::begin(corners), std::end(corners), warp.corners);
    const Mat4x4 view = camera->GetInverseMatrix(0);
    Mat4x4 rootMatrix = Mat4x4::Identity();
    // 20 units ahead of the camera: the near face and the far face are seen.
    rootMatrix.SetTranslation({500.0f, 10.0f, 320.0f});
    EXPECT_TRUE(WarpPc_Z::IsFaceVisible(view, *camera, 0, warp, rootMatrix));
    EXPECT_TRUE(WarpPc_Z::IsFaceVisible(view, *camera, 1, warp, rootMatrix));
    // Far to the side, or behind the camera: not seen.
    rootMatrix.SetTranslation({900.0f, 10.0f, 320.0f});
    EXPECT_FALSE(WarpPc_Z::IsFaceVisible(view, *camera, 0, warp, rootMatrix));
    // The camera stands at z = 300, as 20 units ahead is z = 320, so z = 280 puts the box 20 units
    // behind it.
    rootMatrix.SetTranslation({500.0f, 10.0f, 280.0f});
    EXPECT_FALSE(WarpPc_Z::IsFaceVisible(view, *camera, 0, warp, rootMatrix));
    EXPECT_FALSE(WarpPc_Z::IsFaceVisible(view, *camera, 6, warp, rootMatrix));
}

TEST_F(WarpTest, PayloadIsReadOrRefusedWhole)
{
    WarpPc_Z& warp = Make<WarpPc_Z>("WarpPc_Z", "STORED");
    Node_Z& warpRoot = MakeNode("STOREDROOT", nullptr, {});
    Node_Z& anim = MakeNode("ANIM", nullptr, {});

    // A count larger than what is left is refused before anything changes.
    const std::vector<uint8_t> lying = WarpPayload(0x40, NameKeyOf("STOREDROOT"), {1, 2}, 3);
    ByteReader lyingReader(lying.data(), lying.size());
    EXPECT_FALSE(warp.Load(lyingReader));
    EXPECT_EQ(warp.flags, 0u);
    EXPECT_EQ(warp.distance, 50.0f);
    const std::vector<uint8_t> whole = WarpPayload(0x40, NameKeyOf("STOREDROOT"), {NameKeyOf("ANIM"), 99}, 2);
    // The whole payload is 152 bytes: 4 for the flags, 96 for the corners, 12 + 24 + 8 for the
    // fields after them and 8 for the two keys. This reader ends before that.
    ByteReader shortReader(whole.data(), Warp_Z::kBlockBytes + 10);
    EXPECT_FALSE(warp.Load(shortReader));
    EXPECT_EQ(warp.nodeAnims.GetCount(), 0u);

    ByteReader reader(whole.data(), whole.size());
    ASSERT_TRUE(warp.Load(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(warp.flags, 0x40u);
    // The corner floats count up from 0, so the z of corner 7 is number 7 × 3 + 2 = 23, the last
    // one.
    EXPECT_EQ(warp.corners[7].z, 23.0f);
    EXPECT_EQ(warp.factor, 1.0f);
    EXPECT_EQ(warp.word, 7u);
    EXPECT_EQ(warp.distance, 50.0f);
    EXPECT_EQ(warp.nodeAnims.GetCount(), 2u);
    warp.LinkHandles();
    EXPECT_EQ(warp.root, warpRoot.GetHandle());
    EXPECT_EQ(warp.nodeAnims[0], anim.GetHandle());
    // Key 99 matches no object; its entry becomes a null handle but keeps its place after ANIM's.
    EXPECT_EQ(warp.nodeAnims[1], Handle_Z());
    EXPECT_EQ(warp.resources[0], Handle_Z());
}

TEST_F(WarpTest, WorldUpdateRefreshesItsWarp)
{
    DrawnObject* object = nullptr;
    WarpPc_Z& warp = MakeWarp(object);
    LoadWorld();
    world->resources.warp = warp.GetHandle();
    auto* warpRoot = dynamic_cast<Node_Z*>(warp.root.Get());
    ASSERT_NE(warpRoot, nullptr);
    MakeNode("LATECHILD", warpRoot, {1.0f, 0.0f, 0.0f});
    // The first flag makes the next update collect LATECHILD as the third node, beside the root
    // and WARPCHILD; the second is set to show that the update clears it.
    warpRoot->flags |= Node_Z::kDescendantDirty | Node_Z::kAnimated;
    world->Update(1.0f / 30.0f);
    EXPECT_EQ(warp.nodes.GetCount(), 3u);
    EXPECT_EQ(warpRoot->flags & Node_Z::kAnimated, 0u);
    EXPECT_EQ(warpRoot->lightData, systemDatas->DefaultSunLight.Get());
}
