/*
 * Checks which addresses PacketManager hands out during a frame and what a frame reset leaves in
 * the two state blocks. The tests share a fixture whose Reset runs ResetFrame on the template and
 * applied blocks. They then compare the pointers Alloc returns, or read the packets that the reset
 * put in the template's slots. Comparing pointers from before and after a reset works because the
 * pools keep their memory and start again at its beginning.
 */
#include "platform/device/PacketManager.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

template <class T>
T& As(ObjConstant_Z* packet)
{
    return *static_cast<T*>(packet);
}

// EXPECT_FLOAT_EQ allows four units in the last place, so expected values written as divisions,
// such as 1/5040, need not match bit for bit.
void ExpectFloat4(const Float4& actual, const Float4& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

// GoogleTest builds a new fixture for each test, so no packets or block counts carry over from one
// test to the next.
class PacketPools : public ::testing::Test {
protected:
    PacketManager manager;
    PacketStateBlock templateBlock;
    PacketStateBlock appliedBlock;

    void Reset(float frameTime = 0.02f, float totalTime = 0.0f)
    {
        manager.ResetFrame(templateBlock, appliedBlock, frameTime, totalTime);
    }
};

} // namespace

TEST_F(PacketPools, TheBlockPastItsCapacityOpensASecondAndTheFirstKeepTheirAddresses)
{
    Reset();
    // Held by reference across both resets, so the same pool can be asked for its block count
    // before and after.
    const PacketPool& matrices = manager.GetSet(0).GetPool(kPoolOfType[PacketIndex(PacketType::WorldMatrix)]);
    std::vector<ObjConstant_Z*> first;
    for (int i = 0; i < 256; ++i)
        first.push_back(manager.Alloc(PacketType::WorldMatrix));
    // 256 packets fill one block exactly; the second block is opened by the 257th request, not as
    // soon as the first is full.
    EXPECT_EQ(matrices.GetUsedBlocks(), 1u);
    for (int i = 1; i < 256; ++i)
        EXPECT_EQ(reinterpret_cast<char*>(first[i]) - reinterpret_cast<char*>(first[i - 1]), 64);
    ObjConstant_Z* next = manager.Alloc(PacketType::WorldMatrix);
    EXPECT_EQ(matrices.GetUsedBlocks(), 2u);
    // The second block may lie below or above the first in memory, so the new packet only has to
    // be outside the 256 * 64 = 16384 bytes of the first.
    const char* blockStart = reinterpret_cast<char*>(first[0]);
    EXPECT_TRUE(reinterpret_cast<char*>(next) < blockStart || reinterpret_cast<char*>(next) >= blockStart + 256 * 64);
    // Filling the second block does not move the first.
    for (int i = 0; i < 300; ++i)
        manager.Alloc(PacketType::WorldMatrix);
    // 256 + 1 + 300 = 557 packets are out by now: two blocks hold 512, so a third is in use.
    EXPECT_EQ(matrices.GetUsedBlocks(), 3u);
    Reset();
    EXPECT_EQ(matrices.GetUsedBlocks(), 0u);
    // The count of used blocks fell to zero, yet the first address comes back: a reset rewinds the
    // pool and keeps its memory.
    EXPECT_EQ(manager.Alloc(PacketType::WorldMatrix), first[0]);
}

TEST_F(PacketPools, TheNextFrameHandsOutTheSameAddressesInTheSameOrder)
{
    Reset();
    // Interleaving six types over 40 rounds gives 240 packets, so the order is checked across
    // types and not only within a run of one.
    const PacketType types[] = {PacketType::Viewport, PacketType::ObjectMatrix, PacketType::Omni1,
                                PacketType::BlendMatrices, PacketType::ThreadViewport, PacketType::Clear};
    std::vector<ObjConstant_Z*> before;
    for (int round = 0; round < 40; ++round)
        for (PacketType type : types)
            before.push_back(manager.Alloc(type));
    Reset();
    std::vector<ObjConstant_Z*> after;
    for (int round = 0; round < 40; ++round)
        for (PacketType type : types)
            after.push_back(manager.Alloc(type));
    EXPECT_EQ(before, after);
}

TEST_F(PacketPools, TypesWithoutAPoolShareTheOneFallbackPacket)
{
    Reset();
    ObjConstant_Z* patch = manager.Alloc(PacketType::Patch);
    EXPECT_EQ(patch, manager.GetSet(0).GetFallback());
    // These types all get the same address, so a write through one of the pointers shows through
    // the others.
    EXPECT_EQ(manager.Alloc(PacketType::Spare34), patch);
    EXPECT_EQ(manager.Alloc(PacketType::Spare35), patch);
    EXPECT_NE(manager.Alloc(PacketType::ThreadViewport), patch);
}

TEST_F(PacketPools, TypesOfOneClassTakeTheNextPacketOfTheSameBlock)
{
    Reset();
    struct Case {
        PacketType first;
        PacketType second;
        // Expected distance in bytes between the two packets, which is one packet of the class
        // they share.
        ptrdiff_t size;
    };
    const Case cases[] = {
        {PacketType::WorldMatrix, PacketType::PlainMatrix, sizeof(MatConstant_Z)},
        {PacketType::View, PacketType::ObjectMatrix, sizeof(MatPosConstant_Z)},
        {PacketType::Omni0, PacketType::Omni1, sizeof(OmniConstant_Z)},
        {PacketType::Omni1, PacketType::Omni2, sizeof(OmniConstant_Z)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PacketIndex(c.first));
        const char* a = reinterpret_cast<char*>(manager.Alloc(c.first));
        const char* b = reinterpret_cast<char*>(manager.Alloc(c.second));
        EXPECT_EQ(b - a, c.size);
    }
}

