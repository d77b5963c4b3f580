#pragma once

#include "engine/anim/EventTrack.h"

#include <string>
#include <vector>

/// "event TIME CODE [A [B [C [D]]]]": an event appended to the track (to the last key when it
/// has that time, else to a new key; keys must come in increasing time). For the codes that name
/// an object, A is the object's name; otherwise it is a number, as B and D; C is a float.
bool ParseAnimEventLine(const std::vector<std::string>& words, EventTrack& track, std::string& what);
