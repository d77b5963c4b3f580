#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

/// What OgvWriter makes: the picture size, its rate (frames per rateDiv seconds), the Theora quality
/// (0 to 63) and the sound tracks, each at soundRate, one channel.
struct OgvWriterSettings {
    uint32_t width = 64;
    uint32_t height = 36;
    uint32_t rate = 12;
    uint32_t rateDiv = 1;
    int quality = 48;
    int trackCount = 0;
    uint32_t soundRate = 44100;
};

/// Encodes an Ogg movie in memory: Theora pictures given as 32-bit pixels (bytes blue, green, red,
/// alpha ignored) and Vorbis tracks given as float samples (−1 to 1). Pages are laid out as players
/// expect: every stream's first page, then the other headers, then the data in time order.
class OgvWriter {
public:
    OgvWriter();
    ~OgvWriter();
    OgvWriter(const OgvWriter&) = delete;
    OgvWriter& operator=(const OgvWriter&) = delete;

    /// False, with Error() set, for sizes outside 1 to 4096, a zero rate, more than eight tracks or
    /// settings the encoders refuse.
    bool Begin(const OgvWriterSettings& settings);
    /// One picture of width × height pixels, rows of pitch bytes.
    bool AddFrame(const uint8_t* pixels, uint32_t pitch);
    bool AddSound(int track, const float* samples, size_t count);
    /// Ends every stream and gives the file's bytes.
    bool Finish(std::vector<uint8_t>& out);
    const std::string& Error() const { return error; }

private:
    struct State;

    std::unique_ptr<State> state;
    std::string error;
};

} // namespace host
