#pragma once

#include <cstdint>

class StreamManager_Z;

/// The base of everything that reads through the stream manager: file streams, big-file loaders,
/// the command-file interpreter and the sound streams. The manager reports completed opens and
/// reads to it on the main thread. Main thread only.
class BaseStream_Z {
public:
    BaseStream_Z() = default;
    /// Cancels the stream's operations in gData's stream manager, when it exists, and closes its file.
    virtual ~BaseStream_Z();
    /// Calls Opened (not failed, size, user value).
    virtual void NotifyOpened(uint32_t fileSize, int32_t userValue);
    /// Calls ReadDone (not failed, count, user value).
    virtual void NotifyReadDone(uint32_t byteCount, int32_t userValue);
    virtual void Opened(bool failed, uint32_t fileSize, int32_t userValue);
    virtual void ReadDone(bool failed, uint32_t byteCount, int32_t userValue);

    BaseStream_Z(const BaseStream_Z&) = delete;
    BaseStream_Z& operator=(const BaseStream_Z&) = delete;

    int16_t GetOpenSlot() const { return openSlot; }
    int16_t GetReadId() const { return readId; }

private:
    friend class StreamManager_Z;

    int16_t openSlot = -1;      ///< the file's slot in the manager, -1 for none
    int16_t readId = -1;        ///< id of the stream's reads, -1 until its first read
};
