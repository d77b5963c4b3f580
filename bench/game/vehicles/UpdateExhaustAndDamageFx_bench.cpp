/*
 * Times the exhaust and damage effects of a group of vehicles together with the manager that
 * updates what they emit. The benchmark builds its world by hand: the matrix pool, parameter
 * store, class manager and effects manager go into their global slots first, and the vehicles are
 * then assembled from objects that the class manager creates. Each vehicle is reached through an
 * agent whose body node carries the skeleton, and the skeleton's rig links to the shell with the
 * exhausts. The slots point at locals of the benchmark function, so they are emptied or restored
 * in reverse order before it returns.
 */
#include "engine/agents/Agent_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

/// The exhaust smoke's entries of the game parameter table.
class ExhaustParameters : public ParameterStore {
public:
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        // Looked up with find because Get is const and must not insert; an entry outside the table
        // reads as 0.
        const auto found = values.find(index);
        return found != values.end() ? found->second : 0.0f;
    }
    std::map<int32_t, float> values{{5320, 0.6f}, {5321, 1.2f}, {5323, 0.15f}, {5324, 0.3f}, {5325, 0.35f},
                                    {5326, 0.2f}, {5327, 0.04f}, {5328, 0.08f}, {5329, 0.5f}, {5331, 1.5f},
                                    {5332, 1.5f}, {5333, 0.5f}};
};

/// A body shell with two exhaust pipes.
class ExhaustShell : public NodeObject_Z {
public:
    bool FindNamedSphere(uint32_t key, Sphere& out) const override
    {
        // Other keys return false and leave the output untouched.
        if (key != NameKeyOf("SFX_EXHAUST1") && key != NameKeyOf("SFX_EXHAUST2"))
            return false;
        // The pipes mirror each other in x and have radius 0: SFX_EXHAUST2 gives the centre (-0.5,
        // 0.3, -1.75).
        out = Sphere{{key == NameKeyOf("SFX_EXHAUST1") ? 0.5f : -0.5f, 0.3f, -1.75f}, 0.0f};
        return true;
    }
};

/// One near vehicle: a body skeleton whose rig has the shell as its link.
struct ExhaustBenchVehicle {
    // The body node and the rig link hold plain pointers to the skeleton and the shell, so this
    // struct must stay at one address. Members die in reverse order, the vehicle first and the
    // skeleton last.
    Skel_Z skeleton;
    Node_Z shell;
    MVehicle_G vehicle;
};

// Writes a skeleton of one bone to memory and reads it back, so it comes through the same Load as
// stored data. The byte vector has to outlive the reader, which works on its memory.
bool LoadExhaustBenchSkeleton(Skel_Z& skeleton)
{
    SkelPayload payload;
    SkelPayload::Bone root;
    root.nameKey = NameKeyOf("ROOT");
    payload.bones.push_back(root);
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    SkelLoad_Z::Write(writer, payload);
    ByteReader cursor(bytes.data(), bytes.size());
    return skeleton.Load(cursor);
}

