#include "engine/geometry/RotShapeData_Z.h"
#include "engine/geometry/RotShapePc_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/AnimNameTable.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <class T>
BaseObject_Z* ConstructForShape()
{
    return new T();
}

/// A rotating-shape chunk of n points in a row along x, each with its word, and the materials.
std::vector<uint8_t> ShapeChunk(const std::vector<uint32_t>& words, const std::vector<const char*>& materials,
                                const std::vector<uint32_t>* animationKeys = nullptr, uint16_t variant = 0)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(static_cast<uint32_t>(words.size()));
    for (size_t i = 0; i < words.size(); ++i)
        for (float c : {static_cast<float>(i), 0.0f, 0.0f})
            out.WriteF32(c);
    out.WriteU32(0);                                   // no 16-byte records
    out.WriteU32(static_cast<uint32_t>(words.size()));
    for (uint32_t w : words)
        out.WriteU32(w);
    if (animationKeys != nullptr)
        for (uint32_t k : *animationKeys)
            out.WriteU32(k);
    out.WriteU32(static_cast<uint32_t>(2 * words.size()));
    for (size_t i = 0; i < 2 * words.size(); ++i)
        for (float c : {1.0f, 2.0f, 3.0f})
            out.WriteF32(c);
    out.WriteU32(1);                                   // one 8-byte record
    out.WriteU32(7);
    out.WriteU32(8);
    out.WriteU32(static_cast<uint32_t>(materials.size()));
    for (const char* m : materials)
        out.WriteU32(NameKeyOf(m));
    out.WriteF32(0.0f);                                // no near fade
    out.WriteU16(variant);
    return bytes;
}

class RotShapeTest : public testing::Test {
protected:
    RotShapeTest()
    {
        classes->RegisterClass(nullptr, "Material_Z", &ConstructForShape<Material_Z>);
        classes->RegisterClass(nullptr, "RotShape_Z", &ConstructForShape<RotShapePc_Z>);
        classes->RegisterClass(nullptr, "RotShapeData_Z", &ConstructForShape<RotShapePcData_Z>);
        renderer.Init(800, 600);
        renderer.SetSplitType(1);
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
        shape = &classes.Make<RotShapePc_Z>("RotShape_Z", "CARDS");
        leaf = &classes.Make<Material_Z>("Material_Z", "LEAF");
        glow = &classes.Make<Material_Z>("Material_Z", "GLOW");
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, 0.0f, 10.0f));
        node.SetWorldMatrix(matrix);
        node.object = shape;
        context.currentNode = &node;
        context.distanceFlags = DrawContext::kExactDistance;
    }
    ~RotShapeTest() override
    {
        node.object = nullptr;
        classes.DeleteAll();
        renderer.Close();
    }

    bool LoadAndLink(const std::vector<uint8_t>& chunk)
    {
        ByteReader reader(chunk.data(), chunk.size());
        if (!shape->Load(reader))
            return false;
        shape->LinkHandles();
        shape->PostLink();
        return true;
    }
    const std::vector<DrawRecord>& Records() const { return renderer.GetDrawList(0, renderer.GetFrameListIndex()); }

    TestClassManager classes;
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    RotShapePc_Z* shape = nullptr;
    Material_Z* leaf = nullptr;
    Material_Z* glow = nullptr;
    Node_Z node;
    DrawContext context;
};

} // namespace

TEST_F(RotShapeTest, TheChunkIsReadAndCountsPastThePayloadAreRefused)
{
    ASSERT_TRUE(LoadAndLink(ShapeChunk({0, 1, 0}, {"LEAF", "GLOW"}, nullptr, 3)));
    EXPECT_EQ(shape->points.GetCount(), 3u);
    EXPECT_EQ(shape->frames.GetCount(), 6u);
    EXPECT_EQ(shape->pairs.GetCount(), 1u);
    EXPECT_EQ(shape->spriteVariant, 3);
    ASSERT_EQ(shape->materials.GetCount(), 2u);
    EXPECT_EQ(shape->materials[1].Get(), glow);
    EXPECT_EQ(shape->type, static_cast<uint16_t>(ObjectType::RotShape));
    std::vector<uint8_t> chunk = ShapeChunk({0, 0}, {"LEAF"});
    for (size_t cut : {chunk.size() - 1, size_t{30}, size_t{2}}) {
        SCOPED_TRACE(cut);
        ByteReader reader(chunk.data(), cut);
        EXPECT_FALSE(shape->Load(reader));
        EXPECT_EQ(shape->points.GetCount(), 3u);
    }
    shape->Minimize();
    EXPECT_EQ(shape->points.GetCount() + shape->pointWords.GetCount() + shape->materials.GetCount(), 0u);
    EXPECT_EQ(shape->spriteVariant, 0);
}

TEST_F(RotShapeTest, AnAnimatedShapeReadsASecondBlockOfWordsThatReplacesTheFirst)
{
    AnimNameTable slots;
    ScopedSlot<AnimNameTable> slotNames{gData.animSlotNames, &slots};
    slots.IndexOf(NameKeyOf("SWAY"));
    slots.IndexOf(NameKeyOf("BLINK"));
    shape->flags |= RotShape_Z::kFlagAnimated;
    const std::vector<uint32_t> keys = {NameKeyOf("BLINK"), NameKeyOf("SWAY"), NameKeyOf("NONE")};
    ASSERT_TRUE(LoadAndLink(ShapeChunk({5, 5, 5}, {"LEAF", "GLOW"}, &keys)));
    ASSERT_EQ(shape->pointWords.GetCount(), 3u);
    EXPECT_EQ(shape->pointWords[0], 1u);
    EXPECT_EQ(shape->pointWords[1], 0u);
    EXPECT_EQ(shape->pointWords[2], 0xFFFFFFFFu);   // an unknown key: outside any material list
    // The slots are read as material indexes: the point outside the list is skipped.
    shape->Draw(context, nullptr);
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[0].material, glow);
    EXPECT_EQ(Records()[1].material, leaf);
}

