#pragma once

#include "platform/os/AviFileWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

/// The AVI capture of the device renderer: a ring of frame buffers of the screen's size, which the
/// frame execution fills one presented frame each, written to the file whenever the ring is full
/// and when the capture closes, so the file holds every frame recorded. Frames are uncompressed
/// rows, bottom row first. Held by D3D_Renderer_Z; main thread.
class AviWriter {
public:
    /// The frame buffers' allocation, of memory that std::free releases; tests give one that runs out.
    using Allocate = void* (*)(size_t bytes);

    AviWriter() = default;
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    /// Allocates up to bufferCount frame buffers, stopping at the first allocation that fails,
    /// and starts the file at path; false, with nothing kept, for no buffer count, a frame rate of
    /// 0 or less, a picture without frames, when no buffer could be made or the file cannot be
    /// written.
    bool Open(const std::string& path, int32_t width, int32_t height, uint8_t bitsPerPixel, int32_t bufferCount,
              int32_t frameRate);
    /// The buffer the next frame goes into; null when closed.
    uint8_t* NextBuffer();
    /// Counts the next buffer as holding a frame; a full ring is flushed at once. False when that
    /// flush failed.
    bool FrameFilled();
    /// Writes the filled buffers in order, each as the next frame of the stream, and empties the
    /// ring; false at the first frame that could not be written (the rest are dropped).
    bool Flush();
    /// Finishes the file (renamed into place when every write succeeded; false otherwise) and
    /// frees the buffers. Nothing when closed.
    bool Close();

    bool IsOpen() const { return buffers != nullptr; }
    int32_t AllocatedCount() const { return allocatedCount; }
    int32_t FilledCount() const { return filledCount; }
    int32_t StreamPosition() const { return streamPosition; }
    int32_t FrameSize() const { return frameSize; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int32_t FrameRate() const { return frameRate; }
    uint8_t BitsPerPixel() const { return bitsPerPixel; }
    bool IsFileFull() const { return file.IsFull(); }

    Allocate allocate = nullptr;        ///< null: the C heap

private:
    void FreeBuffers();

    uint8_t** buffers = nullptr;
    int32_t allocatedCount = 0;
    int32_t filledCount = 0;
    int32_t streamPosition = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameSize = 0;
    int32_t frameRate = 0;
    uint8_t bitsPerPixel = 0;
    AviFileWriter file;
};
