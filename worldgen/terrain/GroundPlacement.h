#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class AltitudeCache;

/// True when one of the whitespace-separated words of text has the word's length and matches it
/// with ASCII case ignored ("fittoground" counts for "FITTOGROUND", "FITTOGROUNDX" does not).
bool UserDefineHasWord(const char* text, const char* word);

/// Sets a placed node on the ground as its template's user define asks: with "FITTOGROUND" its
/// height becomes the cached bilinear terrain height under it; with "GROUNDNORMAL" as well, its
/// heading is kept and it is tilted to the ground normal sampled over max(scale, 1). False, with
/// position and rotation untouched, when the user define does not ask for it.
bool FitPlacedNodeToGround(const char* userDefine, AltitudeCache& altitude, float scale, Vec3f& position,
                           Quat& rotation);

/// The decimal text of a name key as a preload record's name ("%d": a key with its top bit set is
/// negative), cut to 31 characters and terminated.
void WritePreloadName(char (&name)[32], uint32_t nameKey);
