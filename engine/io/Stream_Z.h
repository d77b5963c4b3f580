#pragma once

#include "engine/io/BaseStream_Z.h"

#include <cstdint>

/// Times of a stream's last completed read, in seconds.
struct StreamTimings {
    float queueWait = 0.0f;   ///< from queueing to the first chunk, plus from completion to its report
    float seekTime = 0.0f;
    float readTime = 0.0f;
    float total = 0.0f;       ///< from queueing to the report
};

/// A stream over one file: open by name, read whole sectors, cancel. The platform's file stream
/// fills the operations; here they are empty. Main thread only.
class Stream_Z : public BaseStream_Z {
public:
    enum class State : uint32_t { Idle = 0, Busy = 1, Failed = 3 };

    /// Queues the open; false when the manager refused it (the state is left as it was).
    virtual bool Open(const char* name);
    /// Queues a read of sectorCount sectors from firstSector into destination.
    virtual bool Read(void* destination, uint32_t firstSector, uint32_t sectorCount);
    virtual void Cancel();
    virtual void Hook();

    State GetState() const { return state; }
    bool HasError() const { return errorFlag != 0; }
    uint32_t GetFileSize() const { return fileSize; }
    const StreamTimings& GetTimings() const { return timings; }
    void SetTimings(const StreamTimings& t) { timings = t; }

protected:
    StreamTimings timings;
    State state = State::Idle;
    uint8_t errorFlag = 0;
    uint32_t fileSize = 0;
};
