// One generator frame over 1,000 spawn points spread around the camera: the rating, the sorted
// candidate list and the spawns and hides that the camera's turn causes.
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/EnemyGenerator_G.h"
#include "game/agents/SpawnHost.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <unordered_map>

namespace {

constexpr int kPoints = 1000;

/// A camera at the origin whose view turns a little each frame; it sees what is in front of it.
class TurningHost : public SpawnHost {
public:
    // Each call turns the view by 0.05 radians, so a full turn takes about 126 calls. The
    // direction is kept because SphereSeen tests against it.
    bool GetCamera(SpawnCamera& camera) override
    {
        angle += 0.05f;
        direction = {std::sin(angle), 0.0f, std::cos(angle)};
        camera = SpawnCamera{{0.0f, 0.0f, 0.0f}, direction, 300.0f};
        return true;
    }
    bool SphereSeen(const Vec3f& centre, float radius) override
    {
        // The dot product is the centre's distance along the view, which holds because the camera
        // stands at the origin. Looking along +z, a sphere of radius 5 at z = -3 gives 2 and is
        // seen; at z = -10 it gives -5 and is not.
        return centre.x * direction.x + centre.z * direction.z + radius > 0.0f;
    }
    Handle_Z FindTemplate(NameKey_Z) override { return Handle_Z(); }
    Handle_Z Place(NameKey_Z, Handle_Z spawnNode) override
    {
        // No object is created: the handle is a key made from a counter, and the position map is
        // the host's whole record of the spawn.
        const Handle_Z made = Handle_Z::Make(0x100000 + next++, 1);
        // Takes the translation from the world matrix, so the spawn node must have been updated
        // after it was placed.
        positions[made.Value()] = static_cast<const Node_Z*>(spawnNode.Get())->GetWorldMatrix().Translation();
        return made;
    }
    void Release(Handle_Z spawned) override { positions.erase(spawned.Value()); }
    bool IsDead(Handle_Z) override { return false; }
    bool IsAlwaysCandidate(Handle_Z) override { return false; }
    void Settle(Handle_Z, const Vec3f&, const Quat&, float, float) override {}
    Vec3f PositionOf(Handle_Z spawned) override { return positions[spawned.Value()]; }
    bool IsCollectiblePresent(Handle_Z) override { return true; }

    float angle = 0.0f;
    Vec3f direction;
    uint32_t next = 0;
    // Holds the live spawns by handle value: Place adds an entry and Release removes it.
    std::unordered_map<uint32_t, Vec3f> positions;
};

void GeneratorUpdateOverAThousandPoints(benchmark::State& state)
{
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    // The pools and the class manager are installed before the first node is made.
    gData.matrixBuffer1 = &nodePool;
    gData.matrixBuffer2 = &framePool;
    ClassManager_Z classes;
    classes.Init();
    gData.classManager = &classes;
    classes.RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes.RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
    classes.RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
    UserDefine_Z params;
    params.SetText("GEN_NMY wolf\n");

    TurningHost host;
    {
        // The inner scope destroys the generator while the host, the nodes and the globals still
        // exist.
        EnemyGenerator_G generator;
        generator.SetHost(&host);
        for (int i = 0; i < kPoints; ++i) {
            auto& node = *static_cast<Node_Z*>(classes.NewObject(NameKeyOf("Node_Z"), 0).Get());
            // Steps of 0.37 radians with radii from 5 to 64 spread the points all round the
            // camera, well inside its 300 units. Point 61, for example, has radius 6.
            const float a = static_cast<float>(i) * 0.37f;
            const float r = 5.0f + static_cast<float>(i % 60);
            node.SetPosition({r * std::sin(a), 0.0f, r * std::cos(a)});
            // Brings the world matrix up to date with the new position, which Place reads later.
            node.Update();
            // All points share one definition, and it is linked before the scan so that the
            // generator can find it on the node.
            node.linkedObject = &params;
            generator.ScanGenNodes(&node);
        }
        for (auto _ : state) {
            generator.Update(1.0f / 60.0f);
            benchmark::DoNotOptimize(generator.GetCandidates().data());
        }
    }
    gData.classManager = nullptr;
    gData.matrixBuffer1 = nullptr;
    gData.matrixBuffer2 = nullptr;
}
BENCHMARK(GeneratorUpdateOverAThousandPoints);

} // namespace
