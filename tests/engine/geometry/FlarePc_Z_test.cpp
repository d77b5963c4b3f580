/*
 * Checks a flare from its stored chunk to the records it queues for drawing. The fixture sets up
 * the classes, a renderer that keeps its draw list, two materials and a node in front of the
 * camera; each test then loads a chunk, links it and draws. The records are read back in order: a
 * query, an occluder if the flare has one, the elements, and a closing record. Later tests vary
 * the node, the far distance and the flags to see which values change.
 */
#include "engine/geometry/FlareDataPc_Z.h"
#include "engine/geometry/FlarePc_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/SceneObjectLink.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Gives the class manager a plain function that makes an object of the type, which it can store
// beside the class name.
template <class T>
BaseObject_Z* ConstructForFlare()
{
    return new T();
}

/// Half a turn about y: the node's z axis points back at a camera at the origin looking along +z.
const Quat kFacingCamera(0.0f, 1.0f, 0.0f, 0.0f);

/// A flare chunk: the enabled byte and elements linked to the named objects.
std::vector<uint8_t> FlareChunk(uint8_t enabled, const std::vector<const char*>& linked)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU8(enabled);
    out.WriteU32(static_cast<uint32_t>(linked.size()));
    for (size_t k = 0; k < linked.size(); ++k) {
        for (float c : {1.0f, 0.5f, 0.25f, 1.0f})
            out.WriteF32(c);
        // Sizes differ per element, 2 for the first and 3 for the second, so a reader that mixes
        // elements up is noticed.
        out.WriteF32(2.0f + static_cast<float>(k));   // size
        out.WriteF32(0.5f);                            // axis position
        for (int i = 0; i < 8; ++i)
            out.WriteF32(static_cast<float>(i % 2));
        // The chunk holds the key of the name, not a pointer; linking turns it into a material
        // later.
        out.WriteU32(NameKeyOf(linked[k]));
    }
    return bytes;
}

class FlareTest : public testing::Test {
protected:
    FlareTest()
    {
        // Classes have to be registered before Make can create objects of them by name.
        classes->RegisterClass(nullptr, "Material_Z", &ConstructForFlare<Material_Z>);
        classes->RegisterClass(nullptr, "Flare_Z", &ConstructForFlare<FlarePc_Z>);
        classes->RegisterClass(nullptr, "FlareData_Z", &ConstructForFlare<FlareDataPc_Z>);
        renderer.Init(800, 600);
        renderer.SetSplitType(1);
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
        flare = &classes.Make<FlarePc_Z>("Flare_Z", "SUNFLARE");
        first = &classes.Make<Material_Z>("Material_Z", "GLOW");
        second = &classes.Make<Material_Z>("Material_Z", "RING");
        PlaceNode(Vec3f(0.0f, 0.0f, 10.0f), kFacingCamera, 1.0f);
        node.object = flare;
        context.currentNode = &node;
    }
    ~FlareTest() override
    {
        // The node lets go of the flare before the flare is deleted, and the objects are deleted
        // while the renderer is still open.
        node.object = nullptr;
        classes.DeleteAll();
        renderer.Close();
    }

    // The matrix carries only the translation. Rotation and scale are set in their own fields, so
    // a test can change the flare's axis or scale without touching the matrix.
    void PlaceNode(const Vec3f& position, const Quat& rotation, float scale)
    {
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(position);
        node.SetWorldMatrix(matrix);
        node.worldRotation = rotation;
        node.worldScale = scale;
    }
    bool LoadAndLink(const std::vector<uint8_t>& chunk)
    {
        ByteReader reader(chunk.data(), chunk.size());
        // A chunk that fails to load is never linked, so the materials and the buffer stay as the
        // last good load left them.
        if (!flare->Load(reader))
            return false;
        flare->LinkHandles();
        flare->PostLink();
        return true;
    }
    // Returns the live list of viewport 0 for the current frame, not a copy, so it grows with
    // further draws.
    const std::vector<DrawRecord>& Records() const { return renderer.GetDrawList(0, renderer.GetFrameListIndex()); }