TEST_F(RotShapeTest, EachPointQueuesItsPacketAndRecordByItsMaterial)
{
    Material_Z& hidden = classes.Make<Material_Z>("Material_Z", "HIDDEN");
    ASSERT_TRUE(LoadAndLink(ShapeChunk({0, 0, 1, 2}, {"LEAF", "GLOW", "HIDDEN"})));
    hidden.flags = RotShapePc_Z::kMaterialHidden;
    leaf->flags = 1;
    glow->flags = RotShapePc_Z::kMaterialGlow | Material_Z::kFlagTransparent;
    // No near fade, no fade-out and an opaque node: the fade leaves the context's opacity alone.
    context.drawAlpha = 0.75f;
    shape->RotShape_Z::Draw(context, nullptr);
    EXPECT_FLOAT_EQ(context.drawAlpha, 0.75f);
    context.drawAlpha = 1.0f;
    shape->Draw(context, nullptr);
    const std::vector<DrawRecord>& records = Records();
    ASSERT_EQ(records.size(), 4u);   // two leaves, the glow's query and its sprite; the hidden point none
    EXPECT_EQ(records[0].drawKind, 2);
    EXPECT_EQ(records[0].renderStateMask, 0xF);
    EXPECT_FLOAT_EQ(records[0].depthKey, 10.0f);
    ASSERT_NE(records[0].primitive, nullptr);
    EXPECT_EQ(records[0].primitive->declaration, RotShapePc_Z::kSpriteFormat);
    const auto* packet = reinterpret_cast<const RotShapeConstant_Z*>(records[1].packets.Slot(PacketType::RotShape));
    ASSERT_NE(packet, nullptr);
    EXPECT_FLOAT_EQ(packet->reg[0].x, 1.0f);
    EXPECT_FLOAT_EQ(packet->reg[0].w, 1.0f);
    EXPECT_FLOAT_EQ(packet->reg[1].y, 2.0f);
    EXPECT_FLOAT_EQ(packet->reg[1].w, 1.0f);   // the node's scale
    EXPECT_EQ(records[2].drawKind, 20);
    EXPECT_EQ(records[2].renderStateMask, 1);
    EXPECT_EQ(records[2].material, nullptr);
    EXPECT_NE(records[2].packets.Slot(PacketType::VizQuery), nullptr);
    EXPECT_EQ(records[3].previousRecord, 2);
    EXPECT_EQ(records[3].drawOption, RotShapePc_Z::kGlowArgument);
    EXPECT_EQ(records[3].material, glow);
    EXPECT_EQ(records[3].renderStateMask, 0x1C);
    EXPECT_EQ(renderer.GetDrawState().packets.Slot(PacketType::RotShape), nullptr);
}

TEST_F(RotShapeTest, FadingTranslucentPointsQueueADepthRecordBeyondTheirDepthFirst)
{
    ASSERT_TRUE(LoadAndLink(ShapeChunk({0}, {"LEAF"}, nullptr, 1)));
    leaf->flags = Material_Z::kFlagTransparent;
    node.extraFactors[3] = 0.5f;   // a half-transparent node fades
    shape->Draw(context, nullptr);
    const std::vector<DrawRecord>& records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].primitive->declaration, RotShapePc_Z::kSpriteFormatVariant);
    EXPECT_GT(records[0].depthKey, 10.0f);
    EXPECT_EQ(records[0].renderStateMask, 0x83);
    EXPECT_EQ(records[1].renderStateMask, 0x1D);
    EXPECT_EQ(records[1].drawKind, 0x13);
    EXPECT_FLOAT_EQ(records[1].depthKey, 10.0f);
}

TEST_F(RotShapeTest, DataIsReadAndClonedWithItsFlagsValuesAndRecords)
{
    RotShapeData_Z& data = classes.Make<RotShapeData_Z>("RotShapeData_Z", "CARDDATA");
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(0x30);
    out.WriteU32(40);
    for (uint16_t v = 0; v < 40; ++v)
        out.WriteU16(v);
    for (uint32_t w = 0; w < 40 * 7; ++w)
        out.WriteU32(w);
    ByteReader short_(bytes.data(), bytes.size() - 1);
    EXPECT_FALSE(data.Load(short_));
    EXPECT_EQ(data.records.GetCount(), 0u);
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(data.Load(reader));
    Handle_Z copy;
    data.Clone(copy, Handle_Z());
    auto* cloned = classes.Get<RotShapeData_Z>(copy);
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, &data);
    EXPECT_EQ(cloned->GetNameKey(), data.GetNameKey());
    EXPECT_EQ(cloned->GetFlags(), 0x30u);
    ASSERT_EQ(cloned->values.GetCount(), 40u);
    ASSERT_EQ(cloned->records.GetCount(), 40u);
    EXPECT_EQ(cloned->values[39], 39);
    EXPECT_EQ(cloned->records[39].words[6], 39u * 7 + 6);
}
