#include "platform/device/PacketManager.h"

#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The constants every vertex program may read: frame time and total time beside fixed fractions,
// powers and the factorial reciprocals of the sine and cosine series.
void FillDefaultPacket(DefaultConstant_Z& packet, float frameTime, float totalTime)
{
    packet.reg[0] = {0.25f, frameTime, totalTime, 0.75f};
    packet.reg[1] = {0.0f, 0.5f, 1.0f, 2.0f};
    packet.reg[2] = {1.0f / 16.0f, 1.0f / 256.0f, 1.0f / 4096.0f, 1.0f / 16384.0f};
    packet.reg[3] = {kPi, 0.5f, 2.0f * kPi, 1.0f / (2.0f * kPi)};
    packet.reg[4] = {1.0f / 5040.0f, 1.0f / 720.0f, 1.0f / 120.0f, 1.0f / 24.0f};
    packet.reg[5] = {1.0f / 6.0f, 0.5f, 1.0f, 0.0f};
}

} // namespace

PacketManager::PacketManager() = default;

void PacketManager::ResetFrame(PacketStateBlock& templateBlock, PacketStateBlock& appliedBlock, float frameTime,
                               float totalTime)
{
    currentSet = bufferingMode - currentSet;
    sets[currentSet].Reset();

    nullOmni.reg[0] = {0.0f, 0.0f, 0.0f, 0.0f};
    nullOmni.reg[1] = {0.0f, 1.0f, 0.0f, 0.0f};
    nullOmni.reg[2] = {0.0f, 0.0f, 0.0f, 0.0f};
    nullOmni.reg[3].x = 0.0f;
    nullOmni.reg[3].y = 0.0f;
    nullOmni.reg[3].z = 0.0f;

    templateBlock = PacketStateBlock{};
    appliedBlock = PacketStateBlock{};
    FillFramePackets(templateBlock, frameTime, totalTime);
}

// The template starts each frame with these four packets as if they had been allocated, version 4:
// groups 1 (default) and 3 (material, light, fog) have changed once per packet.
void PacketManager::FillFramePackets(PacketStateBlock& templateBlock, float frameTime, float totalTime)
{
    PacketPoolSet& set = sets[currentSet];
    auto& defaults = *static_cast<DefaultConstant_Z*>(set.Alloc(PacketType::Default));
    FillDefaultPacket(defaults, frameTime, totalTime);

    auto& fog = *static_cast<FogConstant_Z*>(set.Alloc(PacketType::Fog));
    fog.reg[0] = {};
    fog.reg[1] = {};

    auto& light = *static_cast<LightConstant_Z*>(set.Alloc(PacketType::Light));
    light.reg[0] = {1.0f, 1.0f, 1.0f, 1.0f};
    light.reg[2] = {1.0f, 1.0f, 1.0f, 1.0f};
    light.reg[3].x = 1.0f;
    light.reg[3].y = 1.0f;
    light.reg[3].z = 1.0f;

    auto& material = *static_cast<MtlConstant_Z*>(set.Alloc(PacketType::Material));
    material.reg[0].x = 1.0f;
    material.reg[0].y = 0.0f;
    material.reg[0].z = 0.0f;
    material.reg[1].x = 0.0f;
    material.reg[1].y = 1.0f;
    material.reg[1].z = 0.0f;

    templateBlock.slots[PacketIndex(PacketType::Default)] = &defaults;
    templateBlock.slots[PacketIndex(PacketType::Fog)] = &fog;
    templateBlock.slots[PacketIndex(PacketType::Light)] = &light;
    templateBlock.slots[PacketIndex(PacketType::Material)] = &material;
    templateBlock.version = 4;
    templateBlock.groupStamps[1] = 1;
    templateBlock.groupStamps[3] = 3;
}
