#pragma once

#include "engine/io/Stream_Z.h"

#include <cstdint>

/// The file stream: opens and sector reads queued with gData's stream manager, reported back on
/// the main thread. The state is Busy while a request is pending, Idle when it is done and Failed
/// (with the error flag) when it failed. Main thread only.
class WinStream_Z : public Stream_Z {
public:
    static constexpr uint32_t kSectorBytes = 2048;
    static constexpr uint32_t kSectorMask = 0xFFFFFFu;   ///< sector numbers are taken modulo 2^24

    bool Open(const char* name) override;
    bool Read(void* destination, uint32_t firstSector, uint32_t sectorCount) override;
    /// Cancels every request of the stream and closes its file; the stream is Idle again.
    void Cancel() override;
    void Opened(bool failed, uint32_t size, int32_t userValue) override;
    void ReadDone(bool failed, uint32_t byteCount, int32_t userValue) override;
};
