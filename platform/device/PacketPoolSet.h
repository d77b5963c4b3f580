#pragma once

#include "engine/render/PacketType.h"
#include "engine/render/RenderPackets.h"
#include "platform/device/PacketPool.h"

#include <array>
#include <cstdint>
#include <memory>

/// One pool of the set: the packet class it builds and its block capacity.
struct PacketPoolInfo {
    PacketClass packetClass;
    uint32_t blockCapacity;
};

constexpr int kPacketPoolCount = 29;
/// kPoolOfType entry of the types that the one fallback packet serves.
constexpr int8_t kFallbackPool = -1;

/// The pools in their fixed order. Matrix, material, lighting, fog, ground, particle, omni-light,
/// volume, morph and height-map packets come by the hundred in a frame; skinning matrices are
/// large and fewer; the per-viewport post-processing packets come one per drawn viewport.
constexpr std::array<PacketPoolInfo, kPacketPoolCount> kPacketPools = {{
    {kClassOf<UserConstant_Z>, 16},        {kClassOf<ViewportConstant_Z>, 16},
    {kClassOf<MatConstant_Z>, 256},        {kClassOf<MatPosConstant_Z>, 256},
    {kClassOf<ScatterConstant_Z>, 16},     {kClassOf<GroundConstant_Z>, 256},
    {kClassOf<MtlConstant_Z>, 256},        {kClassOf<LightConstant_Z>, 256},
    {kClassOf<FogConstant_Z>, 256},        {kClassOf<VolumeConstant_Z>, 256},
    {kClassOf<ParticleConstant_Z>, 256},   {kClassOf<DefaultConstant_Z>, 16},
    {kClassOf<OmniConstant_Z>, 256},       {kClassOf<BlendMatPacket_Z>, 32},
    {kClassOf<MorphConstant_Z>, 256},      {kClassOf<TargetMorphConstant_Z>, 16},
    {kClassOf<WaterHeightMapConstant_Z>, 256}, {kClassOf<VizQueryConstant_Z>, 16},
    {kClassOf<ClearConstant_Z>, 16},       {kClassOf<ShadowMapConstant_Z>, 16},
    {kClassOf<ShadowMatricesConstant_Z>, 16}, {kClassOf<ClipPlaneConstant_Z>, 16},
    {kClassOf<RenderTargetConstant_Z>, 16}, {kClassOf<ThreadViewportConstant_Z>, 8},
    {kClassOf<FlareConstant_Z>, 16},       {kClassOf<RotShapeConstant_Z>, 16},
    {kClassOf<DeferredOmniConstant_Z>, 16}, {kClassOf<WaterConstant_Z>, 16},
    {kClassOf<SpotShadowConstant_Z>, 16},
}};

/// The pool of each packet type. Types that share a class share its pool (3 and 30, 2 and 12,
/// 23 to 25); patch packets belong to their patches, so type 20 and the spare types 34
/// and 35 get the fallback packet.
constexpr std::array<int8_t, kPacketTypeCount> kPoolOfType = {{
    1, 18, 3, 2, 4, 19, 20, 11, 5, 0, 27, 26, 3, 6, 7, 8, 15, 10,
    25, 13, kFallbackPool, 17, 21, 12, 12, 12, 16, 9, 14, 24, 2, 22, 23, 28, kFallbackPool, kFallbackPool,
}};

namespace packet_pool_checks {

// A type's pool builds packets of the type's own class, and only the fallback types have none.
constexpr bool PoolsBuildTheirTypesClass()
{
    for (int t = 0; t < kPacketTypeCount; ++t) {
        const int pool = kPoolOfType[t];
        if ((pool == kFallbackPool) != IsFallbackPacketType(static_cast<PacketType>(t)))
            return false;
        if (pool != kFallbackPool && kPacketPools[pool].packetClass.construct != kPacketClasses[t].construct)
            return false;
    }
    return true;
}
static_assert(PoolsBuildTheirTypesClass());

constexpr bool CapacitiesArePowersOfTwo()
{
    for (const PacketPoolInfo& p : kPacketPools)
        if (p.blockCapacity == 0 || (p.blockCapacity & (p.blockCapacity - 1)) != 0)
            return false;
    return true;
}
static_assert(CapacitiesArePowersOfTwo());

} // namespace packet_pool_checks

/// The 29 pools of one frame bank and the one packet without registers that the types without a
/// pool share. Owned by the PacketManager; main thread.
class PacketPoolSet {
public:
    PacketPoolSet();

    /// A new packet of the type's class, or the fallback packet; never null.
    ObjConstant_Z* Alloc(PacketType type);
    /// Resets every pool; the fallback packet stays.
    void Reset();

    const PacketPool& GetPool(int index) const { return *pools[index]; }
    const ObjConstant_Z* GetFallback() const { return &fallback; }
    uint32_t GetHeapAllocations() const;

private:
    std::array<std::unique_ptr<PacketPool>, kPacketPoolCount> pools;
    ObjConstant_Z fallback;
};
