/*
 * Checks how a light pushes its values into the light data of the nodes bound to it, how it reads
 * its stored form, and how light data is cloned. A bind records the node in the light's list and
 * refills the data of the nodes bound earlier, so the first test binds, changes the light and
 * binds again.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tests/engine/world/LightFixture.h"

#include <vector>

TEST_F(LightTest, LightWritesItselfIntoTheDataOfItsNodes)
{
    Light_Z& light = Make<Light_Z>("Light_Z", "LIGHT");
    EXPECT_EQ(light.type, static_cast<uint16_t>(ObjectType::Light));
    EXPECT_EQ(light.flags & 0x40005Cu, 0x40005Cu);
    // A quarter turn about y must come out as direction +x in the node's data.
    light.orientation = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), 1.5707964f);
    light.colour[0] = 0.5f;
    light.intensity = 2.0f;
    light.parameters[2] = 7.0f;
    light.position = Vec3f(1.0f, 2.0f, 3.0f);

    Node_Z& first = Make<Node_Z>("Node_Z", "FIRST");
    first.SetPosition(Vec3f(100.0f, 0.0f, 0.0f));
    first.Update();
    LightData_Z& firstData = Make<LightData_Z>("LightData_Z", "FIRSTDATA");
    first.datas = &firstData;
    light.bind(first, &firstData);
    EXPECT_NEAR(firstData.direction.x, 1.0f, 1e-5f);
    EXPECT_NEAR(firstData.direction.z, 0.0f, 1e-5f);
    // Colour arrives multiplied by intensity: 0.5 * 2 = 1 for red, and 1 * 2 = 2 for green, which
    // was left at its default.
    EXPECT_FLOAT_EQ(firstData.colour[0], 1.0f);
    EXPECT_FLOAT_EQ(firstData.colour[1], 2.0f);
    // The light's position is relative to the node: 1 + 100 = 101.
    EXPECT_FLOAT_EQ(firstData.position.x, 101.0f);
    EXPECT_EQ(firstData.parameters[2], 7.0f);
    EXPECT_EQ(firstData.lightFlags, light.flags);
    EXPECT_EQ(light.litNodes.GetCount(), 1u);

    // A later bind on another node rewrites the first one's data too.
    Node_Z& second = Make<Node_Z>("Node_Z", "SECOND");
    LightData_Z& secondData = Make<LightData_Z>("LightData_Z", "SECONDDATA");
    second.datas = &secondData;
    light.intensity = 4.0f;
    light.bind(second, &secondData);
    EXPECT_FLOAT_EQ(firstData.colour[1], 4.0f);
    EXPECT_FLOAT_EQ(secondData.colour[1], 4.0f);
    // Binding the same node again adds no second entry, so the count stays at 2.
    light.bind(second, &secondData);
    EXPECT_EQ(light.litNodes.GetCount(), 2u);

    light.Minimize();
    EXPECT_EQ(light.litNodes.GetCount(), 0u);
}

TEST_F(LightTest, LightPayloadIsReadOrRefusedWhole)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    // Each float holds its own index, so a value read back names its slot: orientation 0 to 3,
    // direction 4 to 6, colour 7 to 9, intensity 10, parameters 11 to 13, position 14 to 16.
    for (int i = 0; i < 17; ++i)
        w.WriteF32(static_cast<float>(i));
    Light_Z& light = Make<Light_Z>("Light_Z", "STORED");
    ByteReader shortReader(bytes.data(), bytes.size() - 1);
    EXPECT_FALSE(light.Load(shortReader));
    // One missing byte refuses the load before a field is changed; intensity keeps its default of
    // 1 rather than 10.
    EXPECT_EQ(light.intensity, 1.0f);
    ByteReader r(bytes.data(), bytes.size());
    ASSERT_TRUE(light.Load(r));
    EXPECT_EQ(light.orientation.w, 3.0f);
    EXPECT_EQ(light.direction.x, 4.0f);
    EXPECT_EQ(light.colour[2], 9.0f);
    EXPECT_EQ(light.intensity, 10.0f);
    EXPECT_EQ(light.parameters[0], 11.0f);
    EXPECT_EQ(light.position.z, 16.0f);
}

TEST_F(LightTest, LightDataCloneCopiesDirectionToParameters)
{
    LightData_Z& data = Make<LightData_Z>("LightData_Z", "SUNLIKE");
    data.direction = Vec3f(0.0f, -1.0f, 0.0f);
    data.colour[1] = 0.25f;
    data.lightFlags = 0x8000000;
    data.parameters[1] = 3.0f;
    data.factor = 9.0f;
    Handle_Z out;
    data.Clone(out, Handle_Z());
    auto* copy = classes.Get<LightData_Z>(out);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &data);
    EXPECT_EQ(copy->GetNameKey(), data.GetNameKey());
    EXPECT_EQ(copy->direction.y, -1.0f);
    EXPECT_EQ(copy->colour[1], 0.25f);
    EXPECT_EQ(copy->lightFlags, 0x8000000u);
    EXPECT_EQ(copy->parameters[1], 3.0f);
    // The factor is left out of the copy: the clone has 1, not the 9 set on the source.
    EXPECT_EQ(copy->factor, 1.0f);
    EXPECT_EQ(copy->GetFlags() & ObjectDatas_Z::kFlagFromFile, 0u);
}
