/*
 * Draws meshes through a recording renderer and checks which records MeshPc_Z queues, in what
 * order and with which kind, state mask, distance and material. Draw sets up the renderer's draw
 * state and then begins a record, so the recorder copies that state at the moment of the call. The
 * fixture makes meshes and materials through a class manager and puts the renderer and matrix
 * buffers into global slots for the length of a test. Further tests cover lighting, fading, morph
 * and volume packets, the placeholder and advertising surfaces.
 */
#include "engine/geometry/MeshData_Z.h"
#include "engine/geometry/MeshPc_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/AdImpressionLink.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/RenderPackets.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

BaseObject_Z* ConstructDrawnMeshMaterial()
{
    return new Material_Z();
}

// The class is registered as Mesh_Z but builds a MeshPc_Z, which is the type the tests ask Make
// for.
BaseObject_Z* ConstructDrawnMesh()
{
    return new MeshPc_Z();
}

/// What a queued record carried.
struct QueuedMeshRecord {
    // Points into the mesh's own primitive vector, so tests can tell primitives apart by address.
    // Adding primitives after a draw may move the vector and leave this dangling.
    const PrimitiveRecord* primitive;
    uint8_t kind;
    uint16_t state;
    float distance;
    const Material_Z* material;
};

/// A renderer that keeps every record asked for.
class MeshRecordingRenderer : public Renderer_Z {
public:
    // The draw state is reused from record to record, so its fields are copied here. The returned
    // index serves as the record handle, and that is what chained records name as their
    // predecessor.
    int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t) override
    {
        const DrawState& s = GetDrawState();
        queued.push_back({primitive, s.drawKind, s.renderStateMask, s.depthKey, s.material});
        return static_cast<int32_t>(queued.size()) - 1;
    }
    void SetMaterial(Material_Z* material) override
    {
        // The draw state must still receive the material, because BeginDrawRecord reads it from
        // there. The base class is not called.
        GetDrawState().material = material;
        ++materialChanges;
    }

    // Keeps a copy of the lighting input, then lets the base class do its own work, so state such
    // as the light camera position can be checked too.
    bool SetObjectLighting(const DrawInfo& info) override
    {
        lit.push_back(info);
        return Renderer_Z::SetObjectLighting(info);
    }
    // Counts the draws that are lit without a light environment. It also serves as a sign that a
    // draw got as far as its lighting.
    void SetOmniLights(const DrawInfo&) override { ++omniOnly; }
    // Goes on through the virtual BeginDrawRecord, so chained records also appear in the queue,
    // with the next index, and a derived recorder sees them as well.
    int32_t BeginChainedDrawRecord(int32_t previous, PrimitiveRecord* primitive, uint8_t option) override
    {
        chainedAfter.push_back(previous);
        return BeginDrawRecord(primitive, option);
    }
    ObjConstant_Z* AllocPacket(PacketType type) override
    {
        // Volume and morph packets are made anew for each request and owned here, so their
        // registers can be read after the draw. The unique_ptr keeps each packet at a fixed
        // address while the vector grows. Other packet types come from the base renderer.
        if (type == PacketType::Volume) {
            volumePackets.push_back(std::make_unique<VolumeConstant_Z>());
            return volumePackets.back().get();
        }
        if (type != PacketType::TargetMorph)
            return Renderer_Z::AllocPacket(type);
        morphPackets.push_back(std::make_unique<TargetMorphConstant_Z>());
        return morphPackets.back().get();
    }

    std::vector<QueuedMeshRecord> queued;
    int materialChanges = 0;
    std::vector<DrawInfo> lit;
    int omniOnly = 0;
    std::vector<int32_t> chainedAfter;
    std::vector<std::unique_ptr<TargetMorphConstant_Z>> morphPackets;
    std::vector<std::unique_ptr<VolumeConstant_Z>> volumePackets;
};

