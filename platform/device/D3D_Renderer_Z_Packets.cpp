/*
 * Hands out constant packets for recording and later brings the device in line with the packets a
 * draw record holds. While recording, AllocPacket puts a packet in its slot of drawState.packets.
 * At playback ApplyPacketState compares a record's block with appliedPackets, sends the slots that
 * differ through ApplyPacket and then updates the pixel constants. appliedPackets and streamSlots
 * mirror what the device was last given, and skipping repeated work depends on them being right.
 */
#include "platform/device/D3D_Renderer_Z.h"

#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Globals.h"
#include "platform/device/PixelPacketConstants.h"
#include "platform/device/RegisterMatrixInverse.h"

#include <cmath>

namespace {

// Each channel times 255, truncated toward zero, its low byte kept: A8R8G8B8. A value too large
// (or not a number) to convert to an integer packs as 0 rather than overflowing the conversion.
uint32_t PackClearChannel(float value, int shift)
{
    const float scaled = std::trunc(value * 255.0f);
    // The test is written as a negation so that NaN, which fails every comparison, also lands
    // here.
    if (!(std::fabs(scaled) < 2147483648.0f))
        return 0;
    // Values out of range wrap rather than clamp: 0.5 gives 127, but 2.0 gives 510 = 0x1FE and is
    // packed as 0xFE.
    return (static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu) << shift;
}

// x, y and z are red, green and blue and w is alpha, so (1, 0, 0, 1) packs as 0xFFFF0000.
host::GfxColor PackClearColour(const Float4& colour)
{
    return PackClearChannel(colour.w, 24) | PackClearChannel(colour.x, 16) | PackClearChannel(colour.y, 8) |
           PackClearChannel(colour.z, 0);
}

// A plane (a, b, c, d) taken by a matrix: the row vector times the matrix.
void TransformPlane(const Float4& plane, const Float4* matrixRows, float out[4])
{
    for (int column = 0; column < 4; ++column) {
        const float* r0 = &matrixRows[0].x;
        const float* r1 = &matrixRows[1].x;
        const float* r2 = &matrixRows[2].x;
        const float* r3 = &matrixRows[3].x;
        out[column] = plane.x * r0[column] + plane.y * r1[column] + plane.z * r2[column] + plane.w * r3[column];
    }
}

// A plane is on when its w is not 0.0; a NaN w counts as on.
uint32_t ClipPlaneMask(const ClipPlaneConstant_Z& packet)
{
    // Bit 0 stands for the plane in register 4 and bit 1 for the one in register 5, so a mask of 2
    // means the second alone.
    return (packet.reg[4].w != 0.0f ? 1u : 0u) | (packet.reg[5].w != 0.0f ? 2u : 0u);
}

} // namespace

// The packet is in its slot when this returns, so the caller has to fill it before the next record
// is begun. The type is checked first because it serves as an index.
ObjConstant_Z* D3D_Renderer_Z::AllocPacket(PacketType type)
{
    ENGINE_CHECK(PacketIndex(type) < kPacketTypeCount, "packet type out of range");
    ObjConstant_Z* packet = packetManager.Alloc(type);
    drawState.packets.Set(type, packet);
    return packet;
}

void D3D_Renderer_Z::InvalidateOverlapping(PacketType type)
{
    ENGINE_CHECK(PacketIndex(type) < kPacketTypeCount, "packet type out of range");
    drawState.packets.ForgetOverlapping(type);
}

void D3D_Renderer_Z::ResetPacketFrame()
{
    // A std::mutex cannot be locked twice by one thread, so the caller must not hold rendererLock
    // already. Recorded and applied state are both reset under the one lock.
    const std::lock_guard<std::mutex> lock(rendererLock);
    packetManager.ResetFrame(drawState.packets, appliedPackets, gData.frameTime, gData.totalTime);
}

void D3D_Renderer_Z::BindPacketStream(uint32_t stream, VertexBuffer_Z* buffer, uint32_t stride)
{
    auto* wrapper = static_cast<D3DTnL_VertexBuffer_Z*>(buffer);
    StreamSlot& slot = streamSlots[stream];
    // `known` tells a slot where null was bound from one not bound yet, so a first null still
    // reaches the device.
    if (slot.known && slot.buffer == wrapper)
        return;
    slot = StreamSlot{wrapper, true};
    device->SetStreamSource(stream, wrapper != nullptr ? wrapper->Buffer() : nullptr, 0, stride);
}

