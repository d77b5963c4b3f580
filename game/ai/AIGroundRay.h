#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

class GenWorldTerrain_Z;
class MVehicle_G;
class Node_Z;

/// Whether node is placedRoot or hangs below it (never with a null root): what the generated world
/// places under its sub-root, which the game's rays at the ground pass through.
bool IsPlacedUnder(const Node_Z& node, Handle_Z placedRoot);

/// The AI drivers' ray straight down against the collision objects of the world's grid. It
/// leaves out the driver's own vehicle, and whatever the generated world places under its
/// sub-root: that decor and those placed objects join the grid when the world's thread has made
/// them, at times that depend on the machine's speed, and no driver's motion may depend on that.
/// Main thread.
class AIGroundRay {
public:
    /// The ray from origin down over length: true, with the height and normal of its nearest hit,
    /// when it met something. own and generated may be null.
    bool Cast(const Vec3f& origin, float length, const MVehicle_G* own, const GenWorldTerrain_Z* generated,
              float& height, Vec3f& normal) const;

    /// The world whose grid is asked; nothing is met without one.
    Handle_Z world;
};
