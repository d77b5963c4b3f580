#pragma once

#include "worldgen/terrain/cA_CenteredSurface.h"

class DataLake;

/// A lake of the lake store as a terrain surface: a horizontal water plane at its level over the
/// lake's shape, in the rectangle of the lake's bounds. Points are under water inside the shape
/// and below the level.
class cA_BigLake final : public cA_CenteredSurface {
public:
    cA_BigLake() = default;
    cA_BigLake(const cA_BigLake&) = default;
    cA_BigLake& operator=(const cA_BigLake&) = default;

    std::unique_ptr<cA_BaseSurface> Clone() const override;
    /// A new record of the target context's big-lake form holding a copy of this one, filed in
    /// its grid; its id, 0 when the form has no room.
    uint16_t AddToForms(const MirrorTarget& target, uint32_t argument) const override;
    void RemoveFromForms(const MirrorTarget& target, uint16_t id) const override;

    float centreX = 0.0f;
    float waterLevel = 0.0f;
    float centreZ = 0.0f;
    const DataLake* lake = nullptr;
    float colour[4] = {};
};
