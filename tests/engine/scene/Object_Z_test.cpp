/*
 * Checks how scene objects read their stored key, link to their data, copy themselves and fade
 * with distance. The helpers build key parts byte by byte, and the fixture creates objects through
 * a class manager whose handles the tests resolve. Reading leaves the data reference as a name
 * key, which linking later turns into a handle, so the marking test links before it runs the
 * handle check.
 */
#include "engine/scene/Object_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

const NameKey_Z kObjectKey = NameKeyOf("Object_Z");
const NameKey_Z kDatasKey = NameKeyOf("ObjectDatas_Z");

// Appends each word low byte first, so 0x12345678 becomes 78 56 34 12. The vector comes in by
// value and goes out again, which lets KeyPart move one buffer through repeated calls.
std::vector<uint8_t> PutWords(std::vector<uint8_t> bytes, std::initializer_list<uint32_t> words)
{
    for (const uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
    return bytes;
}

uint32_t FloatBits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// A stored key part: name, data name, bounds, a transform block of 0..15, fade, flags, type 14.
std::vector<uint8_t> KeyPart(NameKey_Z name, NameKey_Z dataName)
{
    std::vector<uint8_t> bytes = PutWords({}, {name, dataName, FloatBits(1.0f), FloatBits(2.0f), FloatBits(3.0f),
                                              FloatBits(4.0f)});
    for (int i = 0; i < 16; ++i)
        bytes = PutWords(std::move(bytes), {FloatBits(static_cast<float>(i))});
    bytes = PutWords(std::move(bytes), {FloatBits(250.0f), 0x12345678u});
    // The type is 16 bits, low byte first, and closes the part: 24 + 64 + 8 + 2 = 98 bytes.
    bytes.push_back(14);
    bytes.push_back(0);
    bytes.push_back(0xEE);  // the next object's first byte
    return bytes;
}

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("ResourceObject_Z", "ObjectDatas_Z", &Construct<ObjectDatas_Z>);
    }
    void TearDown() override
    {
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    Object_Z* NewObject(NameKey_Z name)
    {
        return classes.Get<Object_Z>(classes->NewNamedObject(kObjectKey, name));
    }

    TestClassManager classes;
};

TEST_F(ObjectTest, ReadKeyConsumesExactly98Bytes)
{
    Object_Z* object = NewObject(NameKeyOf("Rock"));
    const std::vector<uint8_t> bytes = KeyPart(NameKeyOf("Stored"), NameKeyOf("RockData"));
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(object->ReadKey(reader));
    EXPECT_EQ(reader.Position(), Object_Z::kKeyBytes);
    EXPECT_EQ(object->GetNameKey(), NameKeyOf("Stored"));
    EXPECT_EQ(object->datas.Value(), NameKeyOf("RockData"));
    EXPECT_FLOAT_EQ(object->bounds[3], 4.0f);
    EXPECT_FLOAT_EQ(object->transformBlock[15], 15.0f);
    EXPECT_FLOAT_EQ(object->fadeDistance, 250.0f);
    EXPECT_EQ(object->flags, 0x12345678u);
    EXPECT_EQ(object->type, static_cast<uint16_t>(ObjectType::CollisionVol));
}

TEST_F(ObjectTest, ShortKeyPartLeavesTheObjectAsItWas)
{
    Object_Z* object = NewObject(NameKeyOf("Rock"));
    const std::vector<uint8_t> bytes = KeyPart(NameKeyOf("Stored"), NameKeyOf("RockData"));
    // 97 bytes lack only the high byte of the type, so the earlier fields could all be read. None
    // of them may reach the object before the whole part is known to fit.
    ByteReader reader(bytes.data(), Object_Z::kKeyBytes - 1);
    EXPECT_FALSE(object->ReadKey(reader));
    EXPECT_EQ(object->GetNameKey(), NameKeyOf("Rock"));
    EXPECT_TRUE(object->datas.IsNull());
    EXPECT_EQ(object->flags, Object_Z::kDefaultFlags);
    // Element 12 would be 12.0 had the stored block been copied; 1.0 is its value from
    // construction.
    EXPECT_FLOAT_EQ(object->transformBlock[12], 1.0f);
    EXPECT_EQ(object->type, 0);
}

TEST_F(ObjectTest, OtherResourcesReadAFourByteKey)
{
    auto* datas = classes.Get<ObjectDatas_Z>(classes->NewObject(kDatasKey, 0));
    const std::vector<uint8_t> bytes = PutWords({}, {NameKeyOf("Stored"), 6u});
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(datas->ReadKey(reader));
    EXPECT_EQ(reader.Position(), 4u);
    EXPECT_EQ(datas->GetNameKey(), NameKeyOf("Stored"));
    ASSERT_TRUE(datas->Load(reader));
    EXPECT_EQ(datas->GetFlags(), 6u);
    ByteReader empty(bytes.data(), 3);
    EXPECT_FALSE(datas->ReadKey(empty));
    EXPECT_EQ(datas->GetNameKey(), NameKeyOf("Stored"));
}

