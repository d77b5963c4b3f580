#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/render/Float4.h"
#include "engine/render/PacketType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

class VertexBuffer_Z;

/// The common base of every render packet: empty, so that each packet's float4 registers start
/// at its first byte, 16-byte aligned. Packets are plain structs taken from per-frame pools and
/// constructed in place without clearing their registers: a packet may hold the values of last
/// frame's packet at the same address, so drawing code writes every register its shaders read.
struct alignas(16) ObjConstant_Z {};

/// Register i takes column i of m: the shaders read matrices transposed.
inline void WriteTransposed(Float4* reg, const Mat4x4& m)
{
    for (int i = 0; i < 4; ++i)
        reg[i] = {m.m[0][i], m.m[1][i], m.m[2][i], m.m[3][i]};
}

/// A viewport rectangle in pixels as the viewport packet carries it.
struct PacketRect16 {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

/// The viewport: register 0 = (width / 2, -height / 2, 1 / screen width, 1 / screen height) and
/// register 1 x, y = the rectangle's centre plus one screen texel, which the 2D programs use to map
/// pixels to clip space; register 1 z and w hold the rectangle as four u16 (x, y, width, height).
struct ViewportConstant_Z : ObjConstant_Z {
    Float4 reg[5];
    void SetScreenMapping(const PacketRect16& rect, int32_t screenWidth, int32_t screenHeight)
    {
        const float texelX = screenWidth > 0 ? 1.0f / static_cast<float>(screenWidth) : 0.0f;
        const float texelY = screenHeight > 0 ? 1.0f / static_cast<float>(screenHeight) : 0.0f;
        const float halfWidth = static_cast<float>(rect.width) / 2.0f;
        const float halfHeight = static_cast<float>(rect.height) / 2.0f;
        reg[0] = Float4{halfWidth, -halfHeight, texelX, texelY};
        reg[1].x = static_cast<float>(rect.x) + halfWidth + texelX;
        reg[1].y = static_cast<float>(rect.y) + halfHeight + texelY;
        SetRectangle(rect);
    }
    void SetRectangle(const PacketRect16& rect)
    {
        const uint16_t parts[4] = {rect.x, rect.y, rect.width, rect.height};
        std::memcpy(&reg[1].z, parts, sizeof parts);
    }
    PacketRect16 Rectangle() const
    {
        uint16_t parts[4];
        std::memcpy(parts, &reg[1].z, sizeof parts);
        return {parts[0], parts[1], parts[2], parts[3]};
    }
};

/// A clear request: what to clear (flag bits), the rectangle and the clear values.
struct ClearConstant_Z : ObjConstant_Z {
    static constexpr uint32_t kTarget = 0x1;
    static constexpr uint32_t kZBuffer = 0x2;
    static constexpr uint32_t kStencil = 0x4;
    Float4 colour{0.5f, 0.5f, 0.5f, 1.0f};
    uint32_t flags = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float z = 1.0f;
    uint32_t stencil = 0;
};

/// A matrix (transposed, four registers) and a position (x, y, z, 0).
struct MatPosConstant_Z : ObjConstant_Z {
    Float4 reg[5];
    void SetTransposed(const Mat4x4& m) { WriteTransposed(reg, m); }
    void SetPosition(const Vec3f& p) { reg[4] = {p.x, p.y, p.z, 0.0f}; }
};

struct MatConstant_Z : ObjConstant_Z {
    Float4 reg[4];
    void SetTransposed(const Mat4x4& m) { WriteTransposed(reg, m); }
};

struct ScatterConstant_Z : ObjConstant_Z {
    Float4 reg[11];
};

/// One shadow cascade: reg[0] to reg[3] its lookup matrix (transposed), reg[4] its light eye
/// and 0, reg[5] the global depth bias, the slice depth bias, the slice size in texels and 0.
/// The render index opens the cascade for rendering, the read index selects it for reading;
/// -1 where the packet does not do that.
struct ShadowMapConstant_Z : ObjConstant_Z {
    Float4 reg[6];
    int16_t renderIndex = -1;
    int16_t readIndex = -1;
};

/// Seventeen registers: the first sixteen go to the vertex shader (the four cascades' matrices
/// from the camera, cascade 0 first), the last holds the atlas width W, 1/W, 1/H and height H.
struct ShadowMatricesConstant_Z : ObjConstant_Z {
    Float4 reg[17];
};

struct DefaultConstant_Z : ObjConstant_Z {
    Float4 reg[6];
};

struct GroundConstant_Z : ObjConstant_Z {
    Float4 reg[3];
};

/// Per-object user constants; the only packet whose registers start at zero.
struct UserConstant_Z : ObjConstant_Z {
    Float4 reg[8] = {};
};

struct WaterConstant_Z : ObjConstant_Z {
    Float4 reg[8];
};

struct DeferredOmniConstant_Z : ObjConstant_Z {
    Float4 reg[8];
};

/// The spot lights that the lit programs shine per pixel (pixel constants only), at most
/// kSpotLights, each in kSpotRows rows from reg[kSpotRows * i]: rows 0..3 take a camera-relative
/// position to the light's cone (u, v), its map's depth, times w, the distance along the beam;
/// row 4 x 1 while the light is there, y the map's depth bias, z 1 while its shadow map is there;
/// row 5 x where the cone's edge starts (the inner angle's tangent over the outer's), y one over
/// the light's range; row 6 its colour (times its intensity); row 7 its position relative to the
/// eye; row 8 where its map lies in the shared shadow target: u' = x u + y, v' = z v + w. A light
/// that is not there keeps zero rows. The shadow target is bound at kSpotShadowStage.
struct SpotShadowConstant_Z : ObjConstant_Z {
    static constexpr int kSpotLights = 3;
    static constexpr int kSpotRows = 9;
    Float4 reg[kSpotLights * kSpotRows];
};
inline constexpr int32_t kSpotShadowStage = 13;

struct MtlConstant_Z : ObjConstant_Z {
    Float4 reg[7];
};

struct LightConstant_Z : ObjConstant_Z {
    Float4 reg[7];
};

struct FogConstant_Z : ObjConstant_Z {
    Float4 reg[2];
};

struct TargetMorphConstant_Z : ObjConstant_Z {
    Float4 reg[9];
    VertexBuffer_Z* morphTarget = nullptr;     ///< bound to vertex stream 1
};

struct ParticleConstant_Z : ObjConstant_Z {
    Float4 reg[5];
};

struct RotShapeConstant_Z : ObjConstant_Z {
    Float4 reg[3];
};

/// Bone matrices for skinning.
struct BlendMatPacket_Z : ObjConstant_Z {
    Float4 reg[126];
};

struct VizQueryConstant_Z : ObjConstant_Z {
    Float4 reg[2];
};

/// A matrix to clip space and two clip planes; a plane is on when its w is not 0.
struct ClipPlaneConstant_Z : ObjConstant_Z {
    Float4 reg[6];
};

/// One omni light; types 23 to 25 are the three light slots.
struct OmniConstant_Z : ObjConstant_Z {
    Float4 reg[12];
};

struct WaterHeightMapConstant_Z : ObjConstant_Z {
    VertexBuffer_Z* heightMap = nullptr;       ///< bound to vertex stream 1
};

struct VolumeConstant_Z : ObjConstant_Z {
    Float4 reg[3];
};

struct MorphConstant_Z : ObjConstant_Z {
    Float4 reg[1];
    VertexBuffer_Z* streams[4] = {};           ///< bound to vertex streams 1 to 4
};

struct FlareConstant_Z : ObjConstant_Z {
    Float4 reg[1];
};

/// The render target that the records after it draw into; the fields are the back end's.
struct RenderTargetConstant_Z : ObjConstant_Z {
    static constexpr int32_t kGBuffer = 2;     ///< target kind of the G-buffer pass
    static constexpr int32_t kPassTarget = 3;  ///< a shadow slice or cube face of the world's passes
    int32_t target = 1;
    int32_t targetIndex[3] = {-1, -1, -1};
    int32_t depthIndex[3] = {-2, -2, -2};
    int32_t depthTarget = -1;
    int32_t forcedShaderMode = 0;
    int32_t face = 7;                          ///< cube face 0 to 5, 7 for a flat target
};

/// Per-viewport post-processing settings, the viewport rectangle and flags.
struct ThreadViewportConstant_Z : ObjConstant_Z {
    Float4 reg[6];
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t viewportFlags = 0;
    Handle_Z renderTarget;
};

/// Builds a packet of the type's class in place (class defaults only; registers untouched).
using PacketConstructor = ObjConstant_Z* (*)(void* storage);

/// Size, in bytes, and constructor of the packets of one type.
struct PacketClass {
    uint32_t size;
    PacketConstructor construct;
};

template <class T>
ObjConstant_Z* ConstructPacket(void* storage)
{
    static_assert(alignof(T) == 16 && sizeof(T) % 16 == 0, "packets are 16-byte aligned records");
    return new (storage) T;
}

template <class T>
constexpr PacketClass kClassOf = {static_cast<uint32_t>(sizeof(T)), &ConstructPacket<T>};

/// The class of each packet type. Patch packets belong to their height-field patches, and types
/// 20, 34 and 35 have no class of their own: they get one plain packet without registers.
constexpr std::array<PacketClass, kPacketTypeCount> kPacketClasses = {{
    kClassOf<ViewportConstant_Z>,     kClassOf<ClearConstant_Z>,       kClassOf<MatPosConstant_Z>,
    kClassOf<MatConstant_Z>,          kClassOf<ScatterConstant_Z>,     kClassOf<ShadowMapConstant_Z>,
    kClassOf<ShadowMatricesConstant_Z>, kClassOf<DefaultConstant_Z>,   kClassOf<GroundConstant_Z>,
    kClassOf<UserConstant_Z>,         kClassOf<WaterConstant_Z>,       kClassOf<DeferredOmniConstant_Z>,
    kClassOf<MatPosConstant_Z>,       kClassOf<MtlConstant_Z>,         kClassOf<LightConstant_Z>,
    kClassOf<FogConstant_Z>,          kClassOf<TargetMorphConstant_Z>, kClassOf<ParticleConstant_Z>,
    kClassOf<RotShapeConstant_Z>,     kClassOf<BlendMatPacket_Z>,      kClassOf<ObjConstant_Z>,
    kClassOf<VizQueryConstant_Z>,     kClassOf<ClipPlaneConstant_Z>,   kClassOf<OmniConstant_Z>,
    kClassOf<OmniConstant_Z>,         kClassOf<OmniConstant_Z>,        kClassOf<WaterHeightMapConstant_Z>,
    kClassOf<VolumeConstant_Z>,       kClassOf<MorphConstant_Z>,       kClassOf<FlareConstant_Z>,
    kClassOf<MatConstant_Z>,          kClassOf<RenderTargetConstant_Z>, kClassOf<ThreadViewportConstant_Z>,
    kClassOf<SpotShadowConstant_Z>,   kClassOf<ObjConstant_Z>,         kClassOf<ObjConstant_Z>,
}};

/// True for the types served by the one shared packet without registers.
constexpr bool IsFallbackPacketType(PacketType type)
{
    return type == PacketType::Patch || PacketIndex(type) > PacketIndex(PacketType::SpotShadow);
}

constexpr uint32_t LargestPacketSize()
{
    uint32_t largest = 0;
    for (const PacketClass& c : kPacketClasses)
        largest = c.size > largest ? c.size : largest;
    return largest;
}
constexpr uint32_t kLargestPacketSize = LargestPacketSize();

namespace packet_class_checks {

// Every pooled class holds at least the registers its type uploads, and its registers come
// first. Patch packets are not pooled: they belong to their patches.
constexpr bool ClassesHoldTheirRegisters()
{
    for (int t = 0; t < kPacketTypeCount; ++t)
        if (!IsFallbackPacketType(static_cast<PacketType>(t)) && kPacketClasses[t].size < static_cast<uint32_t>(kPacketRegisters[t].count) * sizeof(Float4))
            return false;
    return true;
}
static_assert(ClassesHoldTheirRegisters());
static_assert(offsetof(MatPosConstant_Z, reg) == 0 && offsetof(BlendMatPacket_Z, reg) == 0);
static_assert(offsetof(TargetMorphConstant_Z, reg) == 0 && offsetof(ThreadViewportConstant_Z, reg) == 0);
static_assert(sizeof(ObjConstant_Z) == 16);
static_assert(kLargestPacketSize == sizeof(BlendMatPacket_Z));

} // namespace packet_class_checks
