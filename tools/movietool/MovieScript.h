#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// One run of frames of a movie script: a pattern drawn the same way count times.
struct MovieFrameRun {
    enum class Pattern { Solid, Bars, Checker, Gradient };
    uint32_t count = 1;
    Pattern pattern = Pattern::Solid;
    uint32_t cell = 8;                  ///< checker cell size in pixels
    std::vector<uint32_t> colours;      ///< 0xRRGGBB
};

/// A sine tone that lasts the whole movie.
struct MovieTone {
    float hertz = 440.0f;
    float amplitude = 0.3f;
};

/// A movie described in text, one directive a line ("#" starts a comment):
///   size <width> <height>         rate <frames> [<seconds>]      quality <0-63>
///   soundrate <hz>                track <hz> <amplitude>        (one line per sound track)
///   frames <count> solid <RRGGBB>
///   frames <count> bars <RRGGBB>...        (vertical bars, left to right)
///   frames <count> checker <cell> <RRGGBB> <RRGGBB>
///   frames <count> gradient <RRGGBB> <RRGGBB>   (left to right)
struct MovieScript {
    uint32_t width = 64;
    uint32_t height = 36;
    uint32_t rate = 12;
    uint32_t rateDiv = 1;
    int quality = 48;
    uint32_t soundRate = 44100;
    std::vector<MovieTone> tones;
    std::vector<MovieFrameRun> runs;

    /// False with "line N: ..." in error for an unknown directive or a bad value; nothing kept.
    bool Parse(std::string_view text, std::string& error);
    uint32_t FrameCount() const;
    /// The 32-bit pixels (bytes blue, green, red, 255) of one run's picture.
    void Draw(const MovieFrameRun& run, std::vector<uint8_t>& pixels) const;
};
