/*
 * Draws one omni light of the deferred pass as a quad. The light's view-space sphere is projected
 * twice, to a rectangle that can reject the light and to a disc; both go into a user packet,
 * followed by a packet of the light's own values. Material, texture and render state are set next,
 * and the draw record comes last. Lights drawn through one DeferredOmniQuad share its vertex
 * buffer, which is made at the first draw and kept until Release.
 */
#include "engine/render/DeferredOmni.h"

#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kDebugDisplayFlag = 0x1000000u;
// An eye this close to a light's sphere sees it cover the whole screen.
constexpr float kWholeScreenMargin = 2.0f;
constexpr uint16_t kLightRenderStates = 0x1c;
// The quad lies at the far side of the light's sphere and passes where the scene is nearer than
// that (depth test, greater-or-equal): what lies beyond the light, the sky among it, stays unlit.
constexpr uint16_t kBeyondLightDepthTest = 0x2001;
constexpr int32_t kProjectedTextureStage = 10;
constexpr uint8_t kDrawKindLight = 1;
constexpr uint32_t kWhite = 0xffffffffu;
// A managed, write-only buffer: a device makes no buffer for creation flags without a pool.
constexpr uint32_t kQuadBufferFlags = 0x22;
// The radius of a light around the eye: large enough that its fade is even over the screen.
constexpr float kUnboundedRadius = 1.0e4f;

struct QuadVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// Fill takes the array as raw bytes and the record gives kVertexBytes as the stride, so the two
// sizes must agree: 12 + 4 + 8 = 24.
static_assert(sizeof(QuadVertex) == DeferredOmniQuad::kVertexBytes);

constexpr QuadVertex kQuad[DeferredOmniQuad::kVertexCount] = {
    {-1.0f, -1.0f, 1.0f, kWhite, 0.0f, 0.0f},
    {1.0f, -1.0f, 1.0f, kWhite, 1.0f, 0.0f},
    {-1.0f, 1.0f, 1.0f, kWhite, 0.0f, 1.0f},
    {1.0f, 1.0f, 1.0f, kWhite, 1.0f, 1.0f},
};

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void WriteLightValues(DeferredOmniConstant_Z& packet, const LightRecord& light)
{
    const LightSource& s = light.source;
    const float secondRange = s.secondRange;
    // With rangeSq 25 and a second range of 10 the span is 75 and the packet gets 1/75; equal
    // ranges give 0 instead of a division by zero.
    const float span = secondRange * secondRange - light.rangeSq;
    const Float4& p = light.shaderPosition;
    packet.reg[0] = {p.x, p.y, p.z, light.rangeSq};
    packet.reg[1] = {light.spotDirection.x, light.spotDirection.y, light.spotDirection.z,
                     span != 0.0f ? 1.0f / span : 0.0f};
    packet.reg[2] = {s.shading[0], s.shading[1], light.spotInverseSin, light.spotCosSq};
    packet.reg[3] = {s.colour[0], s.colour[1], s.colour[2], 1.0f};
    WriteTransposed(packet.reg + 4, s.projectedMatrix);
}

} // namespace

bool DeferredOmniQuad::Ensure(Renderer_Z& renderer)
{
    // The buffer pointer doubles as the mark that the quad is ready, so a failed creation is tried
    // again at the next draw.
    if (record.vertexBuffer != nullptr)
        return true;
    VertexBuffer_Z* buffer = renderer.CreateVertexBuffer(sizeof kQuad, kQuadBufferFlags);
    if (buffer == nullptr)
        return false;
    buffer->Fill(0, sizeof kQuad, kQuad, 0);
    record.vertexBuffer = buffer;
    record.primitiveType = PrimitiveRecord::kTriangleStrip;
    record.declaration = kDeclaration;
    record.vertexCount = kVertexCount;
    record.primitiveCount = 2;
    record.stride = kVertexBytes;
    return true;
}

void DeferredOmniQuad::Release(Renderer_Z& renderer)
{
    if (record.vertexBuffer != nullptr)
        renderer.ReleaseVertexBuffer(record.vertexBuffer);
    // Cleared so that a second Release does nothing and a later Ensure makes a new buffer.
    record.vertexBuffer = nullptr;
}

