/*
 * Turns the render packets applied for a draw into the register values that the current pixel
 * program reads. UploadPixelPacketConstants is the entry point: it tests the changed mask and the
 * program flag, then calls a helper per group. The helpers fetch packets from the shared state
 * block, rearrange or combine their registers and hand the result to one PixelWriter. That writer
 * clips each upload to the size of the program's own constant, so helpers may pass registers of
 * names the program lacks. The device keeps what was written earlier, so a group that is skipped
 * leaves its registers as they were.
 */
#include "platform/device/PixelPacketConstants.h"

#include "platform/device/PacketManager.h"
#include "platform/device/RegisterMatrixInverse.h"
#include "platform/host/gfx/GfxDevice.h"

#include <type_traits>

namespace {

// Must not exceed the length of PixelShaderRegisters::omni, which the light loop indexes with it.
constexpr int kOmniLights = 3;

// The 1 is widened to 64 bits before the shift, so packet indices above 31 work too; an index must
// stay below 64.
bool Changed(uint64_t mask, PacketType type)
{
    return (mask & (uint64_t{1} << PacketIndex(type))) != 0;
}

// The cast is unchecked, so T has to be the packet struct that belongs to the slot's type. An
// empty slot comes back as null, which callers test before reading, or replace with zeros for the
// spot light.
template <class T>
const T* SlotAs(const PacketStateBlock& block, PacketType type)
{
    return static_cast<const T*>(block.Slot(type));
}

/// Uploads to the program's register for a name; a program without the name receives nothing, and
/// a constant shorter than the values (an array the program reads only the start of) receives its
/// own registers only.
class PixelWriter {
public:
    PixelWriter(host::GfxDevice& deviceRef, const PixelShaderRegisters& programRef)
        : device(deviceRef), program(programRef)
    {
    }

