/*
 * Streams a sound through a ring buffer of two halves. RefillNext fills the half named by
 * fillHalf: FillHalf walks the segment, loops or switches at markers, and QueueCopy queues file
 * reads into staging. ReadDone later moves the data, decoded if compressed, from staging to the
 * same offset in the ring. CheckHalf compares the play cursor with fillHalf to tell when a half is
 * free again. Prepare, Bind and SetSegment must have run before the first fill.
 */
#include "platform/os/WinSndStream_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/io/StreamManager_Z.h"
#include "platform/host/audio/AudioMixer.h"
#include "platform/resources/AdpcmDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A bar ends at a marker labelled otherwise; "NOD" marks a beat that is not a bar line.
const uint32_t kNotABarKey = NameKeyOf("NOD");
constexpr int32_t kMarkersPerBar = 4;

} // namespace

WinSndStream_Z::~WinSndStream_Z()
{
    Close();
}

void WinSndStream_Z::Prepare(const char* lineName, const char* kindExtension)
{
    // Close gives this memory back, so a stream that is used again gets a new block here.
    if (staging.size() != kRingBytes)
        staging.assign(kRingBytes, 0);
    std::snprintf(name, sizeof name, "%s", lineName);
    kindKey = NameKeyOf(kindExtension);
    flags = 0;
    fillHalf = nextMarker = markerCount = halvesPlayed = pendingReads = buffered = 0;
    started = 0;
    loopCopies.clear();
    // -1 means that no complete pass of a loop has been read in the current fill.
    wholePassTag = -1;
}

void WinSndStream_Z::Bind(host::AudioMixer* ringMixer, int32_t ringBuffer, int ringVoice)
{
    mixer = ringMixer;
    bufferId = ringBuffer;
    voice = ringVoice;
}

void WinSndStream_Z::ShareFileOf(const BaseStream_Z& owner)
{
    if (gData.streamManager)
        gData.streamManager->ShareFile(*this, owner);
    // Remembered for Close, which passes the opposite to Cancel.
    sharesFile = true;
}

void WinSndStream_Z::SetSegment(uint32_t offset, int32_t length)
{
    // The length counts decoded bytes, as do remaining and the distance of readPos from dataStart.
    total = remaining = length;
    dataStart = readPos = static_cast<int32_t>(offset);
    nextMarker = 0;
}

// Counts whole blocks only. With 4-byte frames, 100 samples a block and 70-byte blocks, 1000
// decoded bytes are 250 frames, so 2 blocks and 140 file bytes; DecodedBytes turns those 140 back
// into 800.
int32_t WinSndStream_Z::FileBytes(int32_t decoded) const
{
    if (!IsCompressed())
        return decoded;
    const int32_t frameBytes = outputFormat.BlockAlign();
    if (frameBytes == 0)
        return 0;
    return decoded / frameBytes / static_cast<int32_t>(AdpcmCodec::kSamplesPerBlock) * sourceFormat.blockAlign;
}

int32_t WinSndStream_Z::DecodedBytes(int32_t fileBytes) const
{
    if (!IsCompressed())
        return fileBytes;
    if (sourceFormat.blockAlign == 0)
        return 0;
    return fileBytes / sourceFormat.blockAlign * (outputFormat.bits / 8) * outputFormat.channels *
           static_cast<int32_t>(AdpcmCodec::kSamplesPerBlock);
}

void WinSndStream_Z::Opened(bool failed, uint32_t, int32_t)
{
    if (failed)
        return;
    // Each successful fill flips fillHalf, so two calls fill both halves. After a failed open
    // neither is filled and CanStart does not see a full ring.
    RefillNext();
    RefillNext();
}

bool WinSndStream_Z::RefillNext()
{
    if (remaining == -1)
        return false;
    // The data has run out, but the ring goes on playing: one more half is filled with silence so
    // that old sound is not heard again. The -1 then stops further refills.
    if (remaining == 0) {
        remaining = -1;
        return FillHalf(static_cast<int32_t>(kHalfBytes), static_cast<uint32_t>(fillHalf) * kHalfBytes);
    }
    // A loop or a queued segment can continue inside this half, so the whole half is asked for;
    // otherwise just what is left.
    const bool whole = (flags & kLoopFlag) != 0 || segmentQueue.GetCount() != 0;
    const int32_t count = whole ? static_cast<int32_t>(kHalfBytes) : std::min(remaining, static_cast<int32_t>(kHalfBytes));
    return FillHalf(count, static_cast<uint32_t>(fillHalf) * kHalfBytes);
}

