#pragma once

#include <cstdint>

/// The sound symbol of a creature's footstep on the ground material word (ground class in bits
/// 16 to 19, surface kind in bits 20 to 23), with r the random step 0 to 2 that most grounds add.
int32_t FootstepSoundSymbol(uint32_t groundMaterial, int32_t r);
