#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Our IMA ADPCM encoder for the compressed sound format (tag 0x69): blocks of 64 frames, 36 bytes
/// per channel, each channel's header holding its first sample and step index. The predictor follows
/// the engine's own decoder step by step, so what it writes decodes exactly as it was predicted. A
/// last partial block is padded by repeating the last frame.
std::vector<uint8_t> EncodeAdpcm(const int16_t* interleaved, size_t frames, uint16_t channels);
