#pragma once

#include "game/weather/SpecialEffectsParticle_G.h"

/// A sprite with two extra vectors, held in arrays by the weather tanks, which give the vectors
/// their meaning. Its update is the particle's.
struct SpecialEffectsOrientedBillboard_G : SpecialEffectsParticle_G {
    Vec3f firstVector;
    Vec3f secondVector{1.0f, 1.0f, 1.0f};
};
