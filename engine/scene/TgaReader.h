#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// A true-colour picture read from a TGA file: rows top first, packed, each pixel's bytes as the
/// file keeps them (blue, green, red and, for 32 bits, alpha; 16-bit pixels as 5-5-5 words).
struct TgaImage {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;      ///< 16, 24 or 32
    std::vector<uint8_t> pixels;
};

/// Reads uncompressed (type 2) and run-length (type 10) true-colour TGA files in either row
/// order, such as the captures WriteTgaFile writes. False, with why set and out unchanged, for
/// any other kind of file, a picture without pixels, or when a size or a run does not fit the
/// bytes given.
bool ReadTga(const uint8_t* data, size_t size, TgaImage& out, std::string& why);
