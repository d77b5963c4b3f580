#pragma once

#include <array>
#include <cstdint>

/// The numbered kinds of render packet. Each stands for a fixed range of vertex-shader float4
/// constant registers that its packets fill; the back end executes them.
enum class PacketType : uint8_t {
    Viewport = 0,
    Clear = 1,
    View = 2,
    WorldMatrix = 3,
    Scatter = 4,
    ShadowMap = 5,
    ShadowMatrices = 6,
    Default = 7,
    Ground = 8,
    User = 9,
    Water = 10,
    DeferredOmni = 11,
    ObjectMatrix = 12,
    Material = 13,
    Light = 14,
    Fog = 15,
    TargetMorph = 16,
    Particle = 17,
    RotShape = 18,
    BlendMatrices = 19,
    Patch = 20,
    VizQuery = 21,
    ClipPlane = 22,
    Omni0 = 23,
    Omni1 = 24,
    Omni2 = 25,
    WaterHeightMap = 26,
    Volume = 27,
    Morph = 28,
    Flare = 29,
    PlainMatrix = 30,
    RenderTarget = 31,
    ThreadViewport = 32,
    SpotShadow = 33,    ///< pixel programs only: the spot shadow map's lookup (no vertex registers)
    Spare34 = 34,
    Spare35 = 35,
};

constexpr int kPacketTypeCount = 36;
/// Change stamps count the packet types in groups of four: stamp g covers types 4g to 4g + 3.
constexpr int kPacketGroupSize = 4;
constexpr int kPacketGroupCount = kPacketTypeCount / kPacketGroupSize;

constexpr int PacketIndex(PacketType type) { return static_cast<int>(type); }

/// First vertex-shader register and register count of a packet type; count 0 uploads nothing.
struct PacketRegisterRange {
    int16_t first;
    int16_t count;
};

constexpr std::array<PacketRegisterRange, kPacketTypeCount> kPacketRegisters = {{
    {1, 5},     {0, 0},  {20, 5},  {25, 4},   {6, 11},  {34, 6},  {40, 16}, {108, 6}, {17, 3},
    {114, 8},   {122, 8}, {0, 0},  {29, 5},   {56, 7},  {63, 7},  {70, 2},  {125, 9}, {125, 5},
    {125, 3},   {125, 126}, {125, 28}, {122, 2}, {0, 0}, {72, 12}, {84, 12}, {96, 12}, {0, 0},
    {122, 3},   {122, 1}, {125, 1}, {0, 0},   {0, 0},   {0, 0},   {0, 0},   {0, 0},   {0, 0},
}};

/// Two types overlap when their register ranges share a register; a range that ends where the
/// other starts does not, and a type with no registers overlaps nothing.
constexpr bool PacketRangesOverlap(PacketType a, PacketType b)
{
    const PacketRegisterRange& ra = kPacketRegisters[PacketIndex(a)];
    const PacketRegisterRange& rb = kPacketRegisters[PacketIndex(b)];
    if (ra.count == 0 || rb.count == 0)
        return false;
    return ra.first < rb.first + rb.count && rb.first < ra.first + ra.count;
}

/// Names used by the recorded frame logs.
constexpr std::array<const char*, kPacketTypeCount> kPacketTypeNames = {{
    "Viewport", "Clear", "View", "WorldMatrix", "Scatter", "ShadowMap", "ShadowMatrices", "Default",
    "Ground", "User", "Water", "DeferredOmni", "ObjectMatrix", "Material", "Light", "Fog",
    "TargetMorph", "Particle", "RotShape", "BlendMatrices", "Patch", "VizQuery", "ClipPlane", "Omni0",
    "Omni1", "Omni2", "WaterHeightMap", "Volume", "Morph", "Flare", "PlainMatrix", "RenderTarget",
    "ThreadViewport", "SpotShadow", "Spare34", "Spare35",
}};

namespace packet_table_checks {

// c0 is never written by packets and a shader model 3 vertex shader has 256 constants.
constexpr bool RangesFitTheRegisterFile()
{
    for (const PacketRegisterRange& r : kPacketRegisters)
        if (r.count < 0 || (r.count > 0 && (r.first < 1 || r.first + r.count > 256)))
            return false;
    return true;
}
static_assert(RangesFitTheRegisterFile());

// The per-frame types tile c1..c121 without a gap or an overlap; only the per-object types from
// c122 on share registers, which is what InvalidateOverlapping is for.
constexpr PacketType kTiledTypes[] = {
    PacketType::Viewport, PacketType::Scatter, PacketType::Ground, PacketType::View,
    PacketType::WorldMatrix, PacketType::ObjectMatrix, PacketType::ShadowMap, PacketType::ShadowMatrices,
    PacketType::Material, PacketType::Light, PacketType::Fog, PacketType::Omni0, PacketType::Omni1,
    PacketType::Omni2, PacketType::Default, PacketType::User,
};
constexpr bool TiledTypesTileTheLowRegisters()
{
    int next = 1;
    for (PacketType t : kTiledTypes) {
        if (kPacketRegisters[PacketIndex(t)].first != next)
            return false;
        next += kPacketRegisters[PacketIndex(t)].count;
    }
    return next == 122;
}
static_assert(TiledTypesTileTheLowRegisters());
static_assert(PacketRangesOverlap(PacketType::Water, PacketType::VizQuery));
static_assert(PacketRangesOverlap(PacketType::Water, PacketType::BlendMatrices));
static_assert(!PacketRangesOverlap(PacketType::Water, PacketType::User));
static_assert(!PacketRangesOverlap(PacketType::Clear, PacketType::Viewport));

} // namespace packet_table_checks
