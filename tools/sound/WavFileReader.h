#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A PCM WAVE file read from bytes: its format and sample data. Chunks other than "fmt " and
/// "data" are skipped; every size is checked against what is left.
struct WavFileContent {
    uint32_t sampleRate = 0;
    uint16_t channels = 0;  ///< 1 or 2
    uint16_t bits = 0;      ///< 8 or 16
    std::vector<uint8_t> samples;
};

/// Reads a WAVE file's bytes into out; false with error set (out unchanged) when the bytes are not
/// a PCM WAVE file of 1 or 2 channels of 8 or 16 bits.
bool ReadWavFile(const uint8_t* bytes, size_t size, WavFileContent& out, std::string& error);
