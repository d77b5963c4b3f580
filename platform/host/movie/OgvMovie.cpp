/*
 * Plays a Theora picture and its Vorbis sound from an Ogg file held in memory. Open splits the
 * bytes into packets, takes the first stream with usable headers, decodes the sound whole and
 * makes a decoder; if a step fails, everything but the error text is dropped. One round of playing
 * is AdvanceClock, Wait, DoFrame, ShouldSkip, CopyToBuffer, NextFrame, all working on the same
 * frame number and clock. The decoder carries state from one frame to the next, so packets must
 * reach it in order, and Goto has to restart it at a key frame.
 */
#include "platform/host/movie/OgvMovie.h"

#include <theora/theoradec.h>

#include <algorithm>
#include <cmath>

namespace host {

struct OgvMovie::Theora {
    th_info info;
    th_comment comment;
    // Filled in by th_decode_headerin and kept as long as the movie is open, because ResetDecoder
    // builds each new decoder from it.
    th_setup_info* setup = nullptr;
    // These planes point into the decoder's own memory, so they are valid only while that decoder
    // lives.
    th_ycbcr_buffer picture{};
    bool hasPicture = false;

    Theora()
    {
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~Theora()
    {
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }
    Theora(const Theora&) = delete;
    Theora& operator=(const Theora&) = delete;
};

namespace {

ogg_packet TheoraPacketOf(const OgvDemux& demux, const OgvPacket& kept, int64_t number)
{
    ogg_packet packet{};
    // The cast only satisfies libogg's non-const field. The packet borrows the demuxer's bytes, so
    // it must not outlive them.
    packet.packet = const_cast<unsigned char*>(demux.Bytes(kept));
    packet.bytes = kept.size;
    packet.b_o_s = kept.bos ? 1 : 0;
    packet.e_o_s = kept.eos ? 1 : 0;
    // -1 means "position unknown"; frame times come from TimeOf, not from the stream.
    packet.granulepos = -1;
    packet.packetno = number;
    return packet;
}

uint8_t ClampByte(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

// Defined here, where Theora is a complete type, as the unique_ptr to it needs.
OgvMovie::OgvMovie() = default;

OgvMovie::~OgvMovie()
{
    Close();
}

// Puts every member except error back to its starting value, so that Open can close after a
// failure and still report why. Works on a movie that was never opened.
void OgvMovie::Close()
{
    if (decoder != nullptr)
        th_decode_free(static_cast<th_dec_ctx*>(decoder));
    decoder = nullptr;
    theora.reset();
    picture = nullptr;
    frames.clear();
    tracks.clear();
    demux = OgvDemux{};
    firstBadFrame = SIZE_MAX;
    width = height = 0;
    rate = 0;
    rateDiv = 1;
    frameNum = 0;
    clock = 0.0;
    paused = false;
    lastWasRepeat = false;
    refused = false;
}

bool OgvMovie::Open(const uint8_t* data, size_t size)
{
    Close();
    error.clear();
    if (!demux.Read(data, size)) {
        error = demux.Error();
        return false;
    }
    for (const OgvStream& stream : demux.Streams()) {
        if (ReadPicture(stream))
            break;
    }
    if (picture == nullptr) {
        if (error.empty())
            error = "no Theora picture stream";
        Close();
        return false;
    }
    if (!ReadTracks() || !ResetDecoder()) {
        Close();
        return false;
    }
    return true;
}

bool OgvMovie::ReadPicture(const OgvStream& stream)
{
    auto state = std::make_unique<Theora>();
    // Packets after a gap are not used for set-up, since a header may be among those lost.
    const size_t usable = std::min(stream.packets.size(), stream.firstGap);
    size_t index = 0;
    for (; index < usable; ++index) {
        ogg_packet packet = TheoraPacketOf(demux, stream.packets[index], static_cast<int64_t>(index));
        const int read = th_decode_headerin(&state->info, &state->comment, &state->setup, &packet);
        if (read < 0)
            return false;
        if (read == 0)
            break; // the first picture packet: every header was read
    }
    const th_info& info = state->info;
    // Fails when a header is missing or no picture packet comes before the gap. The message is set
    // only if at least one header was read.
    if (state->setup == nullptr || index >= usable) {
        if (index > 0)
            error = "Theora headers incomplete";
        return false;
    }
    if (info.pic_width == 0 || info.pic_height == 0 || info.pic_width > kMaxPictureSide ||
        info.pic_height > kMaxPictureSide || info.fps_numerator == 0 || info.fps_denominator == 0) {
        error = "Theora picture size or frame rate out of range";
        return false;
    }
    // Packets beyond a gap are listed too, so FrameCount covers them even though DecodePacket
    // refuses them.
    for (size_t packet = index; packet < stream.packets.size(); ++packet) {
        ogg_packet view = TheoraPacketOf(demux, stream.packets[packet], static_cast<int64_t>(packet));
        frames.push_back(FrameEntry{packet, th_packet_iskeyframe(&view) == 1});
    }
    // Turns a packet number into a frame number: with three headers and the gap at packet 10,
    // frame 7 is the first bad one. The checks above ensure index is below firstGap, so this
    // cannot wrap.
    if (stream.firstGap != SIZE_MAX)
        firstBadFrame = stream.firstGap - index;
    width = info.pic_width;
    height = info.pic_height;
    rate = info.fps_numerator;
    rateDiv = info.fps_denominator;
    theora = std::move(state);
    // Points into demux, which must therefore stay unchanged until Close clears both.
    picture = &stream;
    return true;
}

bool OgvMovie::ReadTracks()
{
    // One budget is shared by all tracks: each track may use only what the earlier ones left.
    size_t budget = kMaxSoundSamples;
    for (const OgvStream& stream : demux.Streams()) {
        if (&stream == picture || !OgvSoundTrack::IsVorbis(demux, stream))
            continue;
        if (tracks.size() >= static_cast<size_t>(kMaxTracks))
            break;
        OgvSoundTrack track;
        if (!track.Decode(demux, stream, budget, error))
            return false;
        budget -= track.samples.size();
        tracks.push_back(std::move(track));
    }
    return true;
}

// Replaces the decoder with a fresh one that has no earlier frames to build on, so the next packet
// given to it should be a key frame.
bool OgvMovie::ResetDecoder()
{
    if (decoder != nullptr)
        th_decode_free(static_cast<th_dec_ctx*>(decoder));
    decoder = th_decode_alloc(&theora->info, theora->setup);
    // The old picture's planes went with the old decoder, so CopyToBuffer must not read them.
    theora->hasPicture = false;
    if (decoder == nullptr) {
        error = "Theora decoder refused the headers";
        return false;
    }
    return true;
}

double OgvMovie::TimeOf(uint32_t frame) const
{
    // Converting first keeps the product out of 32-bit arithmetic. At 30000/1001, frame 30 is due
    // at 30 * 1001 / 30000 = 1.001 seconds.
    return static_cast<double>(frame) * rateDiv / rate;
}

void OgvMovie::AdvanceClock(double dt)
{
    if (!paused && dt > 0.0)
        clock += dt;
}

bool OgvMovie::Wait() const
{
    // Past the last frame, the movie's end falls due when the last frame's time is over.
    return TimeOf(frameNum) > clock;
}

// Feeds one frame's packet to the decoder; false for a frame at or past the gap or a packet it
// refuses. With keepPicture false the decoder still advances, but the picture is not fetched.
bool OgvMovie::DecodePacket(size_t frame, bool keepPicture)
{
    if (frame >= firstBadFrame)
        return false;
    const OgvPacket& kept = picture->packets[frames[frame].packet];
    ogg_packet packet = TheoraPacketOf(demux, kept, static_cast<int64_t>(frames[frame].packet));
    auto* context = static_cast<th_dec_ctx*>(decoder);
    const int result = th_decode_packetin(context, &packet, nullptr);
    // TH_DUPFRAME is a success: the packet says to show the previous picture again.
    if (result != 0 && result != TH_DUPFRAME)
        return false;
    lastWasRepeat = result == TH_DUPFRAME;
    if (keepPicture && th_decode_ycbcr_out(context, theora->picture) == 0)
        theora->hasPicture = true;
    return true;
}

void OgvMovie::DoFrame()
{
    if (decoder == nullptr || frameNum >= frames.size() || refused)
        return;
    // The flag stays set, and DoFrame does nothing more, until Goto or Close clears it.
    if (!DecodePacket(frameNum, true))
        refused = true;
}

void OgvMovie::NextFrame()
{
    if (frameNum < frames.size())
        ++frameNum;
}

void OgvMovie::Goto(uint32_t frame)
{
    if (decoder == nullptr)
        return;
    frame = std::min<uint32_t>(frame, FrameCount());
    uint32_t start = frame;
    // Walks back to the nearest key frame. The count itself is a valid target but has no entry, so
    // it is stepped over first.
    while (start > 0 && (start >= frames.size() || !frames[start].key))
        --start;
    refused = !ResetDecoder();
    // Decodes up to, but not including, the target. With key frames at 0 and 64, Goto(70) decodes
    // 64 to 69 and fetches only the picture of 69; Goto(64) decodes nothing.
    for (uint32_t skipped = start; skipped < frame && !refused; ++skipped)
        refused = !DecodePacket(skipped, skipped + 1 == frame);
    frameNum = frame;
    clock = TimeOf(frame);
}

void OgvMovie::Pause(bool pause)
{
    paused = pause;
}

bool OgvMovie::ShouldSkip() const
{
    // Meant to be asked between DoFrame and NextFrame, while frameNum is still the decoded frame.
    // At 25 frames a second, frame 10 is skipped once the clock reaches 0.44, when frame 11 is
    // due.
    return lastWasRepeat || (frameNum + 1 < frames.size() && TimeOf(frameNum + 1) <= clock);
}

bool OgvMovie::ReadError() const
{
    return refused || (decoder != nullptr && frameNum >= firstBadFrame && frameNum < frames.size());
}

void OgvMovie::CopyToBuffer(uint8_t* target, uint32_t pitch, uint32_t rows) const
{
    if (theora == nullptr || !theora->hasPicture || target == nullptr)
        return;
    const th_info& info = theora->info;
    const th_ycbcr_buffer& planes = theora->picture;
    // Bit 0 of the format means full chroma width and bit 1 full chroma height. So 4:2:0 halves
    // both, 4:2:2 only the width and 4:4:4 neither.
    const int xShift = (info.pixel_fmt & 1) == 0 ? 1 : 0;
    const int yShift = (info.pixel_fmt & 2) == 0 ? 1 : 0;
    // A pitch too short for the picture cuts the columns, so that no row runs into the next.
    const uint32_t columns = std::min(width, pitch / 4);
    rows = std::min(rows, height);
    for (uint32_t y = 0; y < rows; ++y) {
        const int lumaRow = static_cast<int>(info.pic_y + y);
        const int chromaRow = std::min(lumaRow >> yShift, planes[1].height - 1);
        const uint8_t* luma = planes[0].data + static_cast<ptrdiff_t>(lumaRow) * planes[0].stride;
        const uint8_t* blueDiff = planes[1].data + static_cast<ptrdiff_t>(chromaRow) * planes[1].stride;
        const uint8_t* redDiff = planes[2].data + static_cast<ptrdiff_t>(chromaRow) * planes[2].stride;
        uint8_t* out = target + static_cast<size_t>(pitch) * y;
        for (uint32_t x = 0; x < columns; ++x) {
            const int lumaColumn = static_cast<int>(info.pic_x + x);
            const int chromaColumn = std::min(lumaColumn >> xShift, planes[1].width - 1);
            // Studio-range Y'CbCr (BT.601), as Theora stores it, to full-range RGB.
            const int32_t c = 298 * (luma[lumaColumn] - 16);
            const int32_t d = blueDiff[chromaColumn] - 128;
            const int32_t e = redDiff[chromaColumn] - 128;
            // The factors are scaled by 256; adding 128 rounds before the shift. With neutral
            // chroma, luma 235 gives (298 * 219 + 128) >> 8 = 255 and luma 16 gives 0.
            out[4 * x + 0] = ClampByte((c + 516 * d + 128) >> 8);
            out[4 * x + 1] = ClampByte((c - 100 * d - 208 * e + 128) >> 8);
            out[4 * x + 2] = ClampByte((c + 409 * e + 128) >> 8);
            out[4 * x + 3] = 0xFF;
        }
    }
}

} // namespace host