    TestClassManager classes;
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    // Members are destroyed in reverse order, so each slot, declared after what it points to, ends
    // first. The node comes after the matrix slots and so lives entirely within them.
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    FlarePc_Z* flare = nullptr;
    Material_Z* first = nullptr;
    Material_Z* second = nullptr;
    Node_Z node;
    DrawContext context;
};

} // namespace

TEST_F(FlareTest, TheChunkIsReadAndEachElementTakesItsLinkedMaterial)
{
    ASSERT_TRUE(LoadAndLink(FlareChunk(1, {"GLOW", "RING", "NOTHING"})));
    ASSERT_EQ(flare->elements.GetCount(), 3u);
    EXPECT_EQ(flare->elements[0].material, first);
    EXPECT_EQ(flare->elements[1].material, second);
    // No object carries this name, so the element keeps a null material instead of failing the
    // load.
    EXPECT_EQ(flare->elements[2].material, nullptr);
    EXPECT_FLOAT_EQ(flare->elements[1].size, 3.0f);
    EXPECT_EQ(flare->type, static_cast<uint16_t>(ObjectType::Flare));
    EXPECT_EQ(flare->flags & Flare_Z::kFlareFlags, Flare_Z::kFlareFlags);

    // A count that runs past the payload is refused and changes nothing.
    std::vector<uint8_t> cut = FlareChunk(0, {"GLOW", "RING"});
    // Two elements of 60 bytes after a 5-byte head make 125 bytes; one less cuts into the last
    // name key while the count still says 2.
    cut.resize(cut.size() - 1);
    ByteReader reader(cut.data(), cut.size());
    EXPECT_FALSE(flare->Load(reader));
    EXPECT_EQ(flare->elements.GetCount(), 3u);
    // The cut chunk starts with a zero enabled byte, so a value still at 1 shows that not even the
    // first field was taken over.
    EXPECT_EQ(flare->enabled, 1);
}

TEST_F(FlareTest, AFlareWithoutElementsBuildsNoBufferAndARelinkReplacesTheOldOne)
{
    const uint32_t before = renderer.GetVertexBufferCount();
    ASSERT_TRUE(LoadAndLink(FlareChunk(1, {})));
    EXPECT_EQ(flare->GetVertexBuffer(), nullptr);
    EXPECT_EQ(renderer.GetVertexBufferCount(), before);
    ASSERT_TRUE(LoadAndLink(FlareChunk(1, {"GLOW"})));
    EXPECT_NE(flare->GetVertexBuffer(), nullptr);
    // Linking again makes a new buffer and must release the old one, so the total stays one above
    // the start.
    flare->LinkHandles();
    EXPECT_EQ(renderer.GetVertexBufferCount(), before + 1);
}

TEST_F(FlareTest, UnseenFlaresQueueNothing)
{
    ASSERT_TRUE(LoadAndLink(FlareChunk(1, {"GLOW"})));
    // Sine and cosine of 45°, which make the quarter turn about y that lays the node's z axis
    // across the view.
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vec3f position;
        Quat rotation;
        float scale;
    };
    const Case cases[] = {
        {"at a view depth of 1", {0.0f, 0.0f, 1.0f}, kFacingCamera, 1.0f},
        {"behind the camera", {0.0f, 0.0f, -10.0f}, kFacingCamera, 1.0f},
        {"its axis across the view", {0.0f, 0.0f, 10.0f}, Quat(0.0f, s, 0.0f, s), 1.0f},
        {"its axis away from the camera", {0.0f, 0.0f, 10.0f}, Quat(), 1.0f},
        {"a negative scale", {0.0f, 0.0f, 10.0f}, kFacingCamera, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceNode(c.position, c.rotation, c.scale);
        FlareView view;
        EXPECT_FALSE(flare->IsVisible(context, view));
        flare->Draw(context, nullptr);
        // All cases share one frame's list, so a record from any of them would also fail those
        // after it.
        EXPECT_TRUE(Records().empty());
    }
    PlaceNode({0.0f, 0.0f, 10.0f}, kFacingCamera, 1.0f);
    // The node is back where a flare can be seen, so only the enabled byte can hold this draw
    // back.
    flare->enabled = 0;
    flare->Draw(context, nullptr);
    EXPECT_TRUE(Records().empty());
}

