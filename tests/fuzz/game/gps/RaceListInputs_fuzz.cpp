#include "engine/scene/UserDefine_Z.h"
#include "game/gps/EditedRaces.h"
#include "game/gps/RaceListExports.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The texts a level brings to its race list: the first byte chooses "keepmiss.txt" contents (even)
// or a MISSION_COURSE object's parameter text (odd); the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        std::vector<int32_t> kept;
        ParseKeptRaceNumbers(text, kept);
        for (const int32_t number : kept)
            if (number < 0)
                __builtin_trap();
        return 0;
    }
    UserDefine_Z params;
    params.SetText(text);
    MissionInfo race;
    ReadEditedRaceKeywords(&params, nullptr, race);
    if (race.name[sizeof(race.name) - 1] != '\0' || race.raceMode < -1 || race.raceMode > 6)
        __builtin_trap();
    return 0;
}
