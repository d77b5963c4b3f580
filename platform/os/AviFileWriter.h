#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

/// The picture of every frame of a capture: uncompressed rows of bitsPerPixel bits, bottom row
/// first (a bitmap header with a positive height), shown frameRate times a second.
struct AviVideoFormat {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t bitsPerPixel = 32;
    int32_t frameRate = 30;
};

/// Writes a RIFF AVI file of one uncompressed video stream, frame by frame: the headers, a "movi"
/// list of "00db" chunks, then the "idx1" index that marks every frame a key frame. Frames go into
/// "<path>.tmp", which Finish completes (frame counts, sizes, index) and renames over path, so a
/// reader never sees half a file. Without the large-file extension a RIFF file stays below 4 GiB:
/// once the next frame would not fit, AppendFrame refuses it and the file can still be finished.
/// Main thread.
class AviFileWriter {
public:
    /// The RIFF size field is 32 bits; the whole file stays below this.
    static constexpr uint64_t kMaxFileBytes = 0xFFFFFFFFull;
    /// Bytes before the first frame chunk: RIFF header, "hdrl" list, "movi" list header.
    static constexpr uint32_t kHeaderBytes = 224;

    /// maxFileBytes: the size the finished file must stay below (tests give a small one).
    explicit AviFileWriter(uint64_t maxFileBytes = kMaxFileBytes) : maxFileBytes(maxFileBytes) {}
    /// An unfinished file is abandoned: its temporary file is removed.
    ~AviFileWriter();
    AviFileWriter(const AviFileWriter&) = delete;
    AviFileWriter& operator=(const AviFileWriter&) = delete;

    /// Bytes of one frame; 0 when the picture has no size, its depth is not a whole number of
    /// bytes or a frame would not fit in a RIFF chunk.
    static uint32_t FrameBytes(int32_t width, int32_t height, uint8_t bitsPerPixel);

    /// Starts "<path>.tmp" with the headers of an empty stream; false (nothing left on the disk)
    /// for a format without frames, a frame rate of 0 or less, or a file that cannot be written.
    bool Begin(const std::string& path, const AviVideoFormat& format);
    /// Appends one frame of FrameBytes bytes; false when the file is full or the write failed.
    bool AppendFrame(const uint8_t* pixels);
    /// Writes the index and the final counts and renames the file into place; false (the
    /// temporary file removed) when any write failed.
    bool Finish();
    /// Closes and removes the temporary file.
    void Abandon();

    bool IsOpen() const { return file != nullptr; }
    bool IsFull() const { return full; }
    uint32_t FrameCount() const { return frameCount; }
    const std::string& TempPath() const { return tempPath; }

private:
    bool WriteHeaders();
    bool WriteIndex();
    bool Write(const void* bytes, size_t size);

    std::FILE* file = nullptr;
    std::string finalPath;
    std::string tempPath;
    AviVideoFormat format;
    uint32_t frameBytes = 0;
    uint32_t frameCount = 0;
    uint64_t maxFileBytes;
    bool failed = false;
    bool full = false;
};