TEST_F(FlareTest, TheQueryTheConstantTheChainedElementsAndTheClosingRecordAreQueued)
{
    ASSERT_TRUE(LoadAndLink(FlareChunk(1, {"GLOW", "RING"})));
    PlaceNode({0.0f, 0.0f, 10.0f}, kFacingCamera, 1.0f);
    // Puts a world matrix into the draw state beforehand, so the test can see that the query is
    // queued without it and that the draw puts it back afterwards.
    ObjConstant_Z* world = renderer.AllocPacket(PacketType::WorldMatrix);
    flare->Draw(context, nullptr);
    const std::vector<DrawRecord>& records = Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].drawKind, FlarePc_Z::kQueryKind);
    EXPECT_EQ(records[0].renderStateMask, 1);
    // A slot returns the general packet type, so it is cast to the one its kind stands for.
    const auto* query = reinterpret_cast<const VizQueryConstant_Z*>(records[0].packets.Slot(PacketType::VizQuery));
    ASSERT_NE(query, nullptr);
    // The node lies straight ahead of the camera, which puts the query in the middle of the 800 by
    // 600 viewport.
    EXPECT_FLOAT_EQ(query->reg[0].x, 400.0f);
    EXPECT_FLOAT_EQ(query->reg[0].y, 300.0f);
    EXPECT_FLOAT_EQ(query->reg[0].w, 32.0f);
    EXPECT_EQ(records[0].packets.Slot(PacketType::WorldMatrix), nullptr);
    const auto* constant = reinterpret_cast<const FlareConstant_Z*>(records[1].packets.Slot(PacketType::Flare));
    ASSERT_NE(constant, nullptr);
    EXPECT_FLOAT_EQ(constant->reg[0].z, 1.0f);   // facing the camera squarely
    EXPECT_FLOAT_EQ(constant->reg[0].w, 1.0f);   // the node's scale
    EXPECT_EQ(records[1].material, first);
    // Each record names the index of the one it follows: the first element follows the query at 0,
    // and the second follows the first at 1. The closing record has -1 and follows none.
    EXPECT_EQ(records[1].previousRecord, 0);
    EXPECT_EQ(records[2].material, second);
    EXPECT_EQ(records[2].previousRecord, 1);
    EXPECT_EQ(records[1].renderStateMask, 0x1C);
    EXPECT_EQ(records[3].drawKind, FlarePc_Z::kClosingKind);
    EXPECT_EQ(records[3].previousRecord, -1);
    // The view mode and the transform are back as they were, and what is drawn next does not carry
    // the flare's packet, whose registers are the bone palettes'.
    EXPECT_EQ(renderer.viewMode, 0);
    EXPECT_EQ(renderer.GetDrawState().packets.Slot(PacketType::WorldMatrix), world);
    EXPECT_EQ(renderer.GetDrawState().packets.Slot(PacketType::Flare), nullptr);
}

TEST_F(FlareTest, TheQueryLiesAtNineTenthsOfTheViewportCamerasFarDistance)
{
    // The camera's far plane where the viewport has a camera, else the renderer's draw distance.
    struct FarCameraLink final : SceneObjectLink {
        uint32_t NodeFlags(const Node_Z&) const override { return 0; }
        uint32_t MaterialKey(const Material_Z&) const override { return 0; }
        uint32_t BitmapKey(const Bitmap_Z&) const override { return 0; }
        int32_t DeviceTexture(const Bitmap_Z&) const override { return -1; }
        Bitmap_Z* MakeTargetBitmap(uint16_t, int32_t, int32_t) override { return nullptr; }
        void ReleaseTargetBitmap(Bitmap_Z*) override {}
        bool ViewportCameraOf(const Viewport_Z&, ViewportCamera& out) const override
        {
            out.farPlane = 500.0f;
            return true;
        }
    } link;
    ASSERT_TRUE(LoadAndLink(FlareChunk(1, {"GLOW"})));
    // Without a link the depth comes from this distance, 10 × 0.9 = 9; with the link it comes from
    // the camera, 500 × 0.9 = 450.
    renderer.farDrawDistance = 10.0f;
    flare->Draw(context, nullptr);
    renderer.SetSceneObjectLink(&link);
    flare->Draw(context, nullptr);
    // The link is a local object, so the renderer must drop it before the test returns.
    renderer.SetSceneObjectLink(nullptr);
    const std::vector<DrawRecord>& records = Records();
    ASSERT_EQ(records.size(), 6u);
    // One element gives three records per draw, so the second draw's query is at index 3.
    for (const auto& [index, depth] : {std::pair{0, 9.0f}, {3, 450.0f}}) {
        const auto* query = reinterpret_cast<const VizQueryConstant_Z*>(records[index].packets.Slot(PacketType::VizQuery));
        ASSERT_NE(query, nullptr);
        EXPECT_FLOAT_EQ(query->reg[0].z, depth);
    }
}