/// A mesh made through the class manager (so that its payload counts as present) on a node 10
/// units from the camera, with its primitive records given directly.
class MeshDrawTest : public testing::Test {
protected:
    MeshDrawTest()
    {
        // Both classes must be registered before Make can build objects of them by name.
        classes->RegisterClass(nullptr, "Material_Z", &ConstructDrawnMeshMaterial);
        classes->RegisterClass(nullptr, "Mesh_Z", &ConstructDrawnMesh);
        mesh = &classes.Make<MeshPc_Z>("Mesh_Z", "BOX");
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, 0.0f, 10.0f));
        node.SetWorldMatrix(matrix);
        // With the node holding this mesh, Draw works out the fade from the mesh and node. Tests
        // that want to set the context's drawAlpha themselves set this pointer to null.
        node.object = mesh;
        context.currentNode = &node;
        // Asks for the measured distance to the node, 10 here, in place of the sum of the
        // context's distance terms.
        context.distanceFlags = DrawContext::kExactDistance;
    }
    ~MeshDrawTest() override
    {
        // The node member is destroyed after this body, when the mesh is already gone, so the link
        // is cut first. The material handles are dropped before the objects they name are deleted.
        node.object = nullptr;
        mesh->materials.Clear();
        classes.DeleteAll();
    }

    /// A material of the flag word, added to the mesh's list.
    Material_Z& AddMaterial(const char* name, uint32_t flags)
    {
        Material_Z& material = classes.Make<Material_Z>("Material_Z", name);
        material.flags = flags;
        mesh->materials.Add(material.GetHandle());
        return material;
    }
    // The default format differs from kMorphFormat, so such a primitive draws without morph
    // targets. The index refers to the mesh's material list in the order of the AddMaterial calls.
    void AddPrimitive(int16_t materialIndex, uint16_t format = 46)
    {
        PrimitiveRecord primitive;
        primitive.materialIndex = materialIndex;
        primitive.declaration = format;
        primitive.primitiveCount = 1;
        mesh->primitives.push_back(primitive);
    }

    TestClassManager classes;
    MeshRecordingRenderer renderer;
    // Declared after the renderer and so destroyed before it; the global slot lets go while the
    // renderer still exists. The matrix buffers below follow the same order.
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    MeshPc_Z* mesh = nullptr;
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    Node_Z node;
    DrawContext context;
};

} // namespace

