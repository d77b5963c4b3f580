/*
 * Times link solving and figure posing together, on bodies set once at the figure's bone
 * positions. In each iteration the solver works on the bodies, their positions are copied into the
 * poses, and the figure is laid over those. Nothing is reset between iterations.
 */
#include "bench/game/vehicles/PilotBenchFigure.h"

#include "engine/physics/ContactSolver.h"
#include "engine/physics/PhysicObj_Z.h"
#include "game/vehicles/IT_PilotMove.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// One ragdoll frame: an impulse pass over the thirteen links of the ten bodies, then the figure
// laid over them (still settling, so the free bones are walked too).
void BM_PilotRagdollFrame(benchmark::State& state)
{
    PilotBenchFigure figure;
    if (!figure.loaded) {
        state.SkipWithError("the pilot skeleton did not load");
        return;
    }
    // The order is the body numbering: link.a, link.b and the pose arrays use the same indices, so
    // entries cannot be swapped alone.
    const int32_t bones[IT_PilotMove::kRagdollBodies] = {
        PilotBone::kHips,      PilotBone::kRightLeg,  PilotBone::kLeftLeg,   PilotBone::kRightForearm,
        PilotBone::kLeftForearm, PilotBone::kChest,   PilotBone::kRightFoot, PilotBone::kLeftFoot,
        PilotBone::kRightHand, PilotBone::kLeftHand};
    std::array<PhysicObj_Z, IT_PilotMove::kRagdollBodies> bodies;
    for (int32_t i = 0; i < IT_PilotMove::kRagdollBodies; ++i) {
        bodies[static_cast<size_t>(i)].Init();
        bodies[static_cast<size_t>(i)].FirstSetup();
        bodies[static_cast<size_t>(i)].state.position = Vec4f(figure.ModelPosition(bones[i]), 0.0f);
        bodies[static_cast<size_t>(i)].state.angularVelocity = Vec4f(Vec3f(0.3f, 1.0f, 0.2f), 0.0f);
        // Comes after the body's setup and state are in place.
        bodies[static_cast<size_t>(i)].UpdateWorldInertia();
    }
    // A link is stored on its first body and points to the second. The array never resizes, so
    // these pointers stay valid.
    for (const PilotRagdollLink& link : GetPilotRagdollLinks())
        bodies[static_cast<size_t>(link.a)].links.push_back(
            BodyLink{link.anchorA, link.anchorB, &bodies[static_cast<size_t>(link.b)]});
    PilotRagdollBodies poses;
    // Kept outside the loop, so one list serves all the iterations.
    DynArray_Z<BoneNode_Z*, 8> boneList;
    for (auto _ : state) {
        for (PhysicObj_Z& body : bodies)
            SolveBodyLinks(body);
        for (int32_t i = 0; i < IT_PilotMove::kRagdollBodies; ++i) {
            poses.positions[i] = bodies[static_cast<size_t>(i)].state.position.Xyz();
            poses.placed[i] = 1;
        }
        PoseFigureOnRagdoll(figure.skeleton, boneList, Quat(), poses, true, 1.0f / 60.0f);
        benchmark::DoNotOptimize(boneList.GetCount());
    }
}
BENCHMARK(BM_PilotRagdollFrame);

} // namespace
