#include "engine/kernel/File_Z.h"
#include "engine/kernel/Globals.h"
#include "platform/resources/WaveInfo.h"

#include <cstddef>
#include <cstdint>

// A music file's bytes through both info readers: RIFF wave files with cue labels, and the raw
// compressed header. Whatever they accept must describe data inside the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    if (size == 0 || size > (1u << 20))
        return 0;
    File_Z file;
    file.Open(static_cast<uint32_t>(size), 0, "fuzz", data);
    WaveInfo info;
    if (ReadWaveInfo(file, info) && (info.dataOffset > size || info.dataSize > size - info.dataOffset))
        __builtin_trap();
    for (const WaveMarker& marker : info.markers)
        if (marker.position < -1)
            __builtin_trap();
    file.SeekFromStart(0);
    if (ReadRawAdpcmInfo(file, info) && info.dataOffset + info.dataSize != size)
        __builtin_trap();
    return 0;
}