TEST_F(MeshDrawTest, MaterialTypesSetTheRecordKindAndState)
{
    struct Case {
        uint32_t flags;
        uint8_t kind;
        uint16_t state;
    };
    // The low bits give the material type and the higher ones change its result. For type 1,
    // 0x8000 takes 0x80 out of the state, from 0xAF to 0x2F; for type 3, 0x100000 adds 0x40, from
    // 0x8F to 0xCF. Bit 0x20 moves types 3, 18 and 20 away from kind 2.
    const Case cases[] = {
        {1, 2, 0xAF},
        {1 | 0x8000, 2, 0x2F},
        {17, 2, 0xAF},
        {19 | 0x8000, 2, 0x2F},
        {18, 2, 0x8F},
        {20 | 0x400000, 2, 0x108F},
        {18 | 0x20, 0x13, 0x1F},
        {20 | 0x20 | 0x10000, 0x12, 0x1F},
        {3, 2, 0x8F},
        {3 | 0x100000, 2, 0xCF},
        {3 | 0x20, 0x13, 0x1D},
        {3 | 0x20 | 0x40000, 0x0D, 0x1F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Each case needs its material at index 0 and its record first in the queue, so all three
        // lists start empty.
        mesh->materials.Clear();
        mesh->primitives.clear();
        renderer.queued.clear();
        AddMaterial("M", c.flags);
        AddPrimitive(0);
        mesh->Draw(context, nullptr);
        ASSERT_EQ(renderer.queued.size(), 1u);
        EXPECT_EQ(renderer.queued[0].kind, c.kind);
        EXPECT_EQ(renderer.queued[0].state, c.state);
        EXPECT_FLOAT_EQ(renderer.queued[0].distance, 10.0f);
        EXPECT_EQ(renderer.queued[0].primitive, &mesh->primitives[0]);
    }
}

TEST_F(MeshDrawTest, TheRendererMasksShapeTheState)
{
    // Type 1 normally gives 0xAF. The first mask adds 0x400, and the second keeps all bits of the
    // result: 0xAF becomes 0x4AF.
    renderer.SetRenderStateMasks(0x400, 0x4FF);
    AddMaterial("M", 1);
    AddPrimitive(0);
    mesh->Draw(context, nullptr);
    ASSERT_EQ(renderer.queued.size(), 1u);
    EXPECT_EQ(renderer.queued[0].state, 0x4AF);
}

TEST_F(MeshDrawTest, TheShadowPathMeshDrawsOpaqueMaterialsAsKind15)
{
    mesh->flags |= MeshPc_Z::kFlagShadowPath;
    // The same flags on an ordinary mesh give kind 2 and state 0xCF. On the shadow path the kind
    // is 15 and the 0x40 from flag 0x100000 is absent.
    AddMaterial("M", 3 | 0x100000);
    AddPrimitive(0);
    mesh->Draw(context, nullptr);
    ASSERT_EQ(renderer.queued.size(), 1u);
    EXPECT_EQ(renderer.queued[0].kind, 15);
    EXPECT_EQ(renderer.queued[0].state, 0x8F);
}

TEST_F(MeshDrawTest, HiddenMaterialsSkipTheirPrimitivesAndSharedMaterialsAreSetOnce)
{
    const Material_Z& hidden = AddMaterial("HIDDEN", 1 | MeshPc_Z::kMaterialHidden);
    const Material_Z& shown = AddMaterial("SHOWN", 1);
    (void)hidden;
    AddPrimitive(0);
    AddPrimitive(0);
    AddPrimitive(1);
    AddPrimitive(1);
    mesh->Draw(context, nullptr);
    // Primitives 0 and 1 use the hidden material and leave no record. The four primitives cause
    // two material changes in all, so a run sharing a material does not set it again for each
    // primitive.
    ASSERT_EQ(renderer.queued.size(), 2u);
    EXPECT_EQ(renderer.queued[0].primitive, &mesh->primitives[2]);
    EXPECT_EQ(renderer.queued[1].primitive, &mesh->primitives[3]);
    EXPECT_EQ(renderer.queued[0].material, &shown);
    EXPECT_EQ(renderer.materialChanges, 2);
}

TEST_F(MeshDrawTest, MorphFormatPrimitivesAreSkippedWithoutMorphTargets)
{
    AddMaterial("M", 1);
    // The mesh has no channels and the draw gets no instance data, so there is no source for a
    // morph packet. Only the plain primitive after it is queued.
    AddPrimitive(0, MeshPc_Z::kMorphFormat);
    AddPrimitive(0);
    mesh->Draw(context, nullptr);
    ASSERT_EQ(renderer.queued.size(), 1u);
    EXPECT_EQ(renderer.queued[0].primitive, &mesh->primitives[1]);
}

TEST_F(MeshDrawTest, MorphFormatPrimitivesTakeTheMorphPacketOfTheFirstTargetOrOfTheInstance)
{
    // The two pointers serve only as identities to compare and must not be followed. That is why
    // the vertex buffer list is cleared at the end, before the fixture deletes the mesh.
    auto* targetBuffer = reinterpret_cast<VertexBuffer_Z*>(0x10);
    auto* instanceBuffer = reinterpret_cast<VertexBuffer_Z*>(0x20);
    mesh->geometry.vertexBuffers.Add(MeshVertexBuffer{-1, 0, 12, 0, nullptr});
    mesh->geometry.vertexBuffers.Add(MeshVertexBuffer{-1, 0, 12, 0, targetBuffer});
    mesh->channels.Resize(1);
    // The value of the first channel is a 0-based vertex buffer index; 1 picks the second buffer,
    // the one holding targetBuffer.
    mesh->channels.channels[0].value = 1;
    AddMaterial("M", 1);
    AddPrimitive(0, MeshPc_Z::kMorphFormat);
    AddPrimitive(0);
    MeshData_Z data;
    data.morphWeight = 0.25f;
    mesh->Draw(context, &data);
    ASSERT_EQ(renderer.queued.size(), 2u);
    // Two primitives are queued but only the morph-format one asks for a packet.
    ASSERT_EQ(renderer.morphPackets.size(), 1u);
    EXPECT_EQ(renderer.morphPackets[0]->morphTarget, targetBuffer);
    EXPECT_FLOAT_EQ(renderer.morphPackets[0]->reg[0].x, 0.25f);

    // A buffer on the instance wins over the mesh's first target, and the weight becomes 1
    // although morphWeight is still 0.25. Packets add up over both draws, so the second draw's
    // packet is at index 1.
    data.morphBuffer = instanceBuffer;
    mesh->Draw(context, &data);
    ASSERT_EQ(renderer.morphPackets.size(), 2u);
    EXPECT_EQ(renderer.morphPackets[1]->morphTarget, instanceBuffer);
    EXPECT_FLOAT_EQ(renderer.morphPackets[1]->reg[0].x, 1.0f);
    mesh->geometry.vertexBuffers.Clear();
}

TEST_F(MeshDrawTest, TwoPassMaterialsQueueFourRecordsTwoOfThemChained)
{
    AddMaterial("TWO", 13);
    AddPrimitive(0);
    mesh->Draw(context, nullptr);
    // One primitive gives two pairs: kind 21 twice, then kind 22 twice. The second record of each
    // pair is chained to the first, so record 1 names 0 and record 3 names 2.
    ASSERT_EQ(renderer.queued.size(), 4u);
    const uint8_t kinds[] = {21, 21, 22, 22};
    const uint16_t states[] = {0x103, 0x11D, 0x83, 0x9D};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(renderer.queued[i].kind, kinds[i]);
        EXPECT_EQ(renderer.queued[i].state, states[i]);
    }
    EXPECT_EQ(renderer.chainedAfter, (std::vector<int32_t>{0, 2}));
}

