#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/render/Float4.h"
#include "engine/scene/Object_Z.h"

#include <cstdint>

class ByteReader;
class Material_Z;

/// One lens-flare element: a textured screen-space quad placed along the flare's axis.
struct FlareElement {
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float size = 1.0f;
    float axisPosition = 0.5f;          ///< 0 at the light, 1 at the screen centre's mirror
    float corners[8] = {};              ///< texture coordinates of the corners (+,+), (-,+), (+,-), (-,-)
    Material_Z* material = nullptr;     ///< the linked object's material, set after linking
    Handle_Z linked;                    ///< the object whose material the element takes (a name key until linked)
};

/// What the visibility test of a flare gives its draw.
struct FlareView {
    Float4 position;                    ///< the node's position in view space
    Float4 direction;                   ///< that position over its length
    float facing = 0.0f;                ///< how squarely the flare's axis faces the camera, 0 to 1
    float scale = 1.0f;                 ///< the node's scale
    float inverseDepth = 0.0f;
};

/// A lens flare (object type 19): a chain of screen-space sprites drawn for a light whose node faces
/// the camera. Its chunk: an enabled byte, then a u32 element count and 60 bytes an element
/// (colour, size, axis position and corner texture coordinates in 56 bytes, then the linked
/// object's name key; the material is not stored, the link finds it). Owned by the class manager; main thread.
class Flare_Z : public Object_Z {
public:
    static constexpr uint32_t kFlareFlags = 0x4C;
    /// Draws the occluder quad and switches the elements' material modes.
    static constexpr uint32_t kFlagOccluder = 0x400000;
    static constexpr size_t kStoredElementBytes = 60;
    /// Nearer than this in view depth, or facing less than this, a flare is not seen.
    static constexpr float kNearestDepth = 1.0f;
    static constexpr float kLeastFacing = 1e-6f;

    Flare_Z();
    /// Reads the chunk; false, logged and unchanged when a count runs past the payload.
    bool Load(ByteReader& cursor) override;
    /// The data key and each element's linked key become handles.
    void LinkHandles() override;
    /// Each element takes its linked object's material: the object itself when it is a material,
    /// an animation's target when it is a material animation.
    void PostLink() override;
    /// Empties the elements, keeping their storage.
    void Minimize() override;
    /// The object, then each element's linked object.
    bool Mark() override;

    /// Whether the flare on the context's current node can be seen, with what its draw needs.
    virtual bool IsVisible(const DrawContext& context, FlareView& out) const;

    uint8_t enabled = 1;
    DynArray_Z<FlareElement, 8> elements;
};
