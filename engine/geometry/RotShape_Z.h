#pragma once

#include "engine/geometry/Points_Z.h"
#include "engine/scene/HandleList.h"

#include <cstdint>

/// An 8-byte record of a rotating shape, kept as loaded.
struct RotShapePair {
    uint32_t words[2];
};

/// A rotating shape (object type 4): a set of points each drawn as one camera-facing sprite
/// (vegetation cards, small lights). Each point has a word, the index of its material in the
/// material list (with object flag 2 an animation key, turned into an animation slot after
/// linking, which the draw still reads as a material index) and two frame vectors. Its chunk
/// after the point lists: the per-point words (a second block replacing them with flag 2), the
/// frame vectors, the 8-byte records, the material keys, the near-fade factor and the sprite
/// variant. Owned by the class manager; main thread.
class RotShape_Z : public Points_Z {
public:
    static constexpr uint32_t kFlagAnimated = 0x2;

    RotShape_Z();
    /// Reads the chunk; false, logged and unchanged when a count runs past the payload.
    bool Load(ByteReader& cursor) override;
    /// The data key and the material keys become handles.
    void LinkHandles() override;
    /// With flag 2 the per-point animation keys become animation slots (-1 for an unknown key).
    void PostLink() override;
    /// Every list emptied and released, near fade and sprite variant back to 0.
    void Minimize() override;
    /// The object, then each material.
    bool Mark() override;
    /// The fade: the context's opacity for the current node, left alone without near fade, fade-out
    /// and with the node fully opaque.
    void Draw(DrawContext& context, ObjectDatas_Z* datas) override;

    DynArray_Z<uint32_t, 8> pointWords;
    DynArray_Z<Vec3f, 8> frames;        ///< two a point
    DynArray_Z<RotShapePair, 8> pairs;
    HandleList materials;
    float nearFade = 0.0f;              ///< 0: none
    uint16_t spriteVariant = 0;         ///< non-zero: the alternative sprite vertex format
};
