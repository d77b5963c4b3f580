/*
 * Collects frames in memory and writes them to an AVI file in batches. After Open, the caller
 * fills the buffer NextBuffer gives and then calls FrameFilled, which advances filledCount and
 * flushes once it reaches allocatedCount. The buffers pointer doubles as the open flag, so a
 * failed Open must leave it null for the other calls to refuse.
 */
#include "platform/device/AviWriter.h"

#include <cstdlib>

AviWriter::~AviWriter()
{
    Close();
}

bool AviWriter::Open(const std::string& path, int32_t frameWidth, int32_t frameHeight, uint8_t depth,
                     int32_t bufferCount, int32_t rate)
{
    Close();
    const uint32_t bytes = AviFileWriter::FrameBytes(frameWidth, frameHeight, depth);
    // A frame size beyond 31 bits has no place in the writer's signed fields.
    if (bufferCount <= 0 || rate <= 0 || bytes == 0 || bytes > 0x7FFFFFFFu)
        return false;
    const Allocate alloc = allocate != nullptr ? allocate : &std::malloc;
    buffers = static_cast<uint8_t**>(alloc(sizeof(uint8_t*) * static_cast<size_t>(bufferCount)));
    if (!buffers)
        return false;
    width = frameWidth;
    height = frameHeight;
    bitsPerPixel = depth;
    frameSize = static_cast<int32_t>(bytes);
    frameRate = rate;
    streamPosition = 0;
    filledCount = 0;
    allocatedCount = 0;
    // Each buffer holds a whole frame: a capture keeps the buffers made before an allocation
    // fails and records through that smaller ring.
    while (allocatedCount < bufferCount) {
        auto* buffer = static_cast<uint8_t*>(alloc(bytes));
        if (!buffer)
            break;
        // Counts successes only, so it is both the ring's size and the range FreeBuffers may free:
        // entries past it are never set.
        buffers[allocatedCount++] = buffer;
    }
    if (allocatedCount == 0 || !file.Begin(path, AviVideoFormat{width, height, bitsPerPixel, frameRate})) {
        FreeBuffers();
        return false;
    }
    return true;
}

uint8_t* AviWriter::NextBuffer()
{
    return IsOpen() ? buffers[filledCount] : nullptr;
}

bool AviWriter::FrameFilled()
{
    if (!IsOpen())
        return false;
    ++filledCount;
    // With three buffers, two calls return true without writing; the third writes all three frames
    // and returns that result.
    return filledCount < allocatedCount || Flush();
}

bool AviWriter::Flush()
{
    if (!IsOpen())
        return false;
    const int32_t filled = filledCount;
    // Reset before writing, so that a failed write still leaves an empty ring and an index
    // NextBuffer can use.
    filledCount = 0;
    for (int32_t i = 0; i < filled; ++i) {
        if (!file.AppendFrame(buffers[i]))
            return false;
        ++streamPosition;
    }
    return true;
}

bool AviWriter::Close()
{
    if (!IsOpen())
        return false;
    const bool finished = file.Finish();
    FreeBuffers();
    return finished;
}

void AviWriter::FreeBuffers()
{
    file.Abandon();
    if (buffers) {
        for (int32_t i = 0; i < allocatedCount; ++i)
            std::free(buffers[i]);
        std::free(buffers);
    }
    buffers = nullptr;
    allocatedCount = 0;
    filledCount = 0;
}