// One frame of 20 vehicles near the camera, each with two exhausts: smoke at walking pace, the
// flames of a backfire and a damaged zone, then the effects manager's update of what they emit.
void BM_UpdateExhaustAndDamageFx(benchmark::State& state)
{
    Mat4x4Buffer_Z pool;
    gData.matrixBuffer1 = &pool;
    ExhaustParameters parameters;
    SetParameterStore(&parameters);
    ClassManager_Z classes;
    classes.Init();
    // Only the class manager's old value is kept and put back at the end; the other slots are
    // reset to empty.
    ClassManager_Z* previous = gData.classManager;
    gData.classManager = &classes;
    classes.RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes.RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
    classes.RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
    classes.RegisterClass("BaseObject_Z", "Agent_Z", &Construct<Agent_Z>);
    classes.RegisterClass(nullptr, "SpecialEffectsManager_G", &Construct<SpecialEffectsManager_G>);
    const Handle_Z fx = classes.NewObjectAutoName("SpecialEffectsManager_G");
    auto* manager = dynamic_cast<SpecialEffectsManager_G*>(fx.Get());
    SetSpecialEffectsManagerHandle(fx);
    {
        // Declared before the vehicles so that it outlives them, as their shell nodes point at it
        // without owning it.
        ExhaustShell shellMesh;
        std::vector<std::unique_ptr<ExhaustBenchVehicle>> vehicles;
        for (int32_t i = 0; i < 20; ++i) {
            auto v = std::make_unique<ExhaustBenchVehicle>();
            // A failed load marks the run as skipped, so the timed loop below runs no iteration,
            // while the teardown after it still empties the globals.
            if (!LoadExhaustBenchSkeleton(v->skeleton)) {
                state.SkipWithError("the skeleton does not load");
                break;
            }
            v->skeleton.LinkHandles();
            auto* body = dynamic_cast<Node_Z*>(classes.NewObjectAutoName("Node_Z").Get());
            auto* agent = dynamic_cast<Agent_Z*>(classes.NewObjectAutoName("Agent_Z").Get());
            body->datas = &v->skeleton;
            // The bodies stand 4 units apart along x, from 0 to 76. The update follows before the
            // world matrix is read to place the shell.
            body->SetRotation(Vec3f(4.0f * static_cast<float>(i), 0.0f, 0.0f), Quat());
            body->Update();
            agent->SetNode(body->GetHandle());
            v->shell.object = &shellMesh;
            v->shell.SetRotation(body->GetWorldMatrix().Translation(), Quat());
            v->shell.Update();
            RigLink link;
            link.linkNode = &v->shell;
            // The skeleton has a single bone, so the link's owner and both its ends are the root.
            link.ownerBone = link.endA.bone = link.endB.bone = v->skeleton.GetRoot();
            v->skeleton.GetRig().rows.resize(1);
            v->skeleton.GetRig().rows[0].links.push_back(link);
            v->skeleton.GetRig().rigNode = body;
            MVehicle_G& vehicle = v->vehicle;
            vehicle.bodyNode = agent->GetHandle();
            vehicle.InitEffects();
            vehicle.visibleToCamera = 1;
            vehicle.viewDistance = 20.0f;
            // Speeds repeat every five vehicles: 2, 2.5, 3, 3.5 and 4 along z.
            vehicle.velocity = Vec3f(0.0f, 0.0f, 2.0f + 0.5f * static_cast<float>(i % 5));
            vehicle.engineLoad = 0.5f;
            vehicle.backfireLevel = i % 2 == 0 ? 0.5f : 0.0f;
            // Damage grows with the index and goes to one zone per vehicle: vehicle 0 has none,
            // vehicle 19 has 0.95 in zone 9.
            vehicle.damage[MVehicle_G::kDamageSet].zones[i % 10] = 0.05f * static_cast<float>(i);
            vehicles.push_back(std::move(v));
        }
        for (auto _ : state) {
            for (std::unique_ptr<ExhaustBenchVehicle>& v : vehicles)
                v->vehicle.UpdateExhaustAndDamageFx(1.0f / 60.0f);
            manager->Update(1.0f / 60.0f);
        }
        // The rate counter divides by the elapsed time; the 20 must match the count of the setup
        // loop.
        state.counters["vehicles/s"] = benchmark::Counter(20.0 * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
        // The mesh is a local that no node owns, so the nodes let go of it before they are
        // destroyed.
        for (std::unique_ptr<ExhaustBenchVehicle>& v : vehicles)
            v->shell.object = nullptr;
        // Destroyed here, while the class manager, matrix pool and effects manager are still in
        // their slots.
        vehicles.clear();
    }
    SetSpecialEffectsManagerHandle(Handle_Z());
    gData.classManager = previous;
    SetParameterStore(nullptr);
    gData.matrixBuffer1 = nullptr;
}
BENCHMARK(BM_UpdateExhaustAndDamageFx)->Unit(benchmark::kMicrosecond);

} // namespace
