#pragma once

#include "engine/render/Float4.h"
#include "engine/render/PacketStateBlock.h"
#include "engine/render/RenderPackets.h"
#include "platform/device/PacketPoolSet.h"

#include <cstdint>

/// The device renderer's render-packet storage: two pool sets (one per frame bank; with buffering
/// mode 0 the same set serves every frame), the packet that stands in omni-light slots without a
/// light, and the post-processing settings that the pixel programs receive beside the packets.
/// One per D3D_Renderer_Z, built and destroyed with it. Main thread; ResetFrame runs under the
/// renderer lock.
class PacketManager {
public:
    static constexpr int kSampleRegisters = 16;

    PacketManager();

    /// A packet of the type from the current set (AllocPacket's storage).
    ObjConstant_Z* Alloc(PacketType type) { return sets[currentSet].Alloc(type); }
    /// A packet taken while the frame executes (the visibility and viewport packets of the passes).
    ObjConstant_Z* AllocForExecution(PacketType type) { return sets[bufferingMode - currentSet].Alloc(type); }

    /// Opens a frame: switches and resets the pool set, rewrites the null omni packet, takes and
    /// fills the frame's default, fog, light and material packets and sets both blocks to the
    /// state every frame starts with. frameTime and totalTime are the kernel's clock in seconds.
    void ResetFrame(PacketStateBlock& templateBlock, PacketStateBlock& appliedBlock, float frameTime,
                    float totalTime);

    OmniConstant_Z& GetNullOmni() { return nullOmni; }
    int32_t GetCurrentSetIndex() const { return currentSet; }
    const PacketPoolSet& GetSet(int index) const { return sets[index]; }
    uint32_t GetHeapAllocations() const { return sets[0].GetHeapAllocations() + sets[1].GetHeapAllocations(); }

    /// Written by the target, viewport and pass code; uploaded as "gSampleOffsetWeight",
    /// "gESMSettings", "gMotionBlurSettings0" and "gMotionBlurSettings1".
    Float4 sampleOffsetWeight[kSampleRegisters];
    Float4 esmSettings;
    Float4 motionBlurSettings[2];

private:
    void FillFramePackets(PacketStateBlock& templateBlock, float frameTime, float totalTime);

    int32_t bufferingMode = 0;
    int32_t currentSet = 0;
    PacketPoolSet sets[2];
    OmniConstant_Z nullOmni{};
};
