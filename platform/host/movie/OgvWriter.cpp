/*
 * Encodes frames and mono sound into an Ogg file built in memory. Begin sets up one Theora and up
 * to eight Vorbis encoders and stores their header pages; AddFrame and AddSound then encode and
 * keep finished pages with their times. Nothing is written out until Finish, which ends all
 * streams, sorts the data pages by time and joins the lists. The order is Begin, then frames and
 * sound in any mix, then Finish, which drops the state on success so that another movie needs a
 * new Begin.
 */
#include "platform/host/movie/OgvWriter.h"

#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace host {

namespace {

/// A page's bytes and the time its last packet ends, for ordering the streams' pages.
struct OgvTimedPage {
    std::vector<uint8_t> bytes;
    double time = 0.0;
    int order = 0;
};

// Copies the page, because header and body point into libogg's stream buffers, which the next call
// on that stream may reuse.
void KeepPage(const ogg_page& page, double time, int order, std::vector<OgvTimedPage>& out)
{
    OgvTimedPage kept;
    kept.bytes.assign(page.header, page.header + page.header_len);
    kept.bytes.insert(kept.bytes.end(), page.body, page.body + page.body_len);
    kept.time = time;
    kept.order = order;
    out.push_back(std::move(kept));
}

struct OgvVorbisTrack {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set when all five libvorbis and libogg states above are set up; the State destructor clears
    // only such tracks.
    bool ready = false;
};

} // namespace

struct OgvWriter::State {
    OgvWriterSettings settings;
    th_info info;
    th_enc_ctx* encoder = nullptr;
    ogg_stream_state videoStream;
    // Held by pointer so that a track stays put when the list grows: its dsp and block refer to
    // other members by address.
    std::vector<std::unique_ptr<OgvVorbisTrack>> tracks;
    // Ogg wants the first page of every stream before any other page, and all headers before data,
    // hence three lists that Finish writes in this order.
    std::vector<OgvTimedPage> firstPages;
    std::vector<OgvTimedPage> headerPages;
    std::vector<OgvTimedPage> dataPages;
    // The waiting frame as Y', Cb and Cr, the last two at half width and half height.
    std::vector<uint8_t> planes[3];
    bool pendingFrame = false;
    uint32_t frameCount = 0;

    State() { th_info_init(&info); }
    ~State()
    {
        // videoStream is set up right after the encoder, so a non-null encoder means both need
        // clearing.
        if (encoder != nullptr) {
            th_encode_free(encoder);
            ogg_stream_clear(&videoStream);
        }
        th_info_clear(&info);
        for (auto& track : tracks) {
            if (!track->ready)
                continue;
            ogg_stream_clear(&track->stream);
            vorbis_block_clear(&track->block);
            vorbis_dsp_clear(&track->dsp);
            vorbis_comment_clear(&track->comment);
            vorbis_info_clear(&track->info);
        }
    }

    // Moves finished pages to the data list. pageout gives a page only when enough has gathered;
    // flush also forces out the part-filled rest, which is needed at the end of the stream.
    void DrainVideo(int order, bool flush)
    {
        ogg_page page;
        while (flush ? ogg_stream_flush(&videoStream, &page) : ogg_stream_pageout(&videoStream, &page))
            KeepPage(page, th_granule_time(encoder, ogg_page_granulepos(&page)), order, dataPages);
    }

    // Encodes the frame in planes and hands its packets to the stream. With last set, the final
    // packet is marked as the stream's end and the remaining pages are flushed.
    bool EncodePending(bool last)
    {
        th_ycbcr_buffer buffer;
        const uint32_t frameWidth = info.frame_width;
        const uint32_t frameHeight = info.frame_height;
        for (int plane = 0; plane < 3; ++plane) {
            const uint32_t shift = plane == 0 ? 0 : 1;
            buffer[plane].width = static_cast<int>(frameWidth >> shift);
            buffer[plane].height = static_cast<int>(frameHeight >> shift);
            buffer[plane].stride = static_cast<int>(frameWidth >> shift);
            buffer[plane].data = planes[plane].data();
        }
        if (th_encode_ycbcr_in(encoder, buffer) != 0)
            return false;
        ogg_packet packet;
        // libogg copies each packet, so the encoder may reuse its buffer on the next turn.
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0)
            ogg_stream_packetin(&videoStream, &packet);
        DrainVideo(0, last);
        return true;
    }

    // Takes every block the encoder has ready through analysis and bitrate management into
    // packets, then collects the pages. Sound too short for a block stays in dsp until more
    // arrives or the end is signalled.
    void DrainSound(OgvVorbisTrack& track, int order, bool flush)
    {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&track.dsp, &track.block) == 1) {
            vorbis_analysis(&track.block, nullptr);
            vorbis_bitrate_addblock(&track.block);
            while (vorbis_bitrate_flushpacket(&track.dsp, &packet))
                ogg_stream_packetin(&track.stream, &packet);
        }
        ogg_page page;
        while (flush ? ogg_stream_flush(&track.stream, &page) : ogg_stream_pageout(&track.stream, &page))
            KeepPage(page, vorbis_granule_time(&track.dsp, ogg_page_granulepos(&page)), order, dataPages);
    }
};