void D3D_Renderer_Z::ApplyPacket(ObjConstant_Z& packet, PacketType slot)
{
    host::GfxDevice& d = *device;
    const PacketRegisterRange range = kPacketRegisters[PacketIndex(slot)];
    // Registers come first in every packet class.
    const float* registers = reinterpret_cast<const float*>(&packet);
    auto uploadRange = [&] {
        if (range.count > 0)
            d.SetVertexConstants(static_cast<uint32_t>(range.first), registers, static_cast<uint32_t>(range.count));
    };
    switch (slot) {
    case PacketType::Viewport: {
        uploadRange();
        const PacketRect16 r = static_cast<ViewportConstant_Z&>(packet).Rectangle();
        // An empty rectangle leaves the device's viewport as it was, though the registers have
        // been sent.
        if (r.width != 0 && r.height != 0)
            d.SetViewport(host::GfxViewport{r.x, r.y, r.width, r.height, 0.0f, 1.0f});
        return;
    }
    case PacketType::Clear: {
        const auto& c = static_cast<ClearConstant_Z&>(packet);
        // The packet holds position and size while the device wants edges: x 10 and width 100 give
        // a right edge of 110.
        const host::GfxRect rect{c.x, c.y, c.x + c.width, c.y + c.height};
        d.Clear({&rect, 1}, c.flags, PackClearColour(c.colour), c.z, c.stencil);
        if ((c.flags & ClearConstant_Z::kStencil) != 0 && c.stencil != 0)
            stencilCounted = 1;
        return;
    }
    case PacketType::ClipPlane: {
        const auto& clip = static_cast<ClipPlaneConstant_Z&>(packet);
        const uint32_t mask = ClipPlaneMask(clip);
        // With both planes off the matrix inverse is saved. With one on, both are transformed and
        // set, and the enable mask below decides which of them clips.
        if (mask != 0) {
            Float4 inverse[4];
            // The first four registers hold the matrix; the planes in registers 4 and 5 are
            // multiplied by its inverse.
            InvertRegisterMatrix(clip.reg, inverse);
            for (uint32_t plane = 0; plane < 2; ++plane) {
                float transformed[4];
                TransformPlane(clip.reg[4 + plane], inverse, transformed);
                d.SetClipPlane(plane, transformed);
            }
        }
        d.SetRenderState(host::GfxRenderState::ClipPlaneEnable, mask);
        return;
    }
    case PacketType::TargetMorph: {
        auto& morph = static_cast<TargetMorphConstant_Z&>(packet);
        BindPacketStream(1, morph.morphTarget, 12);
        // Sends a fixed nine registers here instead of the count in the table.
        d.SetVertexConstants(static_cast<uint32_t>(range.first), registers, 9);
        return;
    }
    case PacketType::WaterHeightMap:
        BindPacketStream(1, static_cast<WaterHeightMapConstant_Z&>(packet).heightMap, 16);
        return;
    case PacketType::Morph: {
        uploadRange();
        auto& morph = static_cast<MorphConstant_Z&>(packet);
        // Stream 0 is left alone. Stream 1 is also used by the target morph and water packets, so
        // the last of these to be applied owns it.
        for (uint32_t stream = 1; stream <= 4; ++stream)
            BindPacketStream(stream, morph.streams[stream - 1], 12);
        return;
    }
    default:
        // Type 20 and the spare types hold the fallback packet, which has no registers; patch
        // packets reach the device through their own records.
        if (!IsFallbackPacketType(slot))
            uploadRange();
        return;
    }
}

void D3D_Renderer_Z::ApplyPacketState(const PacketStateBlock& record, const PShaderDecl_Z* program,
                                      const PShaderDecl_Z* lastProgram)
{
    PacketStateBlock& s = appliedPackets;
    uint64_t changed = 0;
    // Three tests, from coarse to fine, save work: an equal version skips the whole block, an
    // equal stamp skips a group, and an equal pointer skips a slot. Packets are compared by
    // address, so new values need a new packet; one changed in place after it was applied is not
    // sent again.
    if (record.version != s.version) {
        s.version = record.version;
        for (int g = 0; g < kPacketGroupCount; ++g) {
            if (record.groupStamps[g] == s.groupStamps[g])
                continue;
            s.groupStamps[g] = record.groupStamps[g];
            for (int t = g * kPacketGroupSize; t < (g + 1) * kPacketGroupSize; ++t) {
                if (record.slots[t] == s.slots[t])
                    continue;
                s.slots[t] = record.slots[t];
                // An emptied slot sends nothing and the device keeps the old values. The null is
                // still stored, so the same packet is applied again if it comes back.
                if (s.slots[t] == nullptr)
                    continue;
                // One bit per packet type, which limits the types to 64.
                changed |= uint64_t{1} << t;
                ApplyPacket(*s.slots[t], static_cast<PacketType>(t));
            }
        }
    }
    const float* slices = shadowSettings.sliceDistances;
    PixelPacketInputs in;
    in.applied = &s;
    in.changedMask = changed;
    in.programChanged = program != lastProgram;
    in.program = program != nullptr ? &program->registers : nullptr;
    in.manager = &packetManager;
    in.frameTime = gData.frameTime;
    in.gameTime = gData.totalTime;
    in.shadowSliceDistances = {slices[0], slices[1], slices[2], slices[3]};
    // Runs even when no packet changed, since the program or the time may have. It has to come
    // after the loop, because it reads the applied slots and the mask built there.
    UploadPixelPacketConstants(*device, in);
}
