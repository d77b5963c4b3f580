#pragma once

#include "engine/maths/Sphere.h"
#include "engine/collision/OrientedBox.h"

#include <cstdint>
#include <vector>

class PhysicObj_Z;
struct EnvironmentBox;
struct EnvironmentSphere;
struct EnvironmentTriangle;

/// The collision shapes of a rigid body: its object's spheres and boxes relative to the centre
/// of mass, their world copies of the current contact generation, and the bounding volumes of
/// the broad phase.
struct BodyShapes {
    static constexpr uint8_t kSpheres = 1;
    static constexpr uint8_t kProbes = 2;
    static constexpr uint8_t kBoxes = 4;
    static constexpr uint8_t kLinks = 8;

    std::vector<Sphere> localSpheres;
    std::vector<OrientedBox> localBoxes;
    std::vector<Sphere> worldSpheres;
    std::vector<OrientedBoxFrame> worldBoxes;
    Vec3f position;                 ///< the body's position at the last world update
    float radius = 0.0f;            ///< the body's radius when the shapes were built
    Sphere boundingSphere;
    OrientedBoxFrame boundingBox;
    uint8_t flags = 0;
    uint8_t singleSphere = 0;

    bool HasSpheres() const { return (flags & kSpheres) != 0; }
    bool HasBoxes() const { return (flags & kBoxes) != 0; }
    bool HasProbes() const { return (flags & kProbes) != 0; }
    Sphere ShapeSphere() const { return Sphere{position, radius}; }
};

/// What the broad phase found worth a close test for one body of a group.
struct BodyCandidates {
    std::vector<const EnvironmentBox*> boxes;
    std::vector<const EnvironmentSphere*> spheres;
    std::vector<const EnvironmentTriangle*> triangles;
    std::vector<PhysicObj_Z*> pairs;   ///< later bodies of the group touching this one
    std::vector<int32_t> fields;       ///< the world's force fields reaching the body
    uint8_t generatedGround = 0;
};
