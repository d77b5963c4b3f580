/*
 * Gathers shadow quads for the current frame, emptying the list when the first one of a new frame
 * arrives.
 */
#include "engine/kernel/Globals.h"
#include "game/weather/WeatherClasses.h"

void FakeShadows_G::AddShadow(const Vec3f& n, const Vec3f& c, float w, float l, const Vec3f& d, float a)
{
    if (enabled == 0)
        return;
    if (batchFrame != gData.frameCounter) {
        batchFrame = gData.frameCounter;
        quads.clear();
    }
    quads.push_back({n, c + n * 0.01f, w, l, d, a});
}
