/*
 * Serves reads, writes and seeks either from a memory buffer or from a host file through the
 * PlatformFile back end. The choice hangs on record.handle: -1 means memory, which also covers a
 * closed object, whose size is 0. Open picks the kind, and a preloaded host file changes from the
 * second to the first. In memory, position never passes size, and the subtractions below depend on
 * that.
 */
#include "engine/kernel/File_Z.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"

#include <cstring>

namespace {

uint32_t RoundUpToSector(uint32_t bytes)
{
    // The sum is made in 64 bits because adding 2047 could overflow 32. 2048 stays 2048; 2049
    // gives 4096 / 2048 * 2048 = 4096.
    return static_cast<uint32_t>((static_cast<uint64_t>(bytes) + File_Z::kSectorBytes - 1) / File_Z::kSectorBytes *
                                 File_Z::kSectorBytes);
}

// Sizes past this would not round up to whole sectors in 32 bits.
constexpr uint64_t kLargestFile = 0xFFFFFFFFull - File_Z::kSectorBytes + 1;

} // namespace

File_Z::File_Z() : files(GetPlatformFile())
{
}

File_Z::File_Z(PlatformFile& backEnd) : files(backEnd)
{
}

File_Z::~File_Z()
{
    Close();
}

bool File_Z::Open(uint32_t newSize, uint32_t flags, const char* fileName, const void* data)
{
    // Whatever was open is gone even if this open then fails.
    Close();
    openFlags = flags;
    if (newSize == 0)
        return OpenHostFile(flags, fileName);
    if (newSize > kLargestFile)
        return false;
    name = fileName ? fileName : "";
    bufferBytes = RoundUpToSector(newSize);
    buffer = std::make_unique<uint8_t[]>(bufferBytes);
    size = newSize;
    if (data)
        std::memcpy(buffer.get(), data, newSize);
    return true;
}

bool File_Z::OpenHostFile(uint32_t flags, const char* fileName)
{
    if (!fileName || std::strlen(fileName) > kMaxNameChars)
        return false;
    name = fileName;
    std::string hostPath;
    DbPath::FindHostPath(files, DbPath::ResolveDBPath(name, gData.paths[kPathDbRoot]), hostPath);
    if (!files.Open(record, hostPath.c_str(), flags))
        return false;
    const bool forReading = (flags & (kFileRead | kFileReadWrite)) != 0;
    // Such files stay on the host handle, with size left at 0; GetSize asks the back end instead.
    if ((flags & kFileWrite) || !forReading)
        return true;
    const uint64_t hostSize = files.GetSize(record);
    if (hostSize > kLargestFile) {
        Close();
        return false;
    }
    size = static_cast<uint32_t>(hostSize);
    if (flags & kFileNoPreload)
        return true;
    return Preload();
}

bool File_Z::Preload()
{
    // Only preloading refuses an empty file; with kFileNoPreload it opens.
    if (size == 0) {
        Close();
        return false;
    }
    bufferBytes = RoundUpToSector(size);
    buffer = std::make_unique<uint8_t[]>(bufferBytes);
    const uint32_t got = files.Read(record, buffer.get(), size);
    // The error text is fetched while the record is still open. Close leaves errorText alone, so
    // it can be read after the failure.
    if (got != size)
        errorText = files.GetErrorText(record);
    // The object acts as a memory file only if this leaves record.handle at -1.
    files.Close(record);
    position = 0;
    if (got != size) {
        Close();
        return false;
    }
    return true;
}

void File_Z::Close()
{
    if (record.handle != -1)
        files.Close(record);
    record = PlatformFileRecord{};
    buffer.reset();
    bufferBytes = 0;
    size = 0;
    position = 0;
}

bool File_Z::Read(uint32_t count, void* destination)
{
    if (IsMemoryFile()) {
        // With size 10 and position 8, a request for 4 bytes copies 2, moves to 10 and returns
        // false.
        const uint32_t left = size - position;
        const uint32_t got = count < left ? count : left;
        if (got > 0)
            std::memcpy(destination, buffer.get() + position, got);
        position += got;
        return got == count;
    }
    const uint32_t got = files.Read(record, destination, count);
    position += got;
    if (got != count)
        errorText = files.GetErrorText(record);
    return got == count;
}

bool File_Z::Write(const void* source, uint32_t count)
{
    if (IsMemoryFile()) {
        // Unlike Read, this is all or nothing: a write that does not fit changes neither buffer
        // nor position.
        if (!buffer || count > size - position)
            return false;
        std::memcpy(buffer.get() + position, source, count);
        position += count;
        return true;
    }
    const uint32_t written = files.Write(record, source, count);
    position += written;
    return written == count;
}

uint32_t File_Z::GetSize()
{
    if (IsMemoryFile())
        return size;
    const uint64_t hostSize = files.GetSize(record);
    return hostSize > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(hostSize);
}

bool File_Z::SeekFromStart(uint32_t newPosition)
{
    if (IsMemoryFile()) {
        // Seeking exactly to the end is allowed; a read there gets nothing.
        if (newPosition > size)
            return false;
        position = newPosition;
        return true;
    }
    if (files.Seek(record, kSeekFromStart, newPosition) != static_cast<int64_t>(newPosition))
        return false;
    position = newPosition;
    return true;
}
