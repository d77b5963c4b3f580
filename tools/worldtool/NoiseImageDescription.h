#pragma once

#include "tools/worldtool/NoiseImageWriter.h"

#include <string>
#include <vector>

/// The short text from which worldtool makes a noise image: one keyword line each, '#' starts a
/// comment, numbers in the "C" form.
///   size W H            samples a side (required)
///   format F            sample format 1 to 6 (default 6)
///   rowfactor R         bytes per row over the width (default: the least that holds a row)
///   divisor D           height divisor stored in the header (default 1)
/// and exactly one generator of the sample values:
///   constant V
///   ramp x|z LOW HIGH   LOW at the first column (row), HIGH at the last
///   bumps PERIOD LOW HIGH   smooth bumps PERIOD samples apart, LOW in the valleys, HIGH on top
///   random SEED LOW HIGH    uniform values from the classic 15-bit generator seeded with SEED
struct NoiseImageDescription {
    enum class Generator { None, Constant, RampX, RampZ, Bumps, Random };
    /// A tool's image, not a world's: at most 4096 x 4096 samples' worth.
    static constexpr int64_t kMaxSamples = int64_t{1} << 24;

    NoiseImageLayout layout;
    Generator generator = Generator::None;
    float parameters[3] = {};

    /// False with "line N: what" in error; the description is then unusable.
    bool Parse(const std::string& text, std::string& error);

    /// One value per sample, row by row.
    std::vector<float> Values() const;
};
