/*
 * Streams uncompressed frames into a RIFF AVI file whose sizes and counts are known only at the
 * end. Begin writes a header block of fixed length with zero frames, AppendFrame adds chunks
 * behind it, and Finish appends the index, then goes back and overwrites the header block with the
 * final counts. All size fields and the size limit come from the same two numbers, frameBytes and
 * frameCount, so every frame must have the same length. The failed flag, once set, stops further
 * writes until the next Begin, while a full file can still be finished.
 */
#include "platform/os/AviFileWriter.h"

#include "engine/kernel/ByteWriter.h"

#include <vector>

namespace {

constexpr uint32_t kAviMainHeaderBytes = 56;
constexpr uint32_t kAviStreamHeaderBytes = 56;
constexpr uint32_t kAviBitmapHeaderBytes = 40;
constexpr uint32_t kAviIndexEntryBytes = 16;
constexpr uint32_t kAviChunkHeaderBytes = 8;
constexpr uint32_t kAviHasIndex = 0x10;         // AVIF_HASINDEX
constexpr uint32_t kAviKeyFrame = 0x10;         // AVIIF_KEYFRAME
// The header block is 224 bytes long and ends with the four letters "movi", which therefore start
// at 220.
constexpr uint32_t kAviMoviFourCcOffset = 220;  // index offsets count from the "movi" four-character code
// The index is written in runs of this many entries.
constexpr uint32_t kAviIndexRun = 1024;

// The array reference makes the compiler refuse a code that is not four characters and a
// terminator; the terminator is not written.
void WriteAviFourCc(ByteWriter& out, const char (&code)[5])
{
    out.WriteBytes(code, 4);
}

// Size of the finished file: headers, frames with their chunk headers, the index header and one
// index entry a frame. Ten frames of 1,228,800 bytes give 224 + 10 * 1,228,808 + 8 + 160 =
// 12,288,472. The frame count is widened to 64 bits first, so the result can pass 4 GiB and be
// compared with the limit.
uint64_t AviFileBytes(uint32_t frames, uint32_t frameBytes)
{
    return AviFileWriter::kHeaderBytes + uint64_t{frames} * (kAviChunkHeaderBytes + frameBytes) +
           kAviChunkHeaderBytes + uint64_t{frames} * kAviIndexEntryBytes;
}

} // namespace

AviFileWriter::~AviFileWriter()
{
    Abandon();
}

// A 640 by 480 picture of 32 bits gives 4 * 640 * 480 = 1,228,800 bytes. A 3 by 3 picture of 24
// bits gives 27, which is odd and so returns 0.
uint32_t AviFileWriter::FrameBytes(int32_t width, int32_t height, uint8_t bitsPerPixel)
{
    if (width <= 0 || height <= 0 || bitsPerPixel == 0 || bitsPerPixel % 8 != 0)
        return 0;
    const uint64_t bytes = uint64_t{bitsPerPixel / 8u} * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // A chunk's size is 32 bits, and odd chunks would need a pad byte that no frame of ours has.
    if (bytes > 0xFFFFFFF0ull || bytes % 2 != 0)
        return 0;
    return static_cast<uint32_t>(bytes);
}

bool AviFileWriter::Begin(const std::string& path, const AviVideoFormat& videoFormat)
{
    // A capture still open is dropped here, before the fields that describe it are replaced.
    Abandon();
    format = videoFormat;
    frameBytes = FrameBytes(format.width, format.height, format.bitsPerPixel);
    frameCount = 0;
    failed = false;
    full = false;
    // Even an empty file needs 224 + 8 = 232 bytes, so a smaller limit is refused before anything
    // is created.
    if (frameBytes == 0 || format.frameRate <= 0 || AviFileBytes(0, frameBytes) > maxFileBytes)
        return false;
    finalPath = path;
    tempPath = path + ".tmp";
    file = std::fopen(tempPath.c_str(), "wb");
    if (!file)
        return false;
    if (!WriteHeaders()) {
        Abandon();
        return false;
    }
    return true;
}

