#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// One packet of a logical stream, as its bytes in the demuxer's store.
struct OgvPacket {
    size_t offset = 0;
    uint32_t size = 0;
    int64_t granulePos = -1;
    bool bos = false;
    bool eos = false;
};

/// The packets of one logical stream of an Ogg file, in order, and the first packet number after a
/// gap (pages lost or damaged); SIZE_MAX when the stream has none.
struct OgvStream {
    int32_t serial = 0;
    std::vector<OgvPacket> packets;
    size_t firstGap = SIZE_MAX;
};

/// Splits an Ogg file held in memory into its logical streams' packets. Pages that fail their
/// checksum are dropped by libogg; a stream that loses pages records where. Packets keep their bytes
/// in one store, so a movie is read once and decoded from memory.
class OgvDemux {
public:
    /// At most this many logical streams are kept (one picture and eight sound tracks, and spares).
    static constexpr size_t kMaxStreams = 16;

    /// False, with Error() set, when no Ogg page is found. Streams beyond kMaxStreams are ignored.
    bool Read(const uint8_t* data, size_t size);

    const std::vector<OgvStream>& Streams() const { return streams; }
    /// The bytes of a packet as libogg wants them.
    const uint8_t* Bytes(const OgvPacket& packet) const { return store.data() + packet.offset; }
    const std::string& Error() const { return error; }

private:
    OgvStream* StreamOf(int32_t serial, bool create);

    std::vector<OgvStream> streams;
    std::vector<uint8_t> store;
    std::string error;
};

} // namespace host
