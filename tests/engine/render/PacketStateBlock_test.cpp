/*
 * Checks how a PacketStateBlock counts changes and which slots it empties when one packet type
 * overlaps others. Set and ForgetOverlapping both advance the version, and setting a packet also
 * advances the stamp of its type's group.
 */
#include "engine/render/PacketStateBlock.h"
#include "engine/render/RenderPackets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Only the addresses matter here: they give each slot a distinct non-null pointer.
ObjConstant_Z gPackets[kPacketTypeCount];

PacketStateBlock Full()
{
    PacketStateBlock block;
    for (int t = 0; t < kPacketTypeCount; ++t)
        block.Set(static_cast<PacketType>(t), &gPackets[t]);
    return block;
}

} // namespace

TEST(PacketStates, ChangesCountInTheTypesGroup)
{
    PacketStateBlock block;
    block.Set(PacketType::Default, &gPackets[7]);
    block.Set(PacketType::Fog, &gPackets[15]);
    block.Set(PacketType::Light, &gPackets[14]);
    block.Set(PacketType::Material, &gPackets[13]);
    EXPECT_EQ(block.version, 4u);
    // Default counts in group 1, while fog, light and material share group 3, so the stamps add up
    // to the version of 4.
    const uint16_t expected[kPacketGroupCount] = {0, 1, 0, 3, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), block.groupStamps));
}

TEST(PacketStates, InvalidatingForgetsTheOverlappingTypesOnly)
{
    PacketStateBlock block = Full();
    const uint32_t version = block.version;
    block.ForgetOverlapping(PacketType::Water);
    for (int t = 0; t < kPacketTypeCount; ++t) {
        // Water clears types 16 to 21 and 27 to 29. That is 6 + 3 = 9 filled slots, each raising
        // the version by one.
        const bool forgotten = (t >= 16 && t <= 21) || (t >= 27 && t <= 29);
        EXPECT_EQ(block.slots[t] == nullptr, forgotten) << kPacketTypeNames[t];
    }
    EXPECT_EQ(block.version, version + 9);
}

TEST(PacketStates, TypesWithoutRegistersInvalidateNothing)
{
    for (PacketType type : {PacketType::Clear, PacketType::ClipPlane}) {
        PacketStateBlock block = Full();
        const uint32_t version = block.version;
        block.ForgetOverlapping(type);
        EXPECT_EQ(block.version, version) << kPacketTypeNames[PacketIndex(type)];
    }
}