    void Write(int32_t reg, const Float4* data, uint32_t count)
    {
        // A missing name has a negative register, for which this is 0, so callers need no test of
        // their own. With 4 values and a constant of 2 registers, only the first 2 are sent.
        const uint32_t writable = program.WritableRegisters(reg, count);
        if (writable > 0)
            device.SetPixelConstants(static_cast<uint32_t>(reg), &data->x, writable);
    }
    void Write(int32_t reg, const Float4& value) { Write(reg, &value, 1); }

private:
    host::GfxDevice& device;
    const PixelShaderRegisters& program;
};

// Light colours are multiplied by the material's reg[2], so without a material nothing is written.
// The lights must fill their slots from Omni0 upward: the loop ends at the first empty one, and
// the registers of the lights after it keep their earlier contents.
void WriteOmniLights(PixelWriter& out, const PacketStateBlock& s, const PixelShaderRegisters& p)
{
    const auto* material = SlotAs<MtlConstant_Z>(s, PacketType::Material);
    if (material == nullptr)
        return;
    const Float4& m = material->reg[2];
    for (int i = 0; i < kOmniLights; ++i) {
        // Relies on the omni packet types having consecutive indices after Omni0.
        const auto* light = SlotAs<OmniConstant_Z>(s, static_cast<PacketType>(PacketIndex(PacketType::Omni0) + i));
        if (light == nullptr)
            break;
        const Float4* l = light->reg;
        // Repacks the packet into the program's layout: l[2].w fills the free w beside l[0].xyz,
        // and l[0].w moves in front of l[3].xyz. The colour is multiplied per channel, so 0.5 in
        // the light and 0.8 in the material give 0.4.
        const Float4 group[4] = {
            {l[0].x, l[0].y, l[0].z, l[2].w},
            l[1],
            {l[0].w, l[3].x, l[3].y, l[3].z},
            {l[2].x * m.x, l[2].y * m.y, l[2].z * m.z, 0.0f},
        };
        out.Write(p.omni[i], group, 4);
    }
}

// Two of the values mix in the light packet (g[5].w and g[0].w), which is why both packets are
// required and why a change of either one has to bring the caller here.
void WriteMaterial(PixelWriter& out, const PacketStateBlock& s, const PixelShaderRegisters& p)
{
    const auto* material = SlotAs<MtlConstant_Z>(s, PacketType::Material);
    const auto* light = SlotAs<LightConstant_Z>(s, PacketType::Light);
    if (material == nullptr || light == nullptr)
        return;
    const Float4* m = material->reg;
    const Float4* g = light->reg;
    const Float4 values[5] = {
        {m[2].x, m[2].y, m[2].z, g[5].w},
        {m[3].x, m[3].y, m[3].z, m[3].w * g[0].w},
        m[4],
        m[5],
        m[6],
    };
    out.Write(p.material, values, 5);
    // Adds the material's reg[2] and reg[3] per channel, for example 0.2 and 0.3 to 0.5, and
    // carries m[5].x in w.
    out.Write(p.refraction, {m[3].x + m[2].x, m[3].y + m[2].y, m[3].z + m[2].z, m[5].x});
}

void WriteGlobalLighting(PixelWriter& out, const PacketStateBlock& s, const PixelShaderRegisters& p)
{
    const auto* light = SlotAs<LightConstant_Z>(s, PacketType::Light);
    if (light == nullptr)
        return;
    const Float4* g = light->reg;
    // The program's order differs from the packet's: registers 1, 3 and 2, with w replaced by 0 in
    // the first and 1 in the second.
    const Float4 directional[3] = {{g[1].x, g[1].y, g[1].z, 0.0f}, {g[3].x, g[3].y, g[3].z, 1.0f}, g[2]};
    out.Write(p.directionalLight, directional, 3);
    out.Write(p.gouraudDefault, g[0]);
    out.Write(p.skyColour, g[5]);
    out.Write(p.skyAmbient, g[6]);
    out.Write(p.skyDirection, g[4]);
    // The sun intensity comes from the viewport's scattering packet.
    if (const auto* scatter = SlotAs<ScatterConstant_Z>(s, PacketType::Scatter)) {
        // One factor scales all three channels: with k = 2, a light colour of 0.5 goes out as 1.0.
        // With no scattering packet, the sun colour is not written.
        const float k = scatter->reg[0].z;
        out.Write(p.sunColour, {g[3].x * k, g[3].y * k, g[3].z * k, 1.0f});
    }
}

void WriteDeferredOmni(PixelWriter& out, const PacketStateBlock& s, const PixelShaderRegisters& p)
{
    // Each value that the program reads: a light program may read its colour alone.
    const auto* omni = SlotAs<DeferredOmniConstant_Z>(s, PacketType::DeferredOmni);
    if (omni == nullptr)
        return;
    out.Write(p.omniPosition, omni->reg[0]);
    out.Write(p.omniDirection, omni->reg[1]);
    out.Write(p.omniValue, omni->reg[2]);
    out.Write(p.omniColour, omni->reg[3]);
    out.Write(p.omniProjection, &omni->reg[4], 4);
}

// Written at every draw of a program that reads it: a draw without the packet (another world, or
// no spot light) gets zeros, which add no light.
void WriteSpotShadow(PixelWriter& out, const PacketStateBlock& s, const PixelShaderRegisters& p)
{
    // Taken from the packet's own array, so the zero block and the upload keep the packet's length
    // if that struct grows.
    constexpr uint32_t kRows = std::extent_v<decltype(SpotShadowConstant_Z::reg)>;
    static constexpr Float4 kNoSpotLight[kRows] = {};
    const auto* spot = SlotAs<SpotShadowConstant_Z>(s, PacketType::SpotShadow);
    out.Write(p.spotShadow, spot != nullptr ? spot->reg : kNoSpotLight, kRows);
}

// The column and row of the viewport in a grid of equal viewports. A viewport of zero width or
// height has no grid: its column or row is written as 0 rather than divided by zero.
float GridIndex(uint16_t offset, uint16_t size)
{
    // The division is on whole numbers: for a width of 640, an offset of 1280 gives 2 and an
    // offset of 700 gives 1.
    return size == 0 ? 0.0f : static_cast<float>(offset / size);
}

// A program gets one of two forms. If it has the first constant, it receives grid indices and the
// second is not tried; otherwise it receives the rectangle multiplied by the scale. With scale.z =
// 1/1280, x = 640 and width = 640 both become 0.5.
void WriteViewportPlacement(PixelWriter& out, const ViewportConstant_Z& v, const PixelShaderRegisters& p)
{
    const PacketRect16 r = v.Rectangle();
    const Float4& scale = v.reg[0];
    if (p.viewportScaleOffset >= 0) {
        out.Write(p.viewportScaleOffset, {scale.z, GridIndex(r.x, r.width), GridIndex(r.y, r.height), scale.w});
        return;
    }
    out.Write(p.viewportScaleOffset2, {r.x * scale.z, r.width * scale.z, r.height * scale.w, r.y * scale.w});
}

// Called only when the program changed. The time is written even if the thread viewport slot is
// empty; the settings and the wetness are not.
void WriteProgramSettings(PixelWriter& out, const PixelPacketInputs& in, const PixelShaderRegisters& p)
{
    const PacketStateBlock& s = *in.applied;
    const auto* t = SlotAs<ThreadViewportConstant_Z>(s, PacketType::ThreadViewport);
    if (t != nullptr) {
        out.Write(p.toneMapping, t->reg[0]);
        out.Write(p.bloom, t->reg[2]);
        out.Write(p.hdrSettings, t->reg[3]);
        out.Write(p.tintLerp, t->reg[4]);
        out.Write(p.blueShift, t->reg[1]);
    }
    out.Write(p.time, {in.frameTime, in.gameTime, 0.0f, 0.0f});
    if (t != nullptr)
        out.Write(p.globalWetness, {t->reg[5].x, 0.0f, 0.0f, 0.0f});
    if (const auto* water = SlotAs<WaterConstant_Z>(s, PacketType::Water))
        out.Write(p.water, &water->reg[4], 4);
}

} // namespace