bool OmniScreenRect(const Sphere& viewSphere, const DeferredOmniView& view, ScreenRect& out)
{
    const Vec3f& c = viewSphere.centre;
    const float r = viewSphere.radius;
    if (c.Length() <= r + kWholeScreenMargin) {
        // Empty braces give ScreenRect's defaults, 0 to 1 both ways: the whole screen, not an
        // empty rectangle.
        out = {};
        return true;
    }
    if (c.z + r <= 0.0f)
        return false;
    // A sphere reaching the eye plane projects without bound: it covers the whole screen.
    const float depth = c.z - r;
    if (depth <= 0.0f) {
        out = {};
        return true;
    }
    // Depth is positive from here on. For a centre (0, 0, 10), radius 2 and scales of 1, depth is
    // 8, left and right are -0.25 and 0.25, and x runs from 0.375 to 0.625.
    const float left = (c.x - r) / depth * view.scaleX;
    const float right = (c.x + r) / depth * view.scaleX;
    const float top = (c.y + r) / depth * view.scaleY;
    const float bottom = (c.y - r) / depth * view.scaleY;
    const ScreenRect raw{(left + 1.0f) * 0.5f, (1.0f - top) * 0.5f, (right + 1.0f) * 0.5f, (1.0f - bottom) * 0.5f};
    // Tested before clamping, which would turn a rectangle off the screen into an empty one on its
    // border and hide the miss.
    if (raw.x0 >= 1.0f || raw.y0 >= 1.0f || raw.x1 <= 0.0f || raw.y1 <= 0.0f)
        return false;
    out = {Clamp01(raw.x0), Clamp01(raw.y0), Clamp01(raw.x1), Clamp01(raw.y1)};
    return true;
}

ScreenDisc OmniScreenDisc(const Sphere& viewSphere, const DeferredOmniView& view)
{
    const Vec3f& c = viewSphere.centre;
    if (c.z <= 0.0f)
        return {0.5f, 0.5f, kUnboundedRadius, kUnboundedRadius};
    // Divided by the centre's depth, not by the nearest point's as in the rectangle: radius 2 at
    // depth 10 with a scale of 1 gives a radiusX of 0.1.
    const float r = viewSphere.radius / c.z;
    return {(c.x / c.z * view.scaleX + 1.0f) * 0.5f, (1.0f - c.y / c.z * view.scaleY) * 0.5f, r * view.scaleX * 0.5f,
            r * view.scaleY * 0.5f};
}

bool DrawDeferredOmni(Renderer_Z& renderer, DeferredOmniQuad& quad, const LightRecord& light,
                      const DeferredOmniView& view, Material_Z* lightMaterial, uint32_t debugFlags)
{
    if ((debugFlags & kDebugDisplayFlag) != 0 || !quad.Ensure(renderer))
        return false;
    ScreenRect rect;
    // Decided before any packet is allocated, so a rejected light leaves none behind.
    if (!OmniScreenRect(light.sphere, view, rect))
        return false;
    auto& rectangle = renderer.AllocPacketAs<UserConstant_Z>(PacketType::User);
    rectangle.reg[0] = {rect.x0, rect.y0, rect.x1, rect.y1};
    const ScreenDisc disc = OmniScreenDisc(light.sphere, view);
    rectangle.reg[1] = {disc.x, disc.y, disc.radiusX, disc.radiusY};
    rectangle.reg[2] = {light.sphere.centre.z + light.sphere.radius, 0.0f, 0.0f, 0.0f};
    for (int i = 3; i < 8; ++i)
        rectangle.reg[i] = {};
    WriteLightValues(renderer.AllocPacketAs<DeferredOmniConstant_Z>(PacketType::DeferredOmni), light);
    renderer.SetMaterial(lightMaterial);
    renderer.BindTexture(light.source.projectedTexture, kProjectedTextureStage);
    DrawState& state = renderer.GetDrawState();
    renderer.SetRecordState(kLightRenderStates | kBeyondLightDepthTest);
    state.drawKind = kDrawKindLight;
    // BeginDrawRecord copies the current draw state, so the packets, material, texture and render
    // state must all be set by now.
    renderer.BeginDrawRecord(&quad.Record(), 0);
    return true;
}
