#pragma once

#include "engine/render/Float4.h"
#include "engine/render/PacketStateBlock.h"
#include "platform/device/PixelShaderRegisters.h"

#include <cstdint>

class PacketManager;
namespace host {
class GfxDevice;
}

/// What one upload of the packet-fed pixel constants reads: the applied block (already in line
/// with the draw's), the slots that received a new packet in this call, whether the pixel program
/// changed since the previous call, the program's registers (null: no pixel program), the packet
/// manager's settings, the kernel clock in seconds and the shadow slice distances.
struct PixelPacketInputs {
    const PacketStateBlock* applied = nullptr;
    uint64_t changedMask = 0;
    bool programChanged = false;
    const PixelShaderRegisters* program = nullptr;
    const PacketManager* manager = nullptr;
    float frameTime = 0.0f;
    float gameTime = 0.0f;
    Float4 shadowSliceDistances;
};

/// Writes the pixel program's named constants built from the packets, each group only when one
/// of its packets changed or the program changed; "gSampleOffsetWeight" every time. A constant
/// built from an empty slot is not written. Main thread, during frame execution.
void UploadPixelPacketConstants(host::GfxDevice& device, const PixelPacketInputs& in);