TEST_F(MeshDrawTest, TheDrawClearsTextureOverrideZeroAtTheEnd)
{
    Bitmap_Z bitmap;
    // The override is in place before the draw starts. Draw must drop it at the end, or the next
    // mesh drawn would inherit the bitmap.
    renderer.SetTextureOverride(&bitmap, 0);
    AddMaterial("M", 1);
    AddPrimitive(0);
    mesh->Draw(context, nullptr);
    EXPECT_EQ(renderer.GetDrawState().textures[0], nullptr);
}

TEST_F(MeshDrawTest, TheInstanceBoundMaterialReplacesTheMeshMaterial)
{
    AddMaterial("PAINT", 1);
    Material_Z& livery = classes.Make<Material_Z>("Material_Z", "LIVERY");
    // These flags give kind 0x13 where the mesh's own material would give 2, so the kind shows
    // that the record was built from the replacement and not merely labelled with it.
    livery.flags = 18 | 0x20;
    MeshData_Z data;
    // Bound materials are matched by index: entry 0 replaces the mesh's material 0.
    data.boundMaterials.Add(livery.GetHandle());
    AddPrimitive(0);
    mesh->Draw(context, &data);
    ASSERT_EQ(renderer.queued.size(), 1u);
    EXPECT_EQ(renderer.queued[0].material, &livery);
    EXPECT_EQ(renderer.queued[0].kind, 0x13);
    data.boundMaterials.Clear();
}

TEST_F(MeshDrawTest, AFadingTranslucentPrimitiveQueuesASecondRecordJustBeyond)
{
    node.object = nullptr;      // another object's node: the context's fade stands
    context.drawAlpha = 0.5f;
    AddMaterial("M", 3 | 0x20);
    AddPrimitive(0);
    mesh->Draw(context, nullptr);
    // The extra record comes first, with state 0x83 and a distance a little over 10. The second
    // has the state and distance this material gets without a fade.
    ASSERT_EQ(renderer.queued.size(), 2u);
    EXPECT_EQ(renderer.queued[0].state, 0x83);
    EXPECT_GT(renderer.queued[0].distance, 10.0f);
    EXPECT_LT(renderer.queued[0].distance, 10.01f);
    EXPECT_EQ(renderer.queued[1].state, 0x1D);
    EXPECT_FLOAT_EQ(renderer.queued[1].distance, 10.0f);
}

TEST_F(MeshDrawTest, AFadeBelowAHundredthQueuesNothing)
{
    node.object = nullptr;
    // Half of the 0.01 limit, so even an opaque material leaves no record.
    context.drawAlpha = 0.005f;
    AddMaterial("M", 1);
    AddPrimitive(0);
    mesh->Draw(context, nullptr);
    EXPECT_TRUE(renderer.queued.empty());
}

TEST_F(MeshDrawTest, AMeshWithoutPayloadQueuesNothing)
{
    // Materials alone do not count as a payload. With no primitives and no placeholder node in the
    // context, there is nothing to queue.
    AddMaterial("M", 1);
    mesh->Draw(context, nullptr);
    EXPECT_TRUE(renderer.queued.empty());
}

