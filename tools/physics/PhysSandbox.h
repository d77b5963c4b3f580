#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/GroupEnvironment.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// One shape of a sandbox body, placed about the body's centre of mass.
struct SandboxPart {
    bool isBox = false;
    Vec3f size;              ///< box: edge lengths; sphere: x is the radius
    Vec3f offset;
};

/// One body of a sandbox scene.
struct SandboxBodyDesc {
    std::string name;
    std::vector<SandboxPart> parts;
    float density = 0.0f;    ///< 0: the body's default
    float mass = 0.0f;       ///< 0: from the density
    Vec3f position;
    Quat rotation;
    Vec3f velocity;
    Vec3f angularVelocity;
    int32_t mode = 3;
    bool drag = false;
    bool awake = false;
};

/// A physics sandbox scene read from text, one keyword line each ("//" starts a comment):
///
///     frame SECONDS COUNT                 the frame time and the number of world updates
///     floor HEIGHT HALF                   a static floor of two collision triangles covering the
///                                         square of half side HALF about the origin
///     block X Y Z position X Y Z          a static collision box of those edge lengths
///     vortex X Y Z RADIUS STRENGTH        a vortex field placed again before every update
///     water LEVEL                         the water level of every body
///     mesh BIGFILE OBJECT [position X Y Z]  the collision triangles, boxes and spheres of a big
///                                         file's mesh (or node) placed at the position, as
///                                         static ground
///     surface BIGFILE OBJECT [position X Y Z]  the same for a curved surface: its patches'
///                                         collision triangles
///     body NAME sphere RADIUS | box X Y Z | compound PART... then any of:
///         (a compound's parts: "box X Y Z at X Y Z" or "sphere RADIUS at X Y Z", offsets from
///         the body's centre of mass)
///         density KG_PER_M3 | mass KG
///         position X Y Z | rotation X Y Z W | velocity X Y Z | angular X Y Z
///         mode 0..7 | drag on|off | awake
///
/// A body placed on something sleeps at its first solve, one placed in the air falls first; "awake"
/// starts its sleep timer at 0.
struct SandboxScene {
    struct Floor {
        float height = 0.0f;
        float half = 0.0f;
    };
    struct Block {
        Vec3f size;
        Vec3f position;
    };
    struct Vortex {
        Vec3f centre;
        float radius = 0.0f;
        float strength = 0.0f;
    };
    float frameTime = 0.01f;
    int32_t frameCount = 0;
    std::vector<SandboxBodyDesc> bodies;
    std::vector<Floor> floors;
    std::vector<Block> blocks;
    std::vector<Vortex> vortices;
    float waterLevel = -100000.0f;   ///< none
    std::vector<EnvironmentTriangle> meshTriangles;
    std::vector<EnvironmentBox> meshBoxes;
    std::vector<EnvironmentSphere> meshSpheres;

    /// False with error naming the line ("line N: ..."); out is then left as it was.
    static bool Parse(std::string_view text, SandboxScene& out, std::string& error);
};

/// Runs the scene in a physics world and answers its CSV trace: a header, one set-up line per
/// body (mass, volume, inertia diagonal, radius), then one row per body after every update.
std::string RunSandbox(const SandboxScene& scene);

/// The sandbox's world: the scene's static floors and blocks are the environment of every group
/// (and the generated world's terrain, when one is set).
class SandboxWorld : public PhysicWorld_Z {
public:
    explicit SandboxWorld(const SandboxScene& scene);
    bool GatherGroupEnvironment(const Vec3f& centre, float radius) override;

private:
    void AddSandboxTriangle(const Vec3f& a, const Vec3f& b, const Vec3f& c);

    std::vector<EnvironmentTriangle> triangles;
    std::vector<EnvironmentBox> blocks;
    std::vector<EnvironmentSphere> spheres;
};
