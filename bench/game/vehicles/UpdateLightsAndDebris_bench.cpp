/*
 * Times the light, wheel block and rig part update of a row of vehicles whose rigs are filled by
 * hand instead of loaded. The setup puts a matrix pool and a class manager in their global slots,
 * registers the classes and links each vehicle through its agent and body node to a skeleton. The
 * vehicles hold no ownership of these, so the teardown destroys them first, then the created
 * objects, then the skeletons and headlights, and empties the slots last.
 */
#include "engine/agents/Agent_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/MVehicle_G.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kNearVehicles = 20;

// Gives each registered class a plain function that makes it and returns it as the base type.
template <class T>
BaseObject_Z* ConstructForLights()
{
    return new T();
}

/// A body rig of a few moving parts: a wobbling and a spinning one, and two that dangle on two
/// spring points each; one headlight and the four light materials.
void FillBenchRig(ClassManager_Z& classes, Skel_Z& skeleton, Node_Z& headlight)
{
    VehicleRig& rig = skeleton.GetRig();
    rig.headlights.push_back({NameKeyOf("LIGHT:HEAD"), 0, &headlight});
    for (const char* name : kVehicleLightNames)
        rig.lightMaterials.push_back(classes.NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf(name)));
    RigDynamicPart wobbler;
    wobbler.swingAmplitude = 0.02f;
    rig.dynamicParts.push_back(wobbler);
    RigDynamicPart spinner;
    spinner.spinRate = 1.0f;
    rig.dynamicParts.push_back(spinner);
    for (int p = 0; p < 2; ++p) {
        RigDynamicPart dangling;
        for (int l = 0; l < 2; ++l) {
            RigLimb limb;
            // Position starts equal to the rest point, so the springs begin without stretch. The
            // second limb of the second part lies at (0.5, 1.0, 0.3).
            limb.restPoint = limb.position = Vec3f(0.5f * static_cast<float>(l), 1.0f, 0.3f * static_cast<float>(p));
            dangling.limbs.push_back(limb);
        }
        rig.dynamicParts.push_back(dangling);
    }
}

// The lights, wheel block and rig parts of twenty near vehicles, each with two parts on spring
// points, for one slow step each while they drive and turn.
void BM_UpdateLightsAndDebris(benchmark::State& state)
{
    Mat4x4Buffer_Z nodeMatrices;
    gData.matrixBuffer1 = &nodeMatrices;
    ClassManager_Z classes;
    classes.Init();
    gData.classManager = &classes;
    classes.RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes.RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
    classes.RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForLights<Node_Z>);
    classes.RegisterClass("ResourceObject_Z", "Material_Z", &ConstructForLights<Material_Z>);
    classes.RegisterClass("BaseObject_Z", "Agent_Z", &ConstructForLights<Agent_Z>);
    {
        // These vectors hold pointers to separately allocated objects, so growing them does not
        // move a skeleton or headlight that a node or rig already points at.
        std::vector<std::unique_ptr<Skel_Z>> skeletons;
        std::vector<std::unique_ptr<Node_Z>> headlights;
        std::vector<std::unique_ptr<MVehicle_G>> vehicles;
        for (int i = 0; i < kNearVehicles; ++i) {
            skeletons.push_back(std::make_unique<Skel_Z>());
            headlights.push_back(std::make_unique<Node_Z>());
            FillBenchRig(classes, *skeletons.back(), *headlights.back());
            auto* body = dynamic_cast<Node_Z*>(classes.Resolve(classes.NewObjectAutoName("Node_Z")));
            auto* agent = dynamic_cast<Agent_Z*>(classes.Resolve(classes.NewObjectAutoName("Agent_Z")));
            body->datas = skeletons.back().get();
            agent->SetNode(body->GetHandle());
            vehicles.push_back(std::make_unique<MVehicle_G>());
            MVehicle_G& vehicle = *vehicles.back();
            vehicle.bodyNode = agent->GetHandle();
            // Speeds run from 10 to 29 along z, with the same turn rate for all.
            vehicle.velocity = Vec3f(0.0f, 0.0f, 10.0f + static_cast<float>(i));
            vehicle.angularVelocity = Vec3f(0.0f, 0.5f, 0.0f);
            vehicle.engineSpeed = 4000.0f;
            vehicle.engineLoad = 0.6f;
        }
        for (auto _ : state) {
            for (std::unique_ptr<MVehicle_G>& vehicle : vehicles) {
                // The phase is advanced by hand each frame so that successive updates do not all
                // see the same value.
                vehicle->enginePhase += 0.3f;
                vehicle->UpdateLightsAndDebris(0.03f);
            }
            // Reads a limb of the last dangling part, so the result of the spring work counts as
            // used.
            benchmark::DoNotOptimize(skeletons.back()->GetRig().dynamicParts.back().limbs[0].position);
        }
        vehicles.clear();
        // Walks the whole table and deletes what is still alive. Slots without an object or with
        // generation 0 are passed over, and the handle is rebuilt from index and generation. The
        // skeletons are still alive here, which matters because the body nodes point at them.
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            if (entry.object != nullptr && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
    }
    gData.classManager = nullptr;
    gData.matrixBuffer1 = nullptr;
}
BENCHMARK(BM_UpdateLightsAndDebris);

} // namespace