TEST_F(MeshDrawTest, TheMeshIsLitByItsContextsLightEnvironmentFromTheCamera)
{
    AddMaterial("LIT", 1);
    AddPrimitive(0);
    context.cameraPosition = {1.0f, 2.0f, 3.0f, 1.0f};
    mesh->Draw(context, nullptr);
    // Without a light environment the draw takes the omni-only route, and SetObjectLighting is not
    // called.
    EXPECT_TRUE(renderer.lit.empty());
    EXPECT_EQ(renderer.omniOnly, 1);

    context.hasLightEnvironment = 1;
    context.lightEnvironment.sunColour = {0.5f, 0.5f, 0.5f};
    mesh->Draw(context, nullptr);
    // The environment, the mesh flags and the presence of a node are passed on, and the camera
    // position reaches the renderer. The queue was not cleared, so its two records are one from
    // each draw.
    ASSERT_EQ(renderer.lit.size(), 1u);
    EXPECT_TRUE(renderer.lit[0].hasNode);
    EXPECT_EQ(renderer.lit[0].objectFlags, mesh->flags);
    EXPECT_FLOAT_EQ(renderer.lit[0].environment.sunColour.x, 0.5f);
    EXPECT_FLOAT_EQ(renderer.lightCameraPosition.y, 2.0f);
    EXPECT_EQ(renderer.queued.size(), 2u);
}

TEST_F(MeshDrawTest, TheDistanceIsTheContextsTwoTermsUnlessItAsksForTheExactOne)
{
    AddMaterial("M", 1);
    AddPrimitive(0);
    context.distanceTerms[0] = 3.0f;
    context.distanceTerms[1] = 4.5f;
    struct Case {
        uint8_t flags;
        float distance;
    };
    // The two terms add up to 7.5. The value 0x7F sets the seven low bits and still gives the sum,
    // so none of them asks for the exact distance, which is 10.
    for (const Case c : {Case{0, 7.5f}, Case{0x7F, 7.5f}, Case{DrawContext::kExactDistance, 10.0f}}) {
        SCOPED_TRACE(c.flags);
        renderer.queued.clear();
        context.distanceFlags = c.flags;
        mesh->Draw(context, nullptr);
        ASSERT_EQ(renderer.queued.size(), 1u);
        EXPECT_FLOAT_EQ(renderer.queued[0].distance, c.distance);
        // The renderer's own draw distance has to agree with the one in the record.
        EXPECT_FLOAT_EQ(renderer.drawDistance, c.distance);
    }
}

TEST_F(MeshDrawTest, TheOverrideMaterialStandsInOnNodesThatAcceptItUnderTheOverrideMode)
{
    const Material_Z& own = AddMaterial("OWN", 1);
    Material_Z& replacement = classes.Make<Material_Z>("Material_Z", "OVERRIDE");
    replacement.flags = 3 | 0x20;
    context.overrideMaterial = replacement.GetHandle();
    AddPrimitive(0);
    struct Case {
        uint32_t mode;
        uint32_t nodeFlag;
        const Material_Z* material;
    };
    // The override needs both the mode in the context and bit 0x20000000 on the node. The second
    // and third rows each leave one out and get the mesh's own material.
    const Case cases[] = {
        {DrawContext::kModeOverrideMaterial, 0x20000000u, &replacement},
        {DrawContext::kModeOverrideMaterial, 0, &own},
        {0, 0x20000000u, &own},
    };
    // The bit is added to the saved flags for each case, so a case without it does not inherit it
    // from the one before.
    const uint32_t flags = node.flags;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode | c.nodeFlag);
        renderer.queued.clear();
        context.modeWord = c.mode;
        node.flags = flags | c.nodeFlag;
        mesh->Draw(context, nullptr);
        ASSERT_EQ(renderer.queued.size(), 1u);
        EXPECT_EQ(renderer.queued[0].material, c.material);
    }
    node.flags = flags;
}

