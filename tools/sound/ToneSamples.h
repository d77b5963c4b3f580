#pragma once

#include <cstdint>
#include <vector>

/// A sine tone as 16-bit mono samples: frequency in Hz, amplitude on the 16-bit scale.
std::vector<uint8_t> MakeToneSamples(uint32_t sampleRate, float frequency, float seconds, float amplitude);
