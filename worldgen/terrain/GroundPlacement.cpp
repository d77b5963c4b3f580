/*
 * Moves a placed node onto the terrain when words in its user text ask for it, and writes name
 * keys as text for preload records. FitPlacedNodeToGround looks for the height word first and for
 * the normal word only after that, so the normal word alone changes nothing.
 */
#include "worldgen/terrain/GroundPlacement.h"

#include "worldgen/terrain/AltitudeCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

bool UserDefineHasWord(const char* text, const char* word)
{
    if (!text || !word)
        return false;
    const size_t length = std::strlen(word);
    const char* p = text;
    while (*p) {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        const char* start = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        // The scan already stands past this word, so continue moves on. Trailing blanks yield an
        // empty word here, and the zero-length test keeps an empty search word from matching it.
        if (static_cast<size_t>(p - start) != length || length == 0)
            continue;
        bool same = true;
        for (size_t i = 0; i < length && same; ++i)
            same = std::toupper(static_cast<unsigned char>(start[i])) == std::toupper(static_cast<unsigned char>(word[i]));
        if (same)
            return true;
    }
    return false;
}

bool FitPlacedNodeToGround(const char* userDefine, AltitudeCache& altitude, float scale, Vec3f& position,
                           Quat& rotation)
{
    if (!UserDefineHasWord(userDefine, "FITTOGROUND"))
        return false;
    position.y = altitude.BilinearCachedHeight({position.x, 1.0f, position.z});
    if (!UserDefineHasWord(userDefine, "GROUNDNORMAL"))
        return true;
    // Only the yaw of the old rotation survives; its pitch and roll are dropped. A forward of (1,
    // 0, 0) gives atan2(1, 0), a quarter turn.
    const Vec3f forward = Quat::RotateVector(rotation, {0.0f, 0.0f, 1.0f});
    const float yaw = std::atan2(forward.x, forward.z);
    const Quat heading = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, yaw);
    Vec3f normal(0.0f, 1.0f, 0.0f);
    altitude.ComputeCachedTerrainNormal({position.x, 1.0f, position.z}, normal, std::max(scale, 1.0f));
    const Quat tilt = Quat::FromTwoVectors({0.0f, 1.0f, 0.0f}, normal);
    // The heading is applied first and the tilt outside it, in world axes; swapped, the yaw would
    // turn the tilt away from the slope.
    rotation = Quat::Mul(tilt, heading);
    return true;
}

void WritePreloadName(char (&name)[32], uint32_t nameKey)
{
    std::snprintf(name, sizeof name, "%d", static_cast<int32_t>(nameKey));
}