void WinSndStream_Z::ClearRing(uint32_t offset, uint32_t size)
{
    if (mixer && size > 0)
        mixer->WriteBuffer(bufferId, offset, nullptr, size);
}

bool WinSndStream_Z::FillHalf(int32_t count, uint32_t offset)
{
    if (!mixer || bufferId < 0 || offset + kHalfBytes > kRingBytes)
        return false;
    lockCursor = offset;
    lockEnd = offset + std::max(static_cast<uint32_t>(std::max(count, 0)), kHalfBytes);
    wholePassTag = -1;
    while (count > 0) {
        const int32_t chunk = remaining > 0 ? std::min(count, remaining) : 0;
        // True means that SwitchAt has queued the old segment up to the marker and lowered count,
        // so the loop goes on with the new segment.
        if (markers.GetCount() != 0 && CrossMarkers(chunk, count))
            continue;
        QueueCopy(chunk);
        count -= chunk;
        // Data is left in the segment, so it was count that ran out and the half is full.
        if (remaining > 0)
            break;
        if ((flags & kLoopFlag) == 0 || total <= 0)
            break;
        // The segment ended inside this half: it starts again right behind, without a gap.
        readPos = dataStart;
        remaining = total;
        nextMarker = 0;
    }
    lockCursor = lockEnd = 0;
    fillHalf = 1 - fillHalf;
    return true;
}

void WinSndStream_Z::QueueCopy(int32_t count)
{
    if (count > 0) {
        // A looping segment shorter than a half comes round several times in one fill. Its first
        // whole pass is read; the passes after it are copies of that read, so that a short loop
        // takes two reads a half, not one a pass (the stream manager queues eight at most).
        const bool fromSegmentStart = (flags & kLoopFlag) != 0 && readPos == dataStart;
        // Take a half of 100 bytes and a loop of 40 with 20 left to play. The 20 are read to
        // offset 0, a full pass is read to offset 20 and becomes wholePassTag, and the last 40 at
        // offset 60 are a copy of it.
        if (fromSegmentStart && wholePassTag >= 0) {
            loopCopies.push_back({wholePassTag, lockCursor, count});
        } else {
            // For compressed data dataStart is a file offset while the distance from it is in
            // decoded bytes, so only that distance is converted.
            const int32_t fileOffset = IsCompressed() ? dataStart + FileBytes(readPos - dataStart) : readPos;
            const int32_t fileCount = FileBytes(count);
            if (gData.streamManager && fileCount > 0 &&
                gData.streamManager->QueueRead(*this, staging.data() + lockCursor, static_cast<uint64_t>(fileOffset),
                                               static_cast<uint32_t>(fileCount), static_cast<int32_t>(lockCursor))) {
                ++pendingReads;
                // Only a read of the complete segment may serve as a source; a pass cut short by
                // the end of the half lacks the rest.
                if (fromSegmentStart && count == total)
                    wholePassTag = static_cast<int32_t>(lockCursor);
            }
        }
        lockCursor += static_cast<uint32_t>(count);
        readPos += count;
        remaining -= count;
    }
    // Until its data arrives the rest of the half is silence.
    ClearRing(lockCursor, lockEnd - lockCursor);
    // Silence counts as buffered, since a sound shorter than the ring could otherwise not reach
    // the full count that CanStart waits for.
    buffered += static_cast<int32_t>(lockEnd - lockCursor);
}

int32_t WinSndStream_Z::FindMarker(uint32_t key, int32_t from) const
{
    for (uint32_t i = static_cast<uint32_t>(std::max(from, 0)); i < markers.GetCount(); ++i)
        if (markers[i].labelKey == key)
            return static_cast<int32_t>(i);
    return -1;
}

// Type 1 waits for a bar line, type 2 for a marker exactly at the end of the segment, and other
// types take the next marker. CrossMarkers has already counted this marker when it asks.
bool WinSndStream_Z::WantsSwitch(const SegmentCue& cue, const WaveMarker& marker) const
{
    if (cue.type == 1)
        return markerCount >= kMarkersPerBar && marker.labelKey != kNotABarKey;
    if (cue.type == 2)
        return marker.position - readPos == remaining;
    return true;
}

