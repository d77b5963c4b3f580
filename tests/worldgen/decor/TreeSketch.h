#pragma once

#include "worldgen/decor/BuildVegetation.h"
#include "worldgen/decor/TreeDescription.h"

#include <cstring>
#include <memory>

/// A tree description built in code: every kind starts with no child and no sibling, the tree is
/// named "SKETCH", and Int and Float set one field of a kind. Trunk makes kind 0 a visible tube
/// into group 1 along the generation direction.
struct TreeSketch {
    std::unique_ptr<TreeDescription> d = std::make_unique<TreeDescription>();

    TreeSketch()
    {
        for (size_t k = 0; k < TreeDescription::kMaxKinds; ++k) {
            d->SetKindInt(k, treekind::kFirstChild, -1);
            d->SetKindInt(k, treekind::kNextSibling, -1);
        }
        std::memcpy(d->header + TreeDescription::kNameOffset, "SKETCH", 6);
    }
    TreeSketch& Int(size_t k, size_t offset, int32_t value)
    {
        d->SetKindInt(k, offset, value);
        return *this;
    }
    TreeSketch& Float(size_t k, size_t offset, float value)
    {
        d->SetKindFloat(k, offset, value);
        return *this;
    }
    /// An enabled kind with a tube of sideLimit sides into group 1: points spine points, length
    /// L (for the trunk) and radius r along it, always visible.
    TreeSketch& Tube(size_t k, int32_t points, float L, float r, int32_t sideLimit = 7)
    {
        return Int(k, treekind::kEnabled, 1)
            .Int(k, treekind::kTube, 1)
            .Int(k, treekind::kTubeMaterial, 1)
            .Int(k, treekind::kTubeSideLimit, sideLimit)
            .Int(k, treekind::kLastPoint, points - 1)
            .Float(k, treekind::kLength, L)
            .Float(k, treekind::kStartRadius, r)
            .Float(k, treekind::kEndRadius, r)
            .Float(k, treekind::kBaseRadius, 1.0f)
            .Float(k, treekind::kTubeThreshold, -1.0f)
            .Float(k, treekind::kLeafUpper, 1.0f)
            .Float(k, treekind::kTubeRepeatU, 1.0f)
            .Float(k, treekind::kTubeRepeatV, 1.0f);
    }
};

/// A pool of count empty groups, as the generator's material indices name them.
inline DecorGroupPool TreeGroups(int count)
{
    DecorGroupPool pool;
    for (int i = 0; i < count; ++i)
        pool.push_back(std::make_unique<DecorMeshGroup>());
    return pool;
}
