#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

class OgvDemux;
struct OgvStream;

/// A movie's sound track decoded whole: 16-bit samples, one or two channels interleaved (a track
/// of more channels keeps its first two), at the track's own rate.
struct OgvSoundTrack {
    uint32_t rate = 0;
    uint8_t channels = 0;
    std::vector<int16_t> samples;

    size_t FrameCount() const { return channels != 0 ? samples.size() / channels : 0; }
    /// True when the stream's first packet is a Vorbis identification header.
    static bool IsVorbis(const OgvDemux& demux, const OgvStream& stream);
    /// Decodes every packet of a Vorbis stream, stopping at the first gap. At most maxSamples
    /// samples are kept: a longer track is refused (false, error set), so that a small damaged file
    /// cannot ask for unbounded memory. False also for bad headers.
    bool Decode(const OgvDemux& demux, const OgvStream& stream, size_t maxSamples, std::string& error);
};

} // namespace host
