#include "engine/kernel/Globals.h"
#include "game/gps/MarkerVisibleObject.h"

#include <cstddef>
#include <cstdint>
#include <span>

// A marker file read into a container that already holds one marker: a refused file must leave
// that one alone, an accepted one must add exactly its count, and the list must write back out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    MarkerVisibleObject markers;
    markers.Add("Kept", Vec3f{1.0f, 2.0f, 3.0f}, Quat{});
    const bool read = markers.ReadFile(std::span<const uint8_t>(data, size), "fuzz");
    if (!read && markers.Count() != 1)
        __builtin_trap();
    if (read && markers.Count() != 1 + (size - 4) / MarkerVisibleObject::kFileRecordBytes)
        __builtin_trap();
    if (markers.WriteFile().size() != 4 + markers.Count() * MarkerVisibleObject::kFileRecordBytes)
        __builtin_trap();
    return 0;
}
