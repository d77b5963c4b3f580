// Arbitrary text as a race editor script: a refused script says where and leaves the race as it
// was; an accepted one is closed and keeps one rotation and one gate kind per checkpoint.

#include "game/items/MissionInfo.h"
#include "tools/race/RaceScriptText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    MissionInfo race;
    std::string error;
    if (!ReadRaceScript("EMD_Begin\nEMD_SetCheckpoint 1 2 3\nEMD_SetNbLoop 2\nEMD_End\n", race, error) ||
        race.checkpoints.GetCount() != 1 || race.lapCount != 2)
        std::abort();
    if (!ReadRaceScript(text, race, error)) {
        if (error.empty() || race.checkpoints.GetCount() != 1 || race.lapCount != 2)
            std::abort();
        return 0;
    }
    if (race.checkpoints.GetCount() != race.orientations.GetCount() ||
        race.checkpoints.GetCount() != race.checkpointKinds.GetCount() || (race.kind & 0xFFu) != 0x1Cu)
        std::abort();
    return 0;
}