TEST_F(MeshDrawTest, AnAbsentPayloadDrawsThePlaceholderAtFullFadeOnlyUnderItsDisplayFlag)
{
    // The context refers to the placeholder by handle, so its node has to be made by the class
    // manager, which needs the class registered.
    classes->RegisterClass(nullptr, "Node_Z", []() -> BaseObject_Z* { return new Node_Z(); });
    auto& stand = classes.Make<MeshPc_Z>("Mesh_Z", "PLACEHOLDER");
    Material_Z& material = classes.Make<Material_Z>("Material_Z", "QUESTION");
    material.flags = 1;
    stand.materials.Add(material.GetHandle());
    PrimitiveRecord primitive;
    primitive.materialIndex = 0;
    primitive.primitiveCount = 1;
    stand.primitives.push_back(primitive);
    Node_Z& placeholder = classes.Make<Node_Z>("Node_Z", "PLACEHOLDER_NODE");
    placeholder.object = &stand;
    context.placeholderNode = placeholder.GetHandle();
    AddMaterial("M", 1);    // the drawn mesh has materials but no primitives: its payload is absent

    // The debug flags are global and outlive this test, so the old word is kept and written back
    // at the end.
    const uint32_t saved = gData.debugFlags[0].load();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        renderer.queued.clear();
        gData.debugFlags[0] = shown ? saved | MeshPc_Z::kDisplayPlaceholders : saved & ~MeshPc_Z::kDisplayPlaceholders;
        node.object = nullptr;
        // Set again on each pass, so the 1.0 found after the shown pass must come from drawing the
        // placeholder, which ignores the 0.3 fade.
        context.drawAlpha = 0.3f;
        mesh->Draw(context, nullptr);
        ASSERT_EQ(renderer.queued.size(), shown ? 1u : 0u);
        if (shown) {
            EXPECT_EQ(renderer.queued[0].primitive, &stand.primitives[0]);
            EXPECT_EQ(renderer.queued[0].material, &material);
            EXPECT_FLOAT_EQ(context.drawAlpha, 1.0f);
        }
    }
    gData.debugFlags[0] = saved;
    // Both links are cut before the fixture deletes the objects, as its destructor does for its
    // own node and mesh.
    placeholder.object = nullptr;
    stand.materials.Clear();
}

TEST_F(MeshDrawTest, AFadeBetweenTheCutAndAHundredthStillAsksForThePayloadButQueuesNothing)
{
    // Fade-out 100 at opacity 0.5: 0.5, 0.25, 0 and -10 at 100, 110, 120 and 130 units; the last
    // two go as far as the lighting (the payload is asked for) and queue nothing.
    mesh->fadeDistance = 100.0f;
    // This opacity scales the fade: at 100 units the result is 0.5, not 1. The node still holds
    // the mesh here, so Draw overwrites the context's drawAlpha.
    node.extraFactors[3] = 0.5f;
    AddMaterial("M", 1);
    AddPrimitive(0);
    struct Case {
        float distance;
        float fade;
        size_t records;
    };
    for (const Case c : {Case{100.0f, 0.5f, 1}, Case{110.0f, 0.25f, 1}, Case{120.0f, 0.0f, 0}, Case{130.0f, -10.0f, 0}}) {
        SCOPED_TRACE(c.distance);
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, 0.0f, c.distance));
        node.SetWorldMatrix(matrix);
        renderer.queued.clear();
        // The count runs on over all draws, so each case compares with the value just before its
        // own. One more means the draw reached the lighting, even where no record follows.
        const int lit = renderer.omniOnly;
        mesh->Draw(context, nullptr);
        EXPECT_NEAR(context.drawAlpha, c.fade, 1e-4f);
        EXPECT_EQ(renderer.queued.size(), c.records);
        EXPECT_EQ(renderer.omniOnly, lit + 1);
    }
    // Past the cut at -50 the draw ends before the lighting.
    Mat4x4 far = Mat4x4::Identity();
    far.SetTranslation(Vec3f(0.0f, 0.0f, 200.0f));
    node.SetWorldMatrix(far);
    // An unchanged count is what tells this early end from the cases at 120 and 130 units, which
    // also queue nothing.
    const int lit = renderer.omniOnly;
    mesh->Draw(context, nullptr);
    EXPECT_EQ(renderer.omniOnly, lit);
}

TEST_F(MeshDrawTest, TheShadowVolumeIsOneChainedRunOfKind14AfterItsVolumePacket)
{
    // Draw would skip a hidden material and a morph-format primitive without targets. The shadow
    // volume takes in all three primitives regardless.
    AddMaterial("HIDDEN", 1 | MeshPc_Z::kMaterialHidden);
    AddPrimitive(0, MeshPc_Z::kMorphFormat);
    AddPrimitive(0);
    AddPrimitive(0);
    mesh->volumeLength = 2.5f;
    mesh->DrawShadowVolume(context, nullptr);
    ASSERT_EQ(renderer.queued.size(), 3u);
    for (const QueuedMeshRecord& record : renderer.queued) {
        EXPECT_EQ(record.kind, 14);
        EXPECT_EQ(record.state, 0xA21);
        EXPECT_FLOAT_EQ(record.distance, 200000.0f);
    }
    // The first record is chained to -1, meaning no predecessor, and each later one to the record
    // before it. The whole run shares one volume packet, whose first register carries the mesh's
    // volume length.
    EXPECT_EQ(renderer.chainedAfter, (std::vector<int32_t>{-1, 0, 1}));
    EXPECT_FLOAT_EQ(renderer.drawDistance, 200000.0f);
    ASSERT_EQ(renderer.volumePackets.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.volumePackets[0]->reg[0].y, 2.5f);
    EXPECT_FLOAT_EQ(renderer.volumePackets[0]->reg[1].y, -1.0f);
    EXPECT_FLOAT_EQ(renderer.volumePackets[0]->reg[2].y, 1.0f);
}

