#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class HFog_Z;
class Node_Z;

/// A height-fog volume of the world kept wrapped around a camera's view: found at set-up among
/// the world's top-level nodes, or later below the camera, and every frame placed, turned and
/// sized in front of the camera so that the fog reaches the camera's view distance. The fog
/// object's colour is the shape vector that glides when another volume is taken over. Embedded in
/// a camera; main thread; dt in seconds.
struct CameraFogLink {
    /// Object parameters of fog nodes.
    static constexpr const char* kParamDelta = "DELTAFOG";
    static constexpr const char* kParamLinkToCamera = "LINKTOCAMERA";
    static constexpr float kSearchLength = 20.0f;
    static constexpr float kSearchPeriod = 0.5f;
    static constexpr float kSearchMoveDistance = 2.0f;
    static constexpr float kGlideRate = 1.1f;
    /// The search ray: class filter, flags, query kind.
    static constexpr uint32_t kSearchValues[4] = {520, 1728, 2, 0};

    /// Takes the world's first top-level fog volume (or that node's first child when it also
    /// carries fog); the link stays as it was when the world has none.
    void LinkWorld(Handle_Z world);
    /// Casts 20 straight down from the position and takes the first enabled fog volume above the
    /// node hit; nothing changes on a miss or when no fog node carries the hit node.
    void Search(const Vec3f& position, Handle_Z world);
    /// "DELTAFOG" (0 when absent or not positive) and whether "LINKTOCAMERA" is given.
    void ReadParams(const Node_Z& node);
    /// New targets for the shape and the extents; false when they are the current targets or the
    /// fog node is gone. The first take-over writes them into the fog at once.
    bool TakeOver(const Vec3f& shape, const Vec3f& extents);
    /// Places the fog in front of the camera of the node: it jumps the first time and glides after.
    /// Nothing without a fog node or a camera, and the last placement stays while the camera gives
    /// no orientation (its look-at point on its eye, or a view along the z axis, where the fog's
    /// x axis, the view crossed with z, vanishes).
    void Place(Handle_Z cameraNode, float dt);
    /// Searches again when 0.5 s have passed or the camera moved more than 2, then places.
    void Update(Handle_Z cameraNode, Handle_Z world, float dt);

    /// The fog node's fog object, or null.
    HFog_Z* Fog() const;

    Handle_Z fogNode;
    uint8_t linkedToCamera = 0;
    Handle_Z worldReference;
    float extraFraction = 0.0f;
    float offset = 0.0f;
    Vec3f shapeAtLink;
    Vec3f shapeTarget;
    Vec3f fogSize;
    Vec3f extentsAtLink;
    Vec3f extentsTarget;
    Vec3f searchPosition;
    float reserved[2] = {0.0f, 0.0f};
    float searchTimer = 0.0f;
    uint8_t linked = 0;
    uint8_t snap = 1;
};