TEST_F(ObjectTest, LinkedDataIsMarkedWithItsObject)
{
    const Handle_Z data = classes->NewNamedObject(kDatasKey, NameKeyOf("RockData"));
    Object_Z* linked = NewObject(NameKeyOf("Linked"));
    Object_Z* unlinked = NewObject(NameKeyOf("Unlinked"));
    // Before linking, the field holds the name key of the wanted data in place of a handle. A name
    // that matches no object ends up null.
    linked->datas = Handle_Z(NameKeyOf("RockData"));
    unlinked->datas = Handle_Z(NameKeyOf("Nowhere"));
    linked->LinkHandles();
    unlinked->LinkHandles();
    EXPECT_EQ(linked->datas, data);
    EXPECT_TRUE(unlinked->datas.IsNull());

    const Handle_Z keep = linked->GetHandle();
    classes->SetMarker(HandleCheckStage::World, [keep](HandleManager_Z& handles) { handles.MarkObjectOfHandle(keep); });
    // Three objects exist. The marker keeps the linked one, which in turn marks its data, so the
    // unlinked object is the one deleted.
    EXPECT_EQ(classes->CheckHandles(), 1);
    EXPECT_NE(classes->Resolve(data), nullptr);
    // Without this reset the marker would still keep the linked object and its data alive in
    // TearDown, and the live count would not reach zero.
    classes->SetMarker(HandleCheckStage::World, nullptr);
}

TEST_F(ObjectTest, CopyToCopiesTheStoredFieldsAndResetClearsTheFade)
{
    Object_Z* source = NewObject(NameKeyOf("Source"));
    Object_Z* target = NewObject(NameKeyOf("Target"));
    source->fadeDistance = 40.0f;
    source->flags = 0x4Cu;
    source->type = static_cast<uint16_t>(ObjectType::Camera);
    source->bounds[3] = 9.0f;
    source->datas = Handle_Z(77);
    source->CopyTo(target->GetHandle());
    EXPECT_FLOAT_EQ(target->fadeDistance, 40.0f);
    EXPECT_EQ(target->flags, 0x4Cu);
    EXPECT_EQ(target->type, static_cast<uint16_t>(ObjectType::Camera));
    EXPECT_FLOAT_EQ(target->bounds[3], 9.0f);
    EXPECT_EQ(target->datas.Value(), 77u);
    EXPECT_EQ(target->GetNameKey(), NameKeyOf("Target"));
    source->CopyTo(Handle_Z(0x12345601u));
    target->Reset();
    EXPECT_FLOAT_EQ(target->fadeDistance, 0.0f);
}

TEST(ObjectDistanceFade, FadesOutOverTwentyUnitsPastTheFadeDistance)
{
    struct Case {
        float a, b, c, h, expected;
    };
    const float m = 0.8f;
    // With a at 100 the value holds at m up to 100, then falls over 20 units: 110 gives (120 -
    // 110) / 20 = 0.5 of m. Past 120 the result is the negative distance left, 120 - 130 = -10,
    // not clamped to zero. With a at 0 that fade is off; c at 500 gives 0 at 501, and b at 10
    // fades in by the cube, (5 / 10)^3 = 0.125.
    const Case cases[] = {
        {100.0f, 0.0f, 0.0f, 50.0f, m},         {100.0f, 0.0f, 0.0f, 100.0f, m},
        {100.0f, 0.0f, 0.0f, 110.0f, 0.5f * m}, {100.0f, 0.0f, 0.0f, 120.0f, 0.0f},
        {100.0f, 0.0f, 0.0f, 130.0f, -10.0f},   {0.0f, 0.0f, 0.0f, 1000.0f, m},
        {0.0f, 0.0f, 500.0f, 501.0f, 0.0f},     {0.0f, 10.0f, 0.0f, 5.0f, m * 0.125f},
        {100.0f, 10.0f, 0.0f, 10.0f, m},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "a " << c.a << " b " << c.b << " c " << c.c << " h " << c.h);
        EXPECT_NEAR(Object_Z::DistanceFade(c.a, c.b, c.c, 1.0f, 1.0f, c.h, m), c.expected, 1e-5f);
    }
    // The distance factor and the scale stretch the fade distance.
    EXPECT_NEAR(Object_Z::DistanceFade(100.0f, 0.0f, 0.0f, 2.0f, 0.5f, 110.0f, m), 0.5f * m, 1e-5f);
    // 100 * 2 * 1 moves the start to 200, so 210 is halfway; in the call above, 2 * 0.5 cancels
    // out and 110 stays halfway.
    EXPECT_NEAR(Object_Z::DistanceFade(100.0f, 0.0f, 0.0f, 2.0f, 1.0f, 210.0f, m), 0.5f * m, 1e-5f);
}

} // namespace