// Written once empty at the start and again with the final counts by Finish.
bool AviFileWriter::WriteHeaders()
{
    const auto width = static_cast<uint32_t>(format.width);
    const auto height = static_cast<uint32_t>(format.height);
    const auto rate = static_cast<uint32_t>(format.frameRate);
    const uint64_t perSecond = uint64_t{frameBytes} * rate;
    std::vector<uint8_t> bytes;
    bytes.reserve(kHeaderBytes);
    ByteWriter out(bytes);
    WriteAviFourCc(out, "RIFF");
    // RIFF sizes leave out the eight bytes of the code and the size field themselves.
    out.WriteU32(static_cast<uint32_t>(AviFileBytes(frameCount, frameBytes) - kAviChunkHeaderBytes));
    WriteAviFourCc(out, "AVI ");
    WriteAviFourCc(out, "LIST");
    // This adds up to 192: the "hdrl" code, the main header chunk and the whole "strl" list. Any
    // field added below must be counted here, in kHeaderBytes and in kAviMoviFourCcOffset.
    out.WriteU32(4 + kAviChunkHeaderBytes + kAviMainHeaderBytes + kAviChunkHeaderBytes + 4 + kAviChunkHeaderBytes +
                 kAviStreamHeaderBytes + kAviChunkHeaderBytes + kAviBitmapHeaderBytes);
    WriteAviFourCc(out, "hdrl");

    WriteAviFourCc(out, "avih");
    out.WriteU32(kAviMainHeaderBytes);
    // Whole microseconds: 30 frames a second gives 33333. The exact rate is kept by the rate and
    // scale pair of the stream header.
    out.WriteU32(1000000u / rate);                  // microseconds a frame
    // The byte rate is held at the largest 32-bit value instead of wrapping round.
    out.WriteU32(perSecond > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(perSecond));
    out.WriteU32(0);                                // padding granularity
    out.WriteU32(kAviHasIndex);
    out.WriteU32(frameCount);
    out.WriteU32(0);                                // initial frames
    out.WriteU32(1);                                // streams
    out.WriteU32(frameBytes);                       // suggested buffer size
    out.WriteU32(width);
    out.WriteU32(height);
    for (int i = 0; i < 4; ++i)
        out.WriteU32(0);

    WriteAviFourCc(out, "LIST");
    out.WriteU32(4 + kAviChunkHeaderBytes + kAviStreamHeaderBytes + kAviChunkHeaderBytes + kAviBitmapHeaderBytes);
    WriteAviFourCc(out, "strl");
    WriteAviFourCc(out, "strh");
    out.WriteU32(kAviStreamHeaderBytes);
    WriteAviFourCc(out, "vids");
    out.WriteU32(0);                                // no handler: uncompressed
    out.WriteU32(0);                                // flags
    out.WriteU16(0);                                // priority
    out.WriteU16(0);                                // language
    out.WriteU32(0);                                // initial frames
    out.WriteU32(1);                                // scale: rate / scale frames a second
    out.WriteU32(rate);
    out.WriteU32(0);                                // start
    out.WriteU32(frameCount);                       // length in frames
    out.WriteU32(frameBytes);                       // suggested buffer size
    out.WriteU32(0);                                // quality
    out.WriteU32(0);                                // sample size: varies (video)
    out.WriteU16(0);                                // frame rectangle: left, top, right, bottom
    out.WriteU16(0);
    out.WriteU16(static_cast<uint16_t>(width));
    out.WriteU16(static_cast<uint16_t>(height));

    WriteAviFourCc(out, "strf");
    out.WriteU32(kAviBitmapHeaderBytes);
    out.WriteU32(kAviBitmapHeaderBytes);
    out.WriteI32(format.width);
    out.WriteI32(format.height);                    // positive: rows bottom-up
    out.WriteU16(1);                                // planes
    out.WriteU16(format.bitsPerPixel);
    for (int i = 0; i < 6; ++i)                     // BI_RGB, then image size, resolutions and colours 0
        out.WriteU32(0);

    WriteAviFourCc(out, "LIST");
    // The list size counts the "movi" code and the frame chunks, but not the index, which follows
    // as a chunk of its own.
    out.WriteU32(static_cast<uint32_t>(4 + uint64_t{frameCount} * (kAviChunkHeaderBytes + frameBytes)));
    WriteAviFourCc(out, "movi");
    // The length check guards the offsets that rely on kHeaderBytes. Afterwards the file position
    // is just behind the headers, where the first frame belongs.
    return bytes.size() == kHeaderBytes && std::fseek(file, 0, SEEK_SET) == 0 && Write(bytes.data(), bytes.size());
}

