#pragma once

#include "platform/host/audio/AudioBuffer.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace host {

/// Writes a PCM RIFF WAVE file: a temporary file next to path that Finish fills in and renames into
/// place, so a reader never sees half a file. Main thread.
class WavFileWriter {
public:
    ~WavFileWriter();
    bool Begin(const std::string& path, const AudioFormat& format);
    bool Append(const void* data, size_t size);
    /// Writes the sizes and renames the file into place; false when any write failed.
    bool Finish();
    bool IsOpen() const { return file != nullptr; }

private:
    bool WriteHeader(uint32_t dataSize);

    std::FILE* file = nullptr;
    std::string finalPath;
    std::string tempPath;
    AudioFormat format;
    uint32_t dataSize = 0;
    bool failed = false;
};

} // namespace host
