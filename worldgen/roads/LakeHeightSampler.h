#pragma once

/// Where a lake build reads the base terrain height: the generation context being built hands its
/// base fractal machine through this, so two contexts can build their lakes at the same time.
class LakeHeightSampler {
public:
    virtual ~LakeHeightSampler() = default;
    /// The base terrain height at (x, z), without terrain forms or detail terms.
    virtual float SampleBaseHeight(float x, float z) const = 0;
};
