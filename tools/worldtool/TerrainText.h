#pragma once

#include <array>
#include <cstdint>
#include <string>

/// The text that names a generated terrain's sources: its seed and the noise image of each
/// fractal-machine slot (0 the height's base field, 1 to 30 the world-generation parameter
/// block's). One keyword line each, '#' starts a comment, numbers in the "C" form:
///   seed S              the 32-bit seed, -2147483648 to 4294967295 (required, once)
///   slot N FILE         the noise image of slot N (0 to 30), at most once per slot
/// FILE is a path relative to the text's own folder, without "..", spaces or a leading '/'.
/// Slots without an image stay unbound.
struct TerrainText {
    static constexpr int kSlotCount = 31;
    static constexpr size_t kMaxFileName = 255;

    int32_t seed = -1;
    std::array<std::string, kSlotCount> images;

    /// False with "line N: what" in error; out is then unchanged.
    static bool Parse(const std::string& text, TerrainText& out, std::string& error);
    /// The text that Parse reads back as this.
    std::string Write() const;
};
