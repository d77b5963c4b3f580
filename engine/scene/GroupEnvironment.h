#pragma once

#include "engine/maths/Sphere.h"
#include "engine/collision/BoxBoxContacts.h"
#include "engine/collision/BoxTriangleContacts.h"
#include "engine/collision/ColTriangle.h"
#include "engine/collision/ForceField.h"
#include "engine/collision/OrientedBox.h"
#include "engine/scene/GeneratedGround.h"

#include <cstdint>
#include <vector>

class GeneratedGround;

/// A static box around a contact group, with the word its object wrote and the key of that
/// object (what a contact with it reports as touched).
struct EnvironmentBox {
    OrientedBoxFrame frame;
    uint32_t word = 0;
    uint32_t ownerKey = 0;
};

struct EnvironmentSphere {
    Sphere sphere;
    uint32_t word = 0;
    uint32_t ownerKey = 0;
};

struct EnvironmentTriangle {
    ColTriangle triangle;
    uint32_t surfaceCode = 0;
    uint32_t ownerKey = 0;
    uint8_t generatedGround = 0;   ///< a triangle of the generated world's terrain
};

/// What the physics world gathers around the contact group it solves, and the shared clipper
/// workspaces the broad and narrow phases use. Refilled for every group; main thread.
struct GroupEnvironment {
    static constexpr int32_t kPairRecords = 256;

    std::vector<EnvironmentBox> boxes;
    std::vector<EnvironmentSphere> spheres;
    std::vector<EnvironmentTriangle> triangles;
    BoxBoxWorkspace* boxBox = nullptr;
    BoxTriangleWorkspace* boxTriangle = nullptr;
    float* solverMatrix = nullptr;   ///< 256 × 256 floats
    std::vector<PhysContact> pairRecords;   ///< the contacts of the pair in hand
    const std::vector<ForceField>* fields = nullptr;   ///< the world's force fields
    GeneratedGround* generatedGround = nullptr;        ///< the group's generated world, if any

    void Clear()
    {
        boxes.clear();
        spheres.clear();
        triangles.clear();
    }
    bool Any() const { return !boxes.empty() || !spheres.empty() || !triangles.empty(); }
};
