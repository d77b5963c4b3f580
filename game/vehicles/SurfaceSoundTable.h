#pragma once

#include "game/vehicles/WheelSurface.h"

#include <cstdint>

/// What one driving-surface kind sounds like under the player's vehicle: the drift sound of a
/// sliding tyre, the share of gravel its slides throw, the GameParamTable entry whose value less 1
/// caps the drift pitch, and the two rolling sounds that share a rolling wheel by speed (-1: none).
/// Sound numbers are indices in the vehicle's sound bank.
struct SurfaceSoundRow {
    int32_t driftSound;
    float gravelWeight;
    int32_t pitchCapEntry;
    int32_t rollingSoundA;
    int32_t rollingSoundB;
};

/// One row per surface kind, in the order of the wheel's surface shares.
extern const SurfaceSoundRow kSurfaceSounds[kSurfaceKinds];

/// The kind with the largest positive share (the first of equals); -1 when no share is positive.
int32_t DominantSurfaceKind(const float (&shares)[kSurfaceKinds]);

/// How a rolling wheel shares itself between a slow sound and a fast one at speed v: up to low
/// the slow one rises as v / low; from low to high the fast one takes over linearly; above high
/// only the fast one sounds.
struct RollingWeights {
    float slow = 0.0f;
    float fast = 0.0f;
};
RollingWeights SplitRollingWeights(float v, float low, float high);
