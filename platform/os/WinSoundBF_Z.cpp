/*
 * Loads a sound bank's directory in three steps driven by the stream manager: Open queues the
 * open, Opened sizes the buffer and queues one read from offset 0, and ReadDone parses what
 * arrived. A failure reported to either callback leaves the directory empty.
 */
#include "platform/os/WinSoundBF_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"

#include <algorithm>
#include <cstdio>

WinSoundBF_Z::~WinSoundBF_Z()
{
    Close();
}

bool WinSoundBF_Z::Open(const char* name)
{
    Close();
    char path[300];
    std::snprintf(path, sizeof path, "DB:%s.SDX", name);
    return gData.streamManager && gData.streamManager->QueueOpen(false, path, *this, 0);
}

void WinSoundBF_Z::Close()
{
    // Must precede the freeing below, because a queued read holds a pointer into directoryBytes.
    if (gData.streamManager)
        gData.streamManager->Cancel(*this, true);
    directory.Clear();
    std::vector<uint8_t>().swap(directoryBytes);
}

void WinSoundBF_Z::Opened(bool failed, uint32_t size, int32_t)
{
    if (failed)
        return;
    fileSize = size;
    directoryBytes.assign(std::min<uint32_t>(size, SoundBankDirectory::kDirectoryBytes), 0);
    if (!directoryBytes.empty() && gData.streamManager)
        gData.streamManager->QueueRead(*this, directoryBytes.data(), 0, static_cast<uint32_t>(directoryBytes.size()), 0);
}

void WinSoundBF_Z::ReadDone(bool failed, uint32_t byteCount, int32_t)
{
    if (failed)
        return;
    const auto size = std::min<uint32_t>(byteCount, static_cast<uint32_t>(directoryBytes.size()));
    directory.Read(directoryBytes.data(), size, fileSize);
}