// Relies on markers sorted by position. With readPos 1000 and a chunk of 500, a marker at 1500 is
// crossed now and one at 1501 waits for a later chunk. True means that the segment was switched,
// so readPos, remaining and count have changed and the caller's chunk is out of date.
bool WinSndStream_Z::CrossMarkers(int32_t chunk, int32_t& count)
{
    while (nextMarker < static_cast<int32_t>(markers.GetCount())) {
        const WaveMarker marker = markers[static_cast<uint32_t>(nextMarker)];
        // Markers without a cue point sort last and are never crossed.
        if (marker.position < 0)
            return false;
        // A marker at or behind the read position is where this segment starts, not a crossing.
        if (marker.position <= readPos) {
            ++nextMarker;
            continue;
        }
        if (marker.position > readPos + chunk)
            return false;
        ++nextMarker;
        ++markerCount;
        if (segmentQueue.GetCount() == 0)
            continue; // without a queue the count runs on
        const bool switched = WantsSwitch(segmentQueue[0], marker) && SwitchAt(marker.position, count);
        // A bar is four markers; a "NOD" marker at the fourth restarts the count without a switch.
        if (markerCount >= kMarkersPerBar)
            markerCount = 0;
        if (switched)
            return true;
    }
    return false;
}

// Takes the first cue whose markers exist and lie in order, dropping unusable ones from the queue.
// With readPos 1000, the marker at 1300 and count 800, 300 bytes of the old segment are queued and
// 500 are left for the new one.
bool WinSndStream_Z::SwitchAt(int32_t markerPosition, int32_t& count)
{
    while (segmentQueue.GetCount() != 0) {
        const SegmentCue cue = segmentQueue[0];
        const int32_t start = FindMarker(cue.startKey, 0);
        // Searched from behind the start marker, so a cue may use the same label for both ends.
        const int32_t end = start < 0 ? -1 : FindMarker(cue.endKey, start + 1);
        if (start < 0 || end < 0 || markers[static_cast<uint32_t>(start)].position < 0 ||
            markers[static_cast<uint32_t>(end)].position < markers[static_cast<uint32_t>(start)].position) {
            segmentQueue.RemoveAt(0);
            continue;
        }
        const int32_t upTo = markerPosition - readPos;
        QueueCopy(upTo);
        count -= upTo;
        // The start marker now lies at readPos, so CrossMarkers skips it without counting it.
        nextMarker = start;
        dataStart = readPos = markers[static_cast<uint32_t>(start)].position;
        total = remaining = markers[static_cast<uint32_t>(end)].position - dataStart;
        markerCount = 0;
        // The pass read so far belongs to the old segment and must not be copied into the new one.
        wholePassTag = -1;
        segmentQueue.RemoveAt(0);
        return true;
    }
    return false;
}