namespace {

/// An advertising side that shows its advertisement on every surface it is asked about.
class ShowingAdvertLink : public AdImpressionLink {
public:
    bool MeasureImpression(Renderer_Z& renderer, const DrawContext&, const MeshAdSurface& surface) override
    {
        // The normal is kept to identify which surface was asked about. Returning true goes with
        // the advertisement having been put on texture 1.
        measured.push_back(surface.normal);
        renderer.SetTextureOverride(&advert, 1);
        return true;
    }
    Bitmap_Z advert;
    std::vector<Vec3f> measured;
};

/// What texture 1 held when each record was queued.
class AdvertRecordingRenderer : public MeshRecordingRenderer {
public:
    int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t option) override
    {
        // Read while the record is being queued, since the override is gone again by the time the
        // draw returns.
        textureOne.push_back(GetDrawState().textures[1]);
        return MeshRecordingRenderer::BeginDrawRecord(primitive, option);
    }
    std::vector<const Bitmap_Z*> textureOne;
};

} // namespace

TEST(MeshAdvertDraw, AnAdvertisingSurfaceIsMeasuredAndShowsItsAdvertOnlyForItsOwnRecord)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "Material_Z", &ConstructDrawnMeshMaterial);
    classes->RegisterClass(nullptr, "Mesh_Z", &ConstructDrawnMesh);
    AdvertRecordingRenderer renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    ShowingAdvertLink link;
    // The link belongs to the renderer, not the mesh, and has to be set before the draw for
    // surfaces to be measured.
    renderer.SetAdImpressionLink(&link);

    auto& mesh = classes.Make<MeshPc_Z>("Mesh_Z", "BOARD");
    Material_Z& board = classes.Make<Material_Z>("Material_Z", "BOARD");
    board.flags = 24;
    mesh.materials.Add(board.GetHandle());
    mesh.geometry.adSurfaces.Add(MeshAdSurface{{}, Vec3f(0.0f, 0.0f, -1.0f)});
    // The first draw shows the surface; the second, of the same material, has none.
    for (int32_t surface : {0, -1}) {
        // Draw records and primitives are filled in step, so a primitive finds its surface through
        // the draw record of the same index. Surface numbers are 0-based here, with -1 for none.
        MeshDrawRecord draw;
        draw.adSurface = surface;
        mesh.geometry.draws.push_back(draw);
        PrimitiveRecord primitive;
        primitive.materialIndex = 0;
        primitive.primitiveCount = 1;
        mesh.primitives.push_back(primitive);
    }
    Node_Z node;
    Mat4x4 matrix = Mat4x4::Identity();
    matrix.SetTranslation(Vec3f(0.0f, 0.0f, 10.0f));
    node.SetWorldMatrix(matrix);
    node.object = &mesh;
    DrawContext context;
    context.currentNode = &node;

    mesh.Draw(context, nullptr);
    // Two records but one measurement: the draw with surface -1 never reaches the link.
    ASSERT_EQ(link.measured.size(), 1u);
    EXPECT_EQ(link.measured[0].z, -1.0f);
    ASSERT_EQ(renderer.textureOne.size(), 2u);
    EXPECT_EQ(renderer.textureOne[0], &link.advert);
    // The second record shares the first one's material, so no material change comes between them
    // to reset the texture. The override has to be cleared after the record itself, and none is
    // left after the draw.
    EXPECT_EQ(renderer.textureOne[1], nullptr);
    EXPECT_EQ(renderer.GetDrawState().textures[1], nullptr);
    // The node is a local that outlives DeleteAll, so it must let go of the mesh first.
    node.object = nullptr;
    mesh.materials.Clear();
    classes.DeleteAll();
}