// Defaulted here, where State is complete, since destroying it needs the full type.
OgvWriter::OgvWriter() = default;
OgvWriter::~OgvWriter() = default;

bool OgvWriter::Begin(const OgvWriterSettings& settings)
{
    // Starting again throws away any movie not yet finished.
    state = std::make_unique<State>();
    error.clear();
    State& s = *state;
    s.settings = settings;
    if (settings.width < 1 || settings.height < 1 || settings.width > 4096 || settings.height > 4096 ||
        settings.rate == 0 || settings.rateDiv == 0 || settings.trackCount < 0 || settings.trackCount > 8) {
        error = "movie settings out of range";
        return false;
    }
    th_info& info = s.info;
    // Theora codes whole 16-pixel blocks, so the frame is rounded up while the picture size keeps
    // the true one: 180 rows give (180 + 15) & ~15 = 192.
    info.frame_width = (settings.width + 15) & ~15u;
    info.frame_height = (settings.height + 15) & ~15u;
    info.pic_width = settings.width;
    info.pic_height = settings.height;
    info.pic_x = 0;
    info.pic_y = 0;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // With no target bitrate, the encoder works to the constant quality set next.
    info.target_bitrate = 0;
    info.quality = std::clamp(settings.quality, 0, 63);
    info.fps_numerator = settings.rate;
    info.fps_denominator = settings.rateDiv;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    // The low 6 bits of a granule position count frames since the last key frame, which limits key
    // frames to at most 64 frames apart.
    info.keyframe_granule_shift = 6;
    s.encoder = th_encode_alloc(&info);
    if (s.encoder == nullptr) {
        error = "Theora encoder refused the settings";
        return false;
    }
    ogg_stream_init(&s.videoStream, 1);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    // The headers must be drained before the first frame is given to the encoder.
    while (th_encode_flushheader(s.encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&s.videoStream, &packet);
        if (first) {
            // The identification header alone on the stream's first page.
            while (ogg_stream_flush(&s.videoStream, &page))
                KeepPage(page, 0.0, 0, s.firstPages);
            first = false;
        }
    }
    th_comment_clear(&comment);
    // Flushing here makes the data start on a fresh page, as Ogg requires after the headers.
    while (ogg_stream_flush(&s.videoStream, &page))
        KeepPage(page, 0.0, 0, s.headerPages);
    for (int index = 0; index < settings.trackCount; ++index) {
        auto track = std::make_unique<OgvVorbisTrack>();
        vorbis_info_init(&track->info);
        if (vorbis_encode_init_vbr(&track->info, 1, static_cast<long>(settings.soundRate), 0.1f) != 0) {
            // The track is not yet in the list, so the State destructor would not release this.
            vorbis_info_clear(&track->info);
            error = "Vorbis encoder refused the settings";
            return false;
        }
        vorbis_comment_init(&track->comment);
        vorbis_analysis_init(&track->dsp, &track->info);
        vorbis_block_init(&track->dsp, &track->block);
        // Serial numbers must differ within a file: the picture has 1 and the tracks 2 and up.
        ogg_stream_init(&track->stream, 2 + index);
        track->ready = true;
        ogg_packet id, comments, books;
        vorbis_analysis_headerout(&track->dsp, &track->comment, &id, &comments, &books);
        ogg_stream_packetin(&track->stream, &id);
        // Flushed before the other two headers go in, so that the identification header has its
        // page to itself.
        while (ogg_stream_flush(&track->stream, &page))
            KeepPage(page, 0.0, 1 + index, s.firstPages);
        ogg_stream_packetin(&track->stream, &comments);
        ogg_stream_packetin(&track->stream, &books);
        while (ogg_stream_flush(&track->stream, &page))
            KeepPage(page, 0.0, 1 + index, s.headerPages);
        s.tracks.push_back(std::move(track));
    }
    const uint32_t frameWidth = info.frame_width;
    const uint32_t frameHeight = info.frame_height;
    // Studio-range black: luma 16 with neutral chroma 128.
    s.planes[0].assign(size_t{frameWidth} * frameHeight, 16);
    s.planes[1].assign(size_t{frameWidth / 2} * (frameHeight / 2), 128);
    s.planes[2].assign(size_t{frameWidth / 2} * (frameHeight / 2), 128);
    return true;
}