bool AviFileWriter::Write(const void* bytes, size_t size)
{
    if (!failed && std::fwrite(bytes, 1, size, file) != size)
        failed = true;
    return !failed;
}

bool AviFileWriter::AppendFrame(const uint8_t* pixels)
{
    if (!file || failed || full || !pixels)
        return false;
    // The test counts the new frame's index entry as well, so an accepted frame leaves room for
    // the index. With frames of 1,228,800 bytes, each costs 1,228,824, and 3,495 of them fit under
    // kMaxFileBytes.
    if (AviFileBytes(frameCount + 1, frameBytes) > maxFileBytes) {
        full = true;
        return false;
    }
    uint8_t header[kAviChunkHeaderBytes] = {};
    ByteWriter out(header, sizeof header);
    WriteAviFourCc(out, "00db");
    out.WriteU32(frameBytes);
    if (!Write(header, sizeof header) || !Write(pixels, frameBytes))
        return false;
    // Counted only after both writes, so the count never includes a partial frame; the failed
    // write has set failed, and Finish will then discard the file.
    ++frameCount;
    return true;
}

bool AviFileWriter::WriteIndex()
{
    uint8_t header[kAviChunkHeaderBytes] = {};
    ByteWriter out(header, sizeof header);
    WriteAviFourCc(out, "idx1");
    out.WriteU32(frameCount * kAviIndexEntryBytes);
    if (!Write(header, sizeof header))
        return false;
    std::vector<uint8_t> run;
    // Each run is at most 1024 * 16 = 16,384 bytes, which bounds the memory used. 2,500 frames are
    // written as runs of 1024, 1024 and 452; with no frames just the chunk header is written.
    for (uint32_t first = 0; first < frameCount; first += kAviIndexRun) {
        run.clear();
        ByteWriter entries(run);
        for (uint32_t i = first; i < frameCount && i < first + kAviIndexRun; ++i) {
            // With frames of 1,228,800 bytes, the first entry's offset is 224 - 220 = 4 and the
            // second's is 4 + 1,228,808 = 1,228,812.
            WriteAviFourCc(entries, "00db");
            entries.WriteU32(kAviKeyFrame);
            // The frame's chunk header, counted from the "movi" code just before the first chunk.
            entries.WriteU32(static_cast<uint32_t>(kHeaderBytes - kAviMoviFourCcOffset +
                                               uint64_t{i} * (kAviChunkHeaderBytes + frameBytes)));
            entries.WriteU32(frameBytes);
        }
        if (!Write(run.data(), run.size()))
            return false;
    }
    return true;
}

bool AviFileWriter::Finish()
{
    if (!file)
        return false;
    // The index must come first: it is written at the current position, behind the last frame, and
    // WriteHeaders then moves to the start of the file.
    const bool written = WriteIndex() && WriteHeaders();
    // The file is closed even after a failed write, and the result counts, since buffered bytes
    // may reach the disk only now.
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!written || !closed) {
        std::remove(tempPath.c_str());
        return false;
    }
    // The final name is given only to a complete, closed file.
    if (std::rename(tempPath.c_str(), finalPath.c_str()) != 0) {
        std::remove(tempPath.c_str());
        return false;
    }
    return true;
}

void AviFileWriter::Abandon()
{
    // Does nothing once Finish has closed the file, so the destructor cannot remove a finished
    // capture.
    if (!file)
        return;
    std::fclose(file);
    file = nullptr;
    std::remove(tempPath.c_str());
}
