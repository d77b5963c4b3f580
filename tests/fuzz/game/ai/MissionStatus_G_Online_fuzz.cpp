// The online race start from a replicated race object's values as a peer sends them: the input is
// the body of the race object's record (its numbered members and their values), unpacked into the
// object; the race status then takes the race index and starts the online race from it, twice
// (a race object's second arrival restarts nothing it should not).
#include "game/ai/MissionStatus_G.h"
#include "game/level/GameOnlineView.h"
#include "net/GameMissions_G.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameMissions_G race;
    race.UnpackChanges(data, static_cast<uint32_t>(size));
    const NetRaceObject seen(&race);
    MissionStatus_G status;
    if (status.SyncOnlineRaceIndex(seen))
        status.StartOnlineRace(seen);
    status.StartOnlineRace(seen);
    status.StepStates(0.1f);
    return 0;
}
