#include "game/player/Odometer.h"

#include <cmath>

void Odometer::Add(float metres, bool missionRuns)
{
    Pair& pair = missionRuns ? mission : freeRide;
    pair.metres += metres;
    // The metres stay below one kilometre, so that they keep their precision however far one drives.
    if (pair.metres >= kMetresPerKilometre) {
        const float whole = std::floor(pair.metres / kMetresPerKilometre);
        pair.kilometres += static_cast<uint32_t>(whole);
        pair.metres -= whole * kMetresPerKilometre;
    }
}

void Odometer::NoteSpeed(float speed)
{
    if (speed > topSpeed)
        topSpeed = speed;
}

double Odometer::TotalMetres() const
{
    double total = 0.0;
    for (const Pair* pair : {&freeRide, &mission})
        total += static_cast<double>(pair->kilometres) * kMetresPerKilometre + static_cast<double>(pair->metres);
    return total;
}
