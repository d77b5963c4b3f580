#pragma once

#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>

class DrawContext;
class ObjectDatas_Z;

/// Type codes of the placeable objects (Object_Z::type). Code 8 is not used.
enum class ObjectType : uint16_t {
    Object = 0,
    Surface = 1,
    Spline = 2,
    Skin = 3,
    RotShape = 4,
    Lod = 5,
    Mesh = 6,
    Camera = 7,
    SplineZone = 9,
    Occluder = 10,
    CameraZone = 11,
    Light = 12,
    HFog = 13,
    CollisionVol = 14,
    Emiter = 15,
    Omni = 16,
    Graph = 17,
    Particles = 18,
    Flare = 19,
    HField = 20,
    Tree = 21,
    GenWorld = 22,
    Road = 23,
    GenWorldSurface = 24,
    SplineGraph = 25,
    WorldRef = 26,
};

/// The base of the placeable objects that hang on scene nodes (meshes, lights, cameras, splines,
/// zones, particles...). Everything an Object_Z stores is in its key part. Owned by the class
/// manager; main thread. Distances in world units.
class Object_Z : public ResourceObject_Z {
public:
    /// Bytes of the stored key part: name key, data key, then bounds to type.
    static constexpr size_t kKeyBytes = 98;
    static constexpr uint32_t kDefaultFlags = 0x001FFC30u;
    static constexpr uint32_t kFlagNoDisplayGrid = 0x4u;
    static constexpr uint32_t kFlagNoCollisionGrid = 0x8u;
    static constexpr uint32_t kFlagLightsSubtree = 0x400000u;

    /// Reads the 98-byte key part; false, logged and unchanged when the bytes run short.
    bool ReadKey(ByteReader& cursor) override;
    /// The stored data key becomes the data object's handle (null when unknown).
    void LinkHandles() override;
    void Reset() override;
    /// Marks the own entry and, when newly marked, the data object.
    bool Mark() override;

    /// Copies bounds, transform block, fade distance, flags, type and data into the Object_Z of
    /// handle; nothing when the handle names no Object_Z.
    virtual void CopyTo(Handle_Z target) const;

    /// Draws the object for the context's current node with the node's datas; nothing here.
    virtual void Draw(DrawContext& context, ObjectDatas_Z* datas);
    /// Queues the object as a stencil shadow volume for the context's current node; nothing here.
    virtual void DrawShadowVolume(DrawContext& context, ObjectDatas_Z* datas);
    /// The distance from the context's camera position to the context's current node, setting the
    /// context's draw alpha from the fade distance and the node's fade factor. level and second
    /// receive the object's level-of-detail choice; a plain object leaves them as they were.
    virtual float ComputeDrawFade(DrawContext& context, ObjectDatas_Z* datas, int32_t& level, float& second);

    /// Alpha of an object at distance h: fades out linearly over the 20 units past the fade
    /// distance a, fades in with the cube of the distance ratio below the fade-in distance b,
    /// culled past c; l is the distance factor, e the scale, m the alpha.
    static float DistanceFade(float a, float b, float c, float l, float e, float h, float m);

    float bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};    ///< local bounding sphere: centre x, y, z, radius
    /// A 4x4 block read with the object and read by the object classes' drawing code.
    float transformBlock[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float fadeDistance = 0.0f;                      ///< where fading out starts; 0 for none
    uint32_t flags = kDefaultFlags;
    uint16_t type = static_cast<uint16_t>(ObjectType::Object);
    /// The shared data object (or another resource); holds its stored name key until linked.
    Handle_Z datas;
};
