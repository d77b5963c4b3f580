#pragma once

#include "engine/render/PacketStateBlock.h"

#include <cstdint>

class Bitmap_Z;
class Material_Z;
struct PrimitiveRecord;

/// The renderer's current draw state: drawing code fills it (directly, through the material and
/// texture calls and through AllocPacket) and BeginDrawRecord copies it, as a DrawRecord, into the
/// current viewport's draw list. The defaults are those of a fresh frame.
struct DrawState {
    static constexpr int kTextureStages = 16;
    static constexpr uint16_t kDefaultRenderStateMask = 0x8f;
    static constexpr uint8_t kGBufferPassValue = 20;
    /// The far background, before every pass of the scene: the generated world's sky, then a
    /// warp's faces over it, its nodes and its depth clear.
    static constexpr uint8_t kEnvironmentPassValue = 0;

    float depthKey = 0.0f;              ///< handed to bitmaps by BindTexture
    uint8_t drawKind = 1;               ///< kind of object drawn, up to 24
    uint8_t subKind = 0;                ///< second kind value, 0 to 4
    uint8_t passValue = 0;              ///< 30, 31, 40, 49, 50 or 60; 20 for G-buffer copies
    uint8_t spare = 0;
    uint8_t lightingMode = 0;           ///< the renderer's lighting type unless a draw overrides it
    uint8_t drawOption = 0;             ///< BeginDrawRecord's option
    uint16_t renderStateMask = kDefaultRenderStateMask;
    uint16_t orMask = 0;
    uint16_t andMask = 0xffff;
    PrimitiveRecord* primitive = nullptr;
    Material_Z* material = nullptr;
    Bitmap_Z* textures[kTextureStages] = {};
    PacketStateBlock packets;
    int32_t previousRecord = 0;         ///< record this one is chained after; -1 once recorded
    int32_t nextRecord = 0;             ///< record chained after this one; -1 once recorded
};

/// A snapshot of the draw state taken by BeginDrawRecord.
using DrawRecord = DrawState;
