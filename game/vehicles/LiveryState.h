#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// The livery of a vehicle body: the one applied to every level of detail of the body skeleton
/// (-1 none), the one asked for, and whether to apply it again even when it is already on.
struct BodyLiveryState {
    int32_t applied = -1;
    int32_t requested = 0;
    uint8_t force = 0;
    /// The body node instance; its object's skeleton carries the levels of detail.
    Handle_Z bodyNode;
};

/// The livery of the pilot figure: for each part, the variant or livery wanted and the one the
/// pilot mesh shows (counted from 1; 0 = nothing applied yet).
struct PilotLiveryState {
    int32_t headVariant = 1;
    int32_t headVariantApplied = 0;
    int32_t chestVariant = 1;
    int32_t chestVariantApplied = 0;
    int32_t legsVariant = 1;
    int32_t legsVariantApplied = 0;
    /// The variant lists must be rebuilt.
    uint8_t variantsDirty = 1;
    int32_t headLivery = 1;
    int32_t headLiveryApplied = 0;
    int32_t chestLivery = 1;
    int32_t chestLiveryApplied = 0;
    int32_t legsLivery = 1;
    int32_t legsLiveryApplied = 0;
    int32_t bodyLivery = 1;
    int32_t bodyLiveryApplied = 0;
    int32_t bodyVariant = 1;
    int32_t bodyVariantApplied = 0;
    /// The pilot node instance.
    Handle_Z pilotNode;
};