void WinSndStream_Z::ReadDone(bool failed, uint32_t byteCount, int32_t tag)
{
    // The tag is the offset of the read in both staging and ring, so a value outside the ring
    // belongs to no half.
    if (tag == kEnvelopeTag || tag < 0 || static_cast<uint32_t>(tag) >= kRingBytes)
        return;
    // The passes copied from this read: taken off the list whatever happens (a failed read leaves
    // them silent, as it leaves its own region).
    std::vector<LoopCopy> copies;
    for (size_t i = 0; i < loopCopies.size();) {
        if (loopCopies[i].sourceTag == tag) {
            copies.push_back(loopCopies[i]);
            loopCopies.erase(loopCopies.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (failed)
        return;
    // Cut at the end of the ring, so the write cannot run past it.
    const int32_t decoded = std::min(DecodedBytes(static_cast<int32_t>(byteCount)),
                                     static_cast<int32_t>(kRingBytes) - tag);
    buffered += decoded;
    --pendingReads;
    WriteDecoded(tag, decoded, static_cast<uint32_t>(tag), decoded);
    for (const LoopCopy& copy : copies) {
        // The last pass in a half may be shorter than its source, and the source may have
        // delivered less than asked for; the smallest figure holds.
        const int32_t count = std::min({copy.count, decoded, static_cast<int32_t>(kRingBytes - copy.offset)});
        buffered += std::max(count, 0);
        WriteDecoded(tag, decoded, copy.offset, count);
    }
}

void WinSndStream_Z::WriteDecoded(int32_t tag, int32_t available, uint32_t offset, int32_t count)
{
    if (!mixer || available <= 0 || count <= 0)
        return;
    if (!IsCompressed()) {
        mixer->WriteBuffer(bufferId, offset, staging.data() + tag, static_cast<size_t>(count));
        return;
    }
    AdpcmCodec codec;
    const AdpcmWaveFormat format = AdpcmWaveFormat::Make(sourceFormat.channels, sourceFormat.rate);
    if (sourceFormat.blockAlign != format.blockAlign || !InitDecoder(codec, format))
        return; // a format the decoder refuses stays silent
    // Decoded samples take two bytes per channel; an incomplete block at the end is left out.
    const uint32_t blocks = static_cast<uint32_t>(available) / (outputFormat.channels * 2u) / AdpcmCodec::kSamplesPerBlock;
    // The compressed bytes sit at the start of the region they decode into, so they are decoded
    // into a scratch area before the ring is written.
    std::vector<int16_t> scratch(static_cast<size_t>(blocks) * AdpcmCodec::kSamplesPerBlock * outputFormat.channels);
    DecodeBlocks(codec, staging.data() + tag, scratch.data(), blocks);
    const size_t bytes = std::min(scratch.size() * sizeof(int16_t), static_cast<size_t>(count));
    mixer->WriteBuffer(bufferId, offset, reinterpret_cast<const uint8_t*>(scratch.data()), bytes);
}

// True asks for a refill. After the opening fills fillHalf is 0, so nothing is due until the
// cursor enters the second half and frees the first. RefillNext must follow, since it flips
// fillHalf; without it the next call would count the same half again.
bool WinSndStream_Z::CheckHalf()
{
    if (!mixer)
        return false;
    uint32_t cursor = mixer->GetCurrentPosition(voice);
    int32_t half = 0;
    if (cursor > kHalfBytes) {
        cursor -= kHalfBytes;
        half = 1;
    }
    // The left side is the segment length, the right side what has been played. At the end a plain
    // sound is marked as finished, while a loop starts its counts afresh.
    if (total <= static_cast<int32_t>(cursor) + halvesPlayed * static_cast<int32_t>(kHalfBytes)) {
        if ((flags & kLoopFlag) == 0) {
            remaining = -1;
            return true;
        }
        buffered = 0;
        halvesPlayed = 0;
    }
    if (half != fillHalf) {
        ++halvesPlayed;
        return true;
    }
    return false;
}

bool WinSndStream_Z::CanStart()
{
    if (paused)
        return false;
    // Once started, the stream no longer needs a full count, because CheckHalf sets buffered back
    // to 0 when a loop comes round.
    if (buffered >= static_cast<int32_t>(kRingBytes) || started) {
        started = 1;
        return true;
    }
    return false;
}

float WinSndStream_Z::Position()
{
    if (!mixer || outputFormat.rate == 0 || outputFormat.BlockAlign() == 0)
        return 0.0f;
    uint32_t cursor = mixer->GetCurrentPosition(voice);
    int32_t half = 0;
    if (cursor > kHalfBytes) {
        cursor -= kHalfBytes;
        half = 1;
    }
    // When the cursor has left fillHalf but CheckHalf has not counted that half yet, it is added
    // here. The time therefore does not jump when CheckHalf and the refill catch up. The sum is
    // 64-bit so that long streams do not overflow it.
    const int64_t played = int64_t{cursor} + (half != fillHalf ? kHalfBytes : 0) + int64_t{halvesPlayed} * kHalfBytes;
    return static_cast<float>(static_cast<double>(played) / outputFormat.BlockAlign() / outputFormat.rate);
}

void WinSndStream_Z::Close()
{
    // Cancelled before staging is released, because queued reads hold pointers into it.
    if (gData.streamManager)
        gData.streamManager->Cancel(*this, !sharesFile);
    sharesFile = false;
    pendingReads = 0;
    loopCopies.clear();
    segmentQueue.Clear();
    markers.Clear();
    // Swapping with an empty vector frees the memory, which clear() would keep.
    std::vector<uint8_t>().swap(staging);
}
