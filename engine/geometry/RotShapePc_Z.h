#pragma once

#include "engine/geometry/RotShape_Z.h"
#include "engine/render/PrimitiveRecord.h"

/// The PC form of a rotating shape: each point drawn as one sprite record with a
/// RotShapeConstant_Z packet (position and 1, first frame vector and the node's scale, second frame
/// vector); screen-space glows test their visibility with an occlusion query first. Owned by the
/// class manager; main thread.
class RotShapePc_Z : public RotShape_Z {
public:
    /// Sprite vertex formats: the plain one and the alternative of a non-zero sprite variant.
    static constexpr uint16_t kSpriteFormat = 11;
    static constexpr uint16_t kSpriteFormatVariant = 12;
    /// Material flag: the point is never drawn.
    static constexpr uint32_t kMaterialHidden = 0x80;
    /// Material kind of a screen-space glow.
    static constexpr uint32_t kMaterialGlow = 4;
    /// Record argument of a glow chained after its visibility query.
    static constexpr uint8_t kGlowArgument = 9;

    RotShapePc_Z();
    void Draw(DrawContext& context, ObjectDatas_Z* datas) override;

private:
    /// The two sprite records (plain and variant format), kept with the shape so that they outlive
    /// the frame's records; the per-point values travel in the packet.
    PrimitiveRecord sprites[2];
};