TEST_F(PacketPools, AFrameStartsWithTheDefaultFogLightAndMaterialPackets)
{
    // Both blocks get a packet first, and the template a light count, so that the checks below
    // show the reset clearing old state.
    appliedBlock.Set(PacketType::User, manager.Alloc(PacketType::User));
    templateBlock.Set(PacketType::View, manager.Alloc(PacketType::View));
    templateBlock.lightCount = 2;
    Reset(0.04f, 12.5f);

    for (int t = 0; t < kPacketTypeCount; ++t) {
        // The reset fills exactly these four slots, which hold the default, fog, light and
        // material packets read further down.
        const bool held = t == 7 || t == 13 || t == 14 || t == 15;
        EXPECT_EQ(templateBlock.slots[t] != nullptr, held) << t;
        EXPECT_EQ(appliedBlock.slots[t], nullptr) << t;
    }
    // Four packets were set, so the version is 4, and the group stamps add up to the same number:
    // one in group 1 and three in group 3.
    EXPECT_EQ(templateBlock.version, 4u);
    EXPECT_EQ(templateBlock.lightCount, 0u);
    const uint16_t stamps[kPacketGroupCount] = {0, 1, 0, 3, 0, 0, 0, 0, 0};
    for (int g = 0; g < kPacketGroupCount; ++g) {
        EXPECT_EQ(templateBlock.groupStamps[g], stamps[g]) << g;
        EXPECT_EQ(appliedBlock.groupStamps[g], 0u) << g;
    }
    EXPECT_EQ(appliedBlock.version, 0u);

    const float pi = std::numbers::pi_v<float>;
    const auto& defaults = *static_cast<DefaultConstant_Z*>(templateBlock.Slot(PacketType::Default));
    // The second and third components are the frame time and total time given to Reset.
    ExpectFloat4(defaults.reg[0], {0.25f, 0.04f, 12.5f, 0.75f});
    ExpectFloat4(defaults.reg[1], {0.0f, 0.5f, 1.0f, 2.0f});
    ExpectFloat4(defaults.reg[2], {1.0f / 16, 1.0f / 256, 1.0f / 4096, 1.0f / 16384});
    ExpectFloat4(defaults.reg[3], {pi, 0.5f, 2 * pi, 1 / (2 * pi)});
    // Reciprocals of 7!, 6!, 5! and 4!; the next register goes on with 1/3!, 1/2! and 1/1!.
    ExpectFloat4(defaults.reg[4], {1.0f / 5040, 1.0f / 720, 1.0f / 120, 1.0f / 24});
    ExpectFloat4(defaults.reg[5], {1.0f / 6, 0.5f, 1.0f, 0.0f});

    const auto& fog = *static_cast<FogConstant_Z*>(templateBlock.Slot(PacketType::Fog));
    ExpectFloat4(fog.reg[0], {});
    ExpectFloat4(fog.reg[1], {});
    const auto& light = *static_cast<LightConstant_Z*>(templateBlock.Slot(PacketType::Light));
    ExpectFloat4(light.reg[0], {1, 1, 1, 1});
    ExpectFloat4(light.reg[2], {1, 1, 1, 1});
    EXPECT_FLOAT_EQ(light.reg[3].x + light.reg[3].y + light.reg[3].z, 3.0f);
    const auto& material = *static_cast<MtlConstant_Z*>(templateBlock.Slot(PacketType::Material));
    EXPECT_EQ(material.reg[0].x, 1.0f);
    EXPECT_EQ(material.reg[0].y, 0.0f);
    EXPECT_EQ(material.reg[1].y, 1.0f);
    EXPECT_EQ(material.reg[1].x, 0.0f);
}

TEST_F(PacketPools, TheNullOmniPacketIsRewrittenEveryFrame)
{
    OmniConstant_Z& omni = manager.GetNullOmni();
    // Nines mark every component, so whatever the reset does not write can be recognised
    // afterwards.
    for (Float4& reg : omni.reg)
        reg = {9.0f, 9.0f, 9.0f, 9.0f};
    Reset();
    ExpectFloat4(omni.reg[0], {0, 0, 0, 0});
    ExpectFloat4(omni.reg[1], {0, 1, 0, 0});
    ExpectFloat4(omni.reg[2], {0, 0, 0, 0});
    // The reset writes x, y and z here but leaves w, and it leaves all of register 4, so those
    // components carry over from the frame before.
    ExpectFloat4(omni.reg[3], {0, 0, 0, 9.0f});
    ExpectFloat4(omni.reg[4], {9.0f, 9.0f, 9.0f, 9.0f});
}

TEST_F(PacketPools, TheFramePacketsComeFirstFromTheirPools)
{
    Reset();
    ObjConstant_Z* defaults = templateBlock.Slot(PacketType::Default);
    Reset();
    // The reset takes its own packets before a caller can allocate, so they land on the same
    // addresses each frame.
    EXPECT_EQ(templateBlock.Slot(PacketType::Default), defaults);
    // The frame's own light packet is the first of its pool, so the next one follows it.
    const char* light = reinterpret_cast<char*>(templateBlock.Slot(PacketType::Light));
    EXPECT_EQ(reinterpret_cast<char*>(manager.Alloc(PacketType::Light)) - light,
              static_cast<ptrdiff_t>(sizeof(LightConstant_Z)));
}
