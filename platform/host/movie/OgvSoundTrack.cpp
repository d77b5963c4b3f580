/*
 * Turns the packets of one Vorbis stream into interleaved 16-bit samples in a single pass.
 * IsVorbis looks at the first packet only, to tell whether a stream is worth passing to Decode.
 * Decode then reads the three headers, sets up libvorbis and runs the remaining packets through it
 * up to the first gap, with a guard object releasing the library's state on every way out.
 */
#include "platform/host/movie/OgvSoundTrack.h"

#include "platform/host/movie/OgvDemux.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>

namespace host {

namespace {

ogg_packet VorbisPacketOf(const OgvDemux& demux, const OgvPacket& kept, int64_t number)
{
    ogg_packet packet{};
    packet.packet = const_cast<unsigned char*>(demux.Bytes(kept));
    packet.bytes = kept.size;
    packet.b_o_s = kept.bos ? 1 : 0;
    packet.e_o_s = kept.eos ? 1 : 0;
    // Unlike the picture's packets, these carry their position: libvorbis uses it on the last
    // packet to trim the sound to its true length.
    packet.granulepos = kept.granulePos;
    packet.packetno = number;
    return packet;
}

/// libvorbis's decoder states, cleared in the reverse order of their set-up.
struct VorbisDecodeGuard {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    // Set once dsp and block are set up; before that the destructor must leave them alone.
    bool dspReady = false;

    VorbisDecodeGuard()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisDecodeGuard()
    {
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // dsp keeps a pointer to info in this same object, so a copy would refer to the wrong one.
    VorbisDecodeGuard(const VorbisDecodeGuard&) = delete;
    VorbisDecodeGuard& operator=(const VorbisDecodeGuard&) = delete;
};

int16_t SampleOf(float value)
{
    // Clamping comes first because decoded values can go beyond 1. Scaling is symmetric: 0.5
    // becomes 16384, -1 becomes -32767, and -32768 never occurs.
    const float scaled = std::round(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
    return static_cast<int16_t>(scaled);
}

} // namespace

bool OgvSoundTrack::IsVorbis(const OgvDemux& demux, const OgvStream& stream)
{
    if (stream.packets.empty())
        return false;
    ogg_packet first = VorbisPacketOf(demux, stream.packets.front(), 0);
    return vorbis_synthesis_idheader(&first) == 1;
}

bool OgvSoundTrack::Decode(const OgvDemux& demux, const OgvStream& stream, size_t maxSamples, std::string& error)
{
    samples.clear();
    VorbisDecodeGuard vorbis;
    const size_t usable = std::min(stream.packets.size(), stream.firstGap);
    size_t index = 0;
    // A Vorbis stream opens with exactly three headers: identification, comments and set-up. A gap
    // among them counts as a missing header.
    for (; index < 3; ++index) {
        if (index >= usable) {
            error = "sound track headers missing";
            return false;
        }
        ogg_packet header = VorbisPacketOf(demux, stream.packets[index], static_cast<int64_t>(index));
        if (vorbis_synthesis_headerin(&vorbis.info, &vorbis.comment, &header) != 0) {
            error = "bad sound track header";
            return false;
        }
    }
    if (vorbis.info.channels < 1 || vorbis.info.rate < 1 || vorbis.info.rate > 192000) {
        error = "bad sound track format";
        return false;
    }
    if (vorbis_synthesis_init(&vorbis.dsp, &vorbis.info) != 0) {
        error = "sound track decoder refused the headers";
        return false;
    }
    vorbis_block_init(&vorbis.dsp, &vorbis.block);
    vorbis.dspReady = true;
    rate = static_cast<uint32_t>(vorbis.info.rate);
    // libvorbis still decodes every channel; only the first two are copied out below.
    channels = static_cast<uint8_t>(std::min(vorbis.info.channels, 2));
    for (; index < usable; ++index) {
        ogg_packet packet = VorbisPacketOf(demux, stream.packets[index], static_cast<int64_t>(index));
        // A packet that cannot be decoded is passed over without failing the track.
        if (vorbis_synthesis(&vorbis.block, &packet) == 0)
            vorbis_synthesis_blockin(&vorbis.dsp, &vorbis.block);
        float** pcm = nullptr;
        int frames;
        while ((frames = vorbis_synthesis_pcmout(&vorbis.dsp, &pcm)) > 0) {
            // Checked before the batch is stored. The limit counts samples, not frames: 1024
            // stereo frames use 2048 of it.
            if (samples.size() + static_cast<size_t>(frames) * channels > maxSamples) {
                error = "sound track too long";
                samples.clear();
                return false;
            }
            for (int frame = 0; frame < frames; ++frame)
                for (int channel = 0; channel < channels; ++channel)
                    samples.push_back(SampleOf(pcm[channel][frame]));
            // Tells libvorbis the frames were taken; without this the loop would get the same ones
            // again.
            vorbis_synthesis_read(&vorbis.dsp, frames);
        }
    }
    return true;
}

} // namespace host