// With a program set, in.applied and in.manager are dereferenced without a test, so both must be
// non-null.
void UploadPixelPacketConstants(host::GfxDevice& device, const PixelPacketInputs& in)
{
    if (in.program == nullptr)
        return;
    const PixelShaderRegisters& p = *in.program;
    const PacketStateBlock& s = *in.applied;
    const uint64_t mask = in.changedMask;
    // Another program may place its constants in other registers, so a change of program overrides
    // the mask and each group is considered again.
    const bool all = in.programChanged;
    PixelWriter out(device, p);

    // Bind puts kNoArray in the first element only when all three names are missing, so this one
    // comparison spares the repacking for programs without omni lights.
    if ((Changed(mask, PacketType::Omni0) || all) && p.omni[0] != PixelShaderRegisters::kNoArray &&
        s.Slot(PacketType::Omni0) != nullptr)
        WriteOmniLights(out, s, p);
    if (Changed(mask, PacketType::Material) || Changed(mask, PacketType::Light) || all)
        WriteMaterial(out, s, p);
    if (Changed(mask, PacketType::Light) || all)
        WriteGlobalLighting(out, s, p);
    const auto* viewport = SlotAs<ViewportConstant_Z>(s, PacketType::Viewport);
    if ((Changed(mask, PacketType::Viewport) || all) && viewport != nullptr)
        out.Write(p.camera, {viewport->reg[2].x, viewport->reg[2].y, viewport->reg[2].z, 1.0f});
    if (Changed(mask, PacketType::DeferredOmni) || all)
        WriteDeferredOmni(out, s, p);
    // The ShadowMap bit triggers both writes. The distances come from the inputs, so they go out
    // even when the matrices' slot is empty.
    if (Changed(mask, PacketType::ShadowMap) || all) {
        if (const auto* shadows = SlotAs<ShadowMatricesConstant_Z>(s, PacketType::ShadowMatrices))
            out.Write(p.shadowMatrices, shadows->reg, 17);
        out.Write(p.shadowSliceDistances, in.shadowSliceDistances);
    }
    // Not tied to the mask, because an empty slot still has to replace an earlier spot light's
    // values with zeros.
    if (p.spotShadow >= 0)
        WriteSpotShadow(out, s, p);
    const auto* object = SlotAs<MatPosConstant_Z>(s, PacketType::ObjectMatrix);
    if ((Changed(mask, PacketType::ObjectMatrix) || all) && object != nullptr)
        out.Write(p.localToWorldNormal, object->reg, 3);
    const auto* view = SlotAs<MatPosConstant_Z>(s, PacketType::View);
    if ((Changed(mask, PacketType::View) || all) && view != nullptr)
        out.Write(p.viewRotation, view->reg, 3);
    const auto* projection = SlotAs<MatConstant_Z>(s, PacketType::WorldMatrix);
    if ((Changed(mask, PacketType::WorldMatrix) || all) && projection != nullptr) {
        out.Write(p.projection, projection->reg, 4);
        // The writer would drop the result anyway; the test saves the inversion for programs that
        // don't read it.
        if (p.inverseProjection >= 0) {
            Float4 inverse[4];
            InvertRegisterMatrix(projection->reg, inverse);
            out.Write(p.inverseProjection, inverse, 4);
        }
    }
    if ((Changed(mask, PacketType::Viewport) || all) && viewport != nullptr)
        WriteViewportPlacement(out, *viewport, p);
    if (all)
        WriteProgramSettings(out, in, p);
    const PacketManager& manager = *in.manager;
    // These weights are not a packet and have no bit in the mask, so they are sent on every call.
    out.Write(p.sampleOffsetWeight, manager.sampleOffsetWeight, PacketManager::kSampleRegisters);
    if (all) {
        out.Write(p.shadowMapSettings, manager.esmSettings);
        out.Write(p.motionBlurSettings0, manager.motionBlurSettings[0]);
        out.Write(p.motionBlurSettings1, manager.motionBlurSettings[1]);
    }
}
