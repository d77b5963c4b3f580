#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/OmniLightLink.h"

#include <cstdint>

class Node_Z;
class World_Z;
struct LightRecord;

/// A point light that becomes a spot light when it has a cone: colour and intensity, a range, an
/// extent along its three axes and two projected textures given as material animations. The
/// renderer turns each into per-mesh light records; game code creates and tunes them at run
/// time. Loaded from big files or made through the class manager; owned by it. Main thread.
/// Distances in world units, angles in radians (the cone setter takes degrees).
class Omni_Z : public NodeObject_Z, public OmniLightLink {
public:
    /// Bit of the object flags that makes the light a spot light.
    static constexpr uint32_t kFlagSpot = 0x20000000u;
    /// Stored bytes from projection to range; two projector name keys follow.
    static constexpr size_t kStoredFieldBytes = 192;
    static constexpr size_t kStoredBytes = kStoredFieldBytes + 8;
    static constexpr int kProjectorCount = 2;

    Omni_Z();

    /// Reads the stored fields and the projector keys; radii are then always (1, 1, 1). False,
    /// logged and unchanged when the payload runs short.
    bool Load(ByteReader& cursor) override;
    /// The data key and both projector keys become handles (null when nothing has the name).
    void LinkHandles() override;
    void PostLink() override;
    /// Asks both projector materials for all their bitmaps; null when one of them answers null.
    BaseObject_Z* RequestStream(float priority) override;
    uint32_t GetStreamState() override;
    bool Mark() override;
    /// Called by the renderer for each node carrying the light.
    void bind(Node_Z& node, ObjectDatas_Z* datas) override;

    /// A new Omni_Z of the same name with this light's fields and projectors; its handle (null
    /// when it could not be made) goes to out.
    void CopyToNew(Handle_Z& out) const;
    /// Projector index (0 or 1) plays the animation of handle, or the system's default one when
    /// the handle does not resolve or its target material does not.
    void SetProjector(int index, Handle_Z animation);
    void UpdateColor();
    void SetRadii(const Vec3f& extent);
    void SetRange(float newRange);
    /// Cone half-angles in degrees; both non-zero and at most 180 make a spot light, anything
    /// else an omni light.
    void SetCone(float innerDegrees, float outerDegrees);
    void ClearCone();
    /// The object's bounds from the cone or the radii and range.
    void UpdateRange();
    /// The node's bounds, the cone's texture projection and the world-to-light-volume matrix.
    void UpdateMatrices(Node_Z& node);

    bool IsSpot() const { return (flags & kFlagSpot) != 0; }
    /// The light as every gathering takes it: its flags, range, outer cone angle, cone scale and
    /// bias, and its colour times its intensity.
    LightSource MakeLightSource() override;
    /// The light's shadow operation: draws the world's scene for the record's draw context from
    /// the light, through its cone projection (UpdateMatrices), as a shadow pass into the target
    /// and pass that the caller has set. Nothing for a record without a context.
    void DrawShadowMap(World_Z& world, LightRecord& record);

    Mat4x4 projection = Mat4x4::Identity();     ///< stored transposed
    Mat4x4 lightSpace = Mat4x4::Identity();     ///< stored transposed
    float colour[3] = {1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float finalColour[3] = {1.0f, 1.0f, 1.0f};
    Vec3f radii{1.0f, 1.0f, 1.0f};
    float innerAngle = 0.0f;
    float outerAngle = 0.0f;
    float coneScale = 0.0f;
    float coneBias = 0.0f;
    uint32_t word = 0;                           ///< kept as loaded
    float range = 1.0f;
    /// Material animations projected by the light; name keys until linked.
    Handle_Z projectors[kProjectorCount];
    Handle_Z projectorMaterials[kProjectorCount];
};
