/*
 * Covers the fog volume, the per-node fog data it fills, and the plane computed from that data.
 * Binding a volume to a node pushes matrix, colour and enabled state into the data of the nodes it
 * carries, and GetFogPlane turns such data into a plane for a given node matrix. The loading tests
 * check that a payload one byte short changes nothing, and that a complete one fills every field
 * in stored order.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/world/HFogData_Z.h"
#include "engine/world/HFog_Z.h"
#include "tests/engine/world/LightFixture.h"
#include "tests/support/MathsExpect.h"

#include <vector>

namespace {

// Adds the two fog classes to the light fixture, whose constructor has by then registered their
// base class.
class HFogTest : public LightTest {
protected:
    HFogTest()
    {
        classes->RegisterClass("ResourceObject_Z", "HFog_Z", &Construct<HFog_Z>);
        classes->RegisterClass("ResourceObject_Z", "HFogData_Z", &Construct<HFogData_Z>);
    }

    HFogData_Z& FogOn(Node_Z& node, const char* name)
    {
        HFogData_Z& data = Make<HFogData_Z>("HFogData_Z", name);
        // The node points to the data, but the volume does not know of it yet: that takes a bind
        // call.
        node.datas = &data;
        return data;
    }
};

// Writes 16 floats row by row, 64 bytes, with the translation in the last row.
void WriteMatrix(ByteWriter& w, const Mat4x4& m)
{
    for (const auto& row : m.m)
        for (float value : row)
            w.WriteF32(value);
}

} // namespace

TEST_F(HFogTest, VolumeWritesItsFogIntoEveryCarryingNode)
{
    HFog_Z& fog = Make<HFog_Z>("HFog_Z", "FOG");
    EXPECT_EQ(fog.type, static_cast<uint16_t>(ObjectType::HFog));
    fog.size = Vec3f(2.0f, 4.0f, 8.0f);
    fog.position = Vec3f(10.0f, 0.0f, 0.0f);
    fog.colour[1] = 0.5f;
    fog.enabled = 1;

    Node_Z& first = Make<Node_Z>("Node_Z", "FIRST");
    first.SetPosition(Vec3f(0.0f, 5.0f, 0.0f));
    // Brings the node's matrix up to date with its position; bind multiplies by that matrix.
    first.Update();
    HFogData_Z& firstData = FogOn(first, "FIRSTDATA");
    // Without fog data there is nothing to write into, so the node is not recorded.
    fog.bind(first, nullptr);
    EXPECT_EQ(fog.carryingNodes.GetCount(), 0u);
    fog.bind(first, &firstData);
    EXPECT_EQ(firstData.enabled, 1);
    EXPECT_EQ(firstData.colour[1], 0.5f);
    // Size scale, then the translation to the position, then the node's own matrix.
    ExpectNear(firstData.fogMatrix.Row(1), Vec3f(0.0f, 4.0f, 0.0f));
    // The volume's (10, 0, 0) plus the node's (0, 5, 0).
    ExpectNear(firstData.fogMatrix.Translation(), Vec3f(10.0f, 5.0f, 0.0f));

    Node_Z& second = Make<Node_Z>("Node_Z", "SECOND");
    HFogData_Z& secondData = FogOn(second, "SECONDDATA");
    // Changed after the first bind and never passed to the first node again: binding the second
    // node has to refresh both.
    fog.colour[1] = 0.25f;
    fog.bind(second, &secondData);
    // Binding the same pair again must not list the node twice; the count stays at 2.
    fog.bind(second, &secondData);
    EXPECT_EQ(firstData.colour[1], 0.25f);
    EXPECT_EQ(secondData.colour[1], 0.25f);
    EXPECT_EQ(fog.carryingNodes.GetCount(), 2u);

    fog.Minimize();
    EXPECT_EQ(fog.carryingNodes.GetCount(), 0u);
}

TEST_F(HFogTest, FogPlaneSpansTheVolumeHeight)
{
    HFogData_Z& data = Make<HFogData_Z>("HFogData_Z", "PLANE");
    // The answer when there is no fog to apply: for null data, for data not enabled (as new data
    // is) and for a flat volume.
    const Float4 none{0.0f, 0.0f, 0.0f, 255.0f};
    EXPECT_EQ(HFogData_Z::GetFogPlane(Mat4x4::Identity(), nullptr), none);
    EXPECT_EQ(HFogData_Z::GetFogPlane(Mat4x4::Identity(), &data), none);

    data.enabled = 1;
    // Height scale 2 and height 3: the normal gets length 128 and w is -128 * 3 = -384, so the
    // plane passes through y = 3.
    data.fogMatrix = BuildMat4x4FromQuatScaleTrans(Quat(), Vec3f(1.0f, 2.0f, 1.0f), Vec3f(0.0f, 3.0f, 0.0f));
    const Float4 plane = HFogData_Z::GetFogPlane(Mat4x4::Identity(), &data);
    EXPECT_NEAR(Vec3f(plane.x, plane.y, plane.z).Length(), 128.0f, 1e-4f);
    EXPECT_NEAR(plane.y, 128.0f, 1e-4f);
    EXPECT_NEAR(plane.w, -384.0f, 1e-3f);

    // The node matrix moves the plane with the node.
    Mat4x4 raised = Mat4x4::Identity();
    raised.SetTranslation(Vec3f(0.0f, 1.0f, 0.0f));
    // Raised by 1, the volume is at height 4: -128 * 4 = -512.
    EXPECT_NEAR(HFogData_Z::GetFogPlane(raised, &data).w, -512.0f, 1e-3f);

    // A flattened volume has no height to spread the fog over.
    data.fogMatrix.SetRow(1, Vec3f());
    EXPECT_EQ(HFogData_Z::GetFogPlane(Mat4x4::Identity(), &data), none);
}

TEST_F(HFogTest, PayloadsAreReadOrRefusedWhole)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    Mat4x4 stored = Mat4x4::Identity();
    stored.SetTranslation(Vec3f(1.0f, 2.0f, 3.0f));
    WriteMatrix(w, stored);
    // Each float holds its own position in the sequence, so the checks tell which one a field
    // took: 1 to 4 orientation, 5 to 7 colour, 8 to 10 position, 11 to 13 size.
    for (int i = 0; i < 13; ++i)
        w.WriteF32(static_cast<float>(i + 1));
    w.WriteU8(1);
    ASSERT_EQ(bytes.size(), HFog_Z::kStoredBytes);

    HFog_Z& fog = Make<HFog_Z>("HFog_Z", "STORED");
    // Only the final enabled byte is missing, yet the size, which is complete in the bytes, must
    // keep its default of 1.
    ByteReader shortReader(bytes.data(), bytes.size() - 1);
    EXPECT_FALSE(fog.Load(shortReader));
    EXPECT_EQ(fog.enabled, 0);
    EXPECT_EQ(fog.size.x, 1.0f);
    ByteReader r(bytes.data(), bytes.size());
    ASSERT_TRUE(fog.Load(r));
    EXPECT_EQ(fog.volumeMatrix.Translation().z, 3.0f);
    EXPECT_EQ(fog.orientation.w, 4.0f);
    EXPECT_EQ(fog.colour[2], 7.0f);
    ExpectNear(fog.position, Vec3f(8.0f, 9.0f, 10.0f));
    ExpectNear(fog.size, Vec3f(11.0f, 12.0f, 13.0f));
    EXPECT_EQ(fog.enabled, 1);

    std::vector<uint8_t> dataBytes;
    ByteWriter dw(dataBytes);
    // The flags word comes before the fog fields and is not part of kStoredBytes, hence the 4
    // added below.
    dw.WriteU32(0x100);
    WriteMatrix(dw, stored);
    for (float c : {0.1f, 0.2f, 0.3f})
        dw.WriteF32(c);
    dw.WriteU8(1);
    ASSERT_EQ(dataBytes.size(), 4 + HFogData_Z::kStoredBytes);
    HFogData_Z& data = Make<HFogData_Z>("HFogData_Z", "STOREDDATA");
    ByteReader shortData(dataBytes.data(), dataBytes.size() - 1);
    EXPECT_FALSE(data.Load(shortData));
    // The flags come first in the payload, so storing them before the rest is known to be complete
    // would show here.
    EXPECT_EQ(data.GetFlags(), ObjectDatas_Z::kFlagFromFile);
    ByteReader dataReader(dataBytes.data(), dataBytes.size());
    ASSERT_TRUE(data.Load(dataReader));
    EXPECT_EQ(data.GetFlags(), 0x100u);
    EXPECT_EQ(data.fogMatrix.Translation().y, 2.0f);
    EXPECT_EQ(data.colour[2], 0.3f);
    EXPECT_EQ(data.enabled, 1);

    Handle_Z copyHandle;
    // The clone is a separate object under the same name key, with matrix, colour, enabled state
    // and flags carried over.
    data.Clone(copyHandle, Handle_Z());
    auto* copy = dynamic_cast<HFogData_Z*>(copyHandle.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNameKey(), data.GetNameKey());
    EXPECT_EQ(copy->fogMatrix.Translation().y, 2.0f);
    EXPECT_EQ(copy->colour[2], 0.3f);
    EXPECT_EQ(copy->enabled, 1);
    EXPECT_EQ(copy->GetFlags(), 0x100u);
}
