#pragma once

#include "engine/io/BaseStream_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "platform/resources/WaveInfo.h"

#include <cstdint>
#include <vector>

namespace host {
class AudioMixer;
}

/// Feeds one music or dialogue voice: reads the sound file through the stream manager into a
/// staging buffer, copies or decodes each finished read into the voice's looping 256 KiB ring
/// buffer, refills the half that has just played, loops the file or ends with it, and for music
/// jumps between segments at named markers when the game queues a transition. Ring writes go
/// through the mixer under its lock, so the audio thread never reads bytes being written. Main
/// thread (the stream manager reports reads there).
class WinSndStream_Z : public BaseStream_Z {
public:
    static constexpr uint32_t kRingBytes = 0x40000;
    static constexpr uint32_t kHalfBytes = 0x20000;
    static constexpr uint32_t kLoopFlag = 0x100;
    static constexpr int32_t kEnvelopeTag = -1;

    /// A queued transition: play from the start marker to the end marker; type 1 switches at the
    /// next bar, 2 at the end of the current segment, anything else at the next marker.
    struct SegmentCue {
        uint32_t startKey;
        uint32_t endKey;
        int32_t type;
    };

    struct SourceFormat {
        uint16_t tag = 1;
        uint16_t channels = 1;
        uint32_t rate = 22050;
        uint32_t bytesPerSecond = 0;
        uint16_t blockAlign = 2;
        uint16_t bits = 16;
    };

    struct OutputFormat {
        uint16_t channels = 1;
        uint32_t rate = 22050;
        uint16_t bits = 16;
        uint16_t BlockAlign() const { return static_cast<uint16_t>(bits / 8 * channels); }
    };

    WinSndStream_Z() = default;
    ~WinSndStream_Z() override;

    /// Gets ready for a new line: a 256 KiB staging buffer, the name, the kind key of the extension
    /// (".WAV" music, ".SDX" dialogue) and the counters at 0. The loader then sets the formats, the
    /// segment and the ring.
    void Prepare(const char* lineName, const char* kindExtension);
    /// The ring: a buffer of the mixer played by one voice.
    void Bind(host::AudioMixer* ringMixer, int32_t ringBuffer, int ringVoice);
    /// Reads from another stream's open file (dialogue lines read the bank's).
    void ShareFileOf(const BaseStream_Z& owner);
    /// Sets the segment to the whole data: total = remaining = length (decoded bytes), data start =
    /// read position = offset, next marker 0.
    void SetSegment(uint32_t offset, int32_t length);

    void Opened(bool failed, uint32_t fileSize, int32_t userValue) override;
    void ReadDone(bool failed, uint32_t byteCount, int32_t tag) override;

    /// Fills the half to fill next; false once the stream has ended.
    bool RefillNext();
    /// Once a frame while the voice plays: true when a half is free to refill (or the stream reached
    /// its end, remaining then −1).
    bool CheckHalf();
    /// False while paused; true once the ring holds 256 KiB or the voice started (it then is).
    bool CanStart();
    /// Seconds played in the current segment.
    float Position();
    /// Cancels the reads, empties the lists and frees the staging buffer.
    void Close();

    int32_t fillHalf = 0;
    int32_t total = 0;
    int32_t dataStart = 0;
    int32_t remaining = 0;
    int32_t readPos = 0;
    int32_t nextMarker = 0;
    int32_t halvesPlayed = 0;
    uint8_t started = 0;
    int32_t markerCount = 0;
    int32_t pendingReads = 0;
    int32_t buffered = 0;
    uint32_t flags = 0;
    uint8_t paused = 0;
    uint32_t kindKey = 0;
    char name[256] = {};
    DynArray_Z<WaveMarker> markers;
    DynArray_Z<SegmentCue> segmentQueue;
    SourceFormat sourceFormat;
    OutputFormat outputFormat;

    bool IsCompressed() const { return sourceFormat.tag == 0x69; }
    /// File bytes holding a count of decoded bytes, and the other way.
    int32_t FileBytes(int32_t decoded) const;
    int32_t DecodedBytes(int32_t fileBytes) const;

private:
    bool FillHalf(int32_t count, uint32_t offset);
    void QueueCopy(int32_t count);
    /// Crosses the markers up to readPos + chunk; true when a queued transition switched the
    /// segment, with the bytes up to the marker queued and count reduced by them.
    bool CrossMarkers(int32_t chunk, int32_t& count);
    bool SwitchAt(int32_t markerPosition, int32_t& count);
    bool WantsSwitch(const SegmentCue& cue, const WaveMarker& marker) const;
    int32_t FindMarker(uint32_t key, int32_t from) const;
    void ClearRing(uint32_t offset, uint32_t size);
    /// Writes the first count decoded bytes of the finished read at tag to the ring at offset.
    void WriteDecoded(int32_t tag, int32_t available, uint32_t offset, int32_t count);

    /// A later pass of a short looping segment inside one fill: the same bytes as the read of the
    /// segment's first whole pass (queued at ring offset sourceTag), written there when it arrives.
    struct LoopCopy {
        int32_t sourceTag;
        uint32_t offset;
        int32_t count;
    };

    std::vector<uint8_t> staging;
    std::vector<LoopCopy> loopCopies;
    /// Ring offset of the read that holds the current segment's first whole pass in this fill; -1
    /// when none does.
    int32_t wholePassTag = -1;
    host::AudioMixer* mixer = nullptr;
    int32_t bufferId = -1;
    int voice = -1;
    uint32_t lockCursor = 0;
    uint32_t lockEnd = 0;
    bool sharesFile = false;
};
