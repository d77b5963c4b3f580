#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

class GenWorldContext;

/// A decor layer of a generation context as the context drives it: bound, reset, updated and
/// placed around a point. The layers count those calls and keep the instances placed in them
/// (a test fills them); the decor fills in what each call places.
class CountedDecorLayer {
public:
    struct Counts {
        int32_t resets = 0;
        int32_t updates = 0;
        int32_t places = 0;
        /// The force argument of the last placement.
        bool lastForce = false;
    };
    /// A placed instance: its position, its species size and its flag in the layer's instance
    /// table (a flagged instance is left out of the ground's occlusion).
    struct Instance {
        Vec3f position;
        float size = 1.0f;
        bool flagged = false;
    };

    void Bind(GenWorldContext& generationContext) { context = &generationContext; }
    /// Forgets every placed instance.
    void Reset();
    void Update(const Vec3f& focus);
    void PlaceAround(float x, float z, bool force);

    /// The trunk of a placed instance: a vertical axis from its position up to its size in
    /// height, of radius kTrunkRadiusPerSize x size.
    static constexpr float kTrunkRadiusPerSize = 0.05f;
    /// Among the trunks that reach the sphere (centre, radius), the one whose axis is nearest
    /// the centre: its closest axis point and its radius. False when none reaches it.
    bool NearestTrunk(const Vec3f& centre, float radius, Vec3f& axisPoint, float& trunkRadius) const;

    const Counts& Calls() const { return counts; }
    std::vector<Instance>& Instances() { return instances; }
    const std::vector<Instance>& Instances() const { return instances; }
    GenWorldContext* Context() const { return context; }

private:
    GenWorldContext* context = nullptr;
    Counts counts;
    std::vector<Instance> instances;
};

/// The trees and the bushes around the focus.
class DecorTrees : public CountedDecorLayer {};
class DecorBushes : public CountedDecorLayer {};
/// The decor's meshes; reloads its rules when a world starts.
class DecorMesh : public CountedDecorLayer {
public:
    void ReloadRules() { ++ruleReloads; }
    int32_t RuleReloads() const { return ruleReloads; }

private:
    int32_t ruleReloads = 0;
};
/// The grass cells; its four scales start at 1.
class DecorGrass : public CountedDecorLayer {
public:
    float scales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