TEST_F(FlareTest, AnOccludingFlareChainsItsOccluderAndSwitchesTheElementsMaterialModes)
{
    ASSERT_TRUE(LoadAndLink(FlareChunk(1, {"GLOW", "RING", "GLOW"})));
    // Set after loading and linking, so the flag affects only how the flare is drawn.
    flare->flags |= Flare_Z::kFlagOccluder;
    // The second material starts with the bit its element has to switch off, so the check below
    // sees it cleared and not merely absent.
    second->flags = 0x4000;
    flare->Draw(context, nullptr);
    const std::vector<DrawRecord>& records = Records();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[1].renderStateMask, 0x28);
    EXPECT_EQ(records[1].previousRecord, 0);
    EXPECT_EQ(records[1].material, nullptr);
    ASSERT_NE(records[1].primitive, nullptr);
    // Each element takes four vertices, so the occluder's follow the three elements at 3 × 4 = 12,
    // and the last element's start at 2 × 4 = 8.
    EXPECT_EQ(records[1].primitive->vertexStart, 12u);
    EXPECT_EQ(records[2].renderStateMask, 0x38);
    EXPECT_EQ(records[3].renderStateMask, 0x14);
    EXPECT_EQ(records[4].renderStateMask, 0x14);
    EXPECT_EQ(records[4].previousRecord, 3);
    EXPECT_EQ(records[4].primitive->vertexStart, 8u);
    // Drawing changes flags on the material itself, not on the record. Elements that share a
    // material therefore share the result, and the mask looks only at the two bits concerned.
    EXPECT_EQ(second->flags & 0x5000, 0x1000u);   // element 1: 0x1000 on, 0x4000 off
    EXPECT_EQ(first->flags & 0x5000, 0x4000u);    // element 2 shares the first's material
}

TEST_F(FlareTest, AScreenPositionOutsideTheViewportIsClamped32PixelsInside)
{
    ASSERT_TRUE(LoadAndLink(FlareChunk(1, {"GLOW"})));
    // Far to the right and far below at a depth of 10, so both coordinates fall off the screen.
    // With 32 pixels kept free they stop at 800 - 32 = 768 and 600 - 32 = 568; screen y grows
    // downwards.
    PlaceNode({500.0f, -500.0f, 10.0f}, kFacingCamera, 1.0f);
    flare->Draw(context, nullptr);
    ASSERT_FALSE(Records().empty());
    const auto* query = reinterpret_cast<const VizQueryConstant_Z*>(Records()[0].packets.Slot(PacketType::VizQuery));
    ASSERT_NE(query, nullptr);
    EXPECT_FLOAT_EQ(query->reg[0].x, 768.0f);
    EXPECT_FLOAT_EQ(query->reg[0].y, 568.0f);
}

TEST_F(FlareTest, FlareDataClonesToAFlareDataOfTheSameKey)
{
    FlareDataPc_Z& data = classes.Make<FlareDataPc_Z>("FlareData_Z", "FLAREDATA");
    Handle_Z copy;
    data.Clone(copy, Handle_Z());
    // The copy is fetched by its handle, because the original and the copy share one name key and
    // a search by key could not tell them apart.
    auto* cloned = classes.Get<FlareDataPc_Z>(copy);
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, &data);
    EXPECT_EQ(cloned->GetNameKey(), data.GetNameKey());
}