// Converts a picture of 4-byte pixels (blue, green, red, one ignored) into planes, after encoding
// the frame that was waiting there. A refusal by the encoder is therefore reported one call late,
// or by Finish for the last frame.
bool OgvWriter::AddFrame(const uint8_t* pixels, uint32_t pitch)
{
    if (state == nullptr || state->encoder == nullptr || pixels == nullptr) {
        error = "no movie begun";
        return false;
    }
    State& s = *state;
    // The encoder must know which frame is the last when it takes it, so each frame waits for the next.
    if (s.pendingFrame && !s.EncodePending(false)) {
        error = "Theora encoder refused a frame";
        return false;
    }
    const uint32_t frameWidth = s.info.frame_width;
    const uint32_t frameHeight = s.info.frame_height;
    // Full-range RGB to studio-range Y'CbCr (BT.601); the padding repeats the picture's edges.
    for (uint32_t y = 0; y < frameHeight; ++y) {
        // Rows below the picture read its last row: with a height of 180, rows 180 to 191 repeat
        // row 179. Columns are treated the same way.
        const uint8_t* row = pixels + size_t{pitch} * std::min(y, s.settings.height - 1);
        for (uint32_t x = 0; x < frameWidth; ++x) {
            const uint8_t* pixel = row + 4 * std::min(x, s.settings.width - 1);
            const int32_t b = pixel[0], g = pixel[1], r = pixel[2];
            // White gives ((66 + 129 + 25) * 255 + 128) >> 8 = 219, plus 16 is 235; black gives
            // 16.
            s.planes[0][size_t{y} * frameWidth + x] =
                static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
            // Chroma is taken from the top left pixel of each 2 by 2 square, not averaged. Frame
            // sides are multiples of 16, so the squares always fit.
            if ((x & 1) == 0 && (y & 1) == 0) {
                const size_t at = size_t{y / 2} * (frameWidth / 2) + x / 2;
                s.planes[1][at] = static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
                s.planes[2][at] = static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
            }
        }
    }
    s.pendingFrame = true;
    ++s.frameCount;
    return true;
}

bool OgvWriter::AddSound(int track, const float* samples, size_t count)
{
    if (state == nullptr || track < 0 || static_cast<size_t>(track) >= state->tracks.size()) {
        error = "no such sound track";
        return false;
    }
    OgvVorbisTrack& target = *state->tracks[static_cast<size_t>(track)];
    constexpr size_t kBlock = 4096;
    // A piece is never empty, which matters because writing 0 samples tells libvorbis that the
    // sound has ended. A count of 0 thus does nothing and succeeds.
    for (size_t done = 0; done < count;) {
        const size_t piece = std::min(kBlock, count - done);
        float** buffer = vorbis_analysis_buffer(&target.dsp, static_cast<int>(piece));
        std::memcpy(buffer[0], samples + done, piece * sizeof(float));
        vorbis_analysis_wrote(&target.dsp, static_cast<int>(piece));
        // Draining after each piece keeps little sound waiting inside the encoder.
        state->DrainSound(target, 1 + track, false);
        done += piece;
    }
    return true;
}

bool OgvWriter::Finish(std::vector<uint8_t>& out)
{
    out.clear();
    // pendingFrame is set by the first AddFrame and stays set, so this tells whether there is any
    // frame to encode as the last.
    if (state == nullptr || state->encoder == nullptr || !state->pendingFrame) {
        error = "a movie needs at least one frame";
        return false;
    }
    State& s = *state;
    if (!s.EncodePending(true)) {
        error = "Theora encoder refused a frame";
        return false;
    }
    for (size_t index = 0; index < s.tracks.size(); ++index) {
        // Writing 0 samples marks the end, so that the blocks still held come out and the last
        // packet closes the stream.
        vorbis_analysis_wrote(&s.tracks[index]->dsp, 0);
        s.DrainSound(*s.tracks[index], 1 + static_cast<int>(index), true);
    }
    // A stable sort leaves pages of equal time in the order they were added, which keeps such
    // pages of one stream in sequence.
    std::stable_sort(s.dataPages.begin(), s.dataPages.end(),
                     [](const OgvTimedPage& a, const OgvTimedPage& b) { return a.time < b.time; });
    for (const auto* list : {&s.firstPages, &s.headerPages, &s.dataPages})
        for (const OgvTimedPage& page : *list)
            out.insert(out.end(), page.bytes.begin(), page.bytes.end());
    state.reset();
    return true;
}

} // namespace host
