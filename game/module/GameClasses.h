#pragma once

#include "engine/kernel/ClassManager_Z.h"

#include <cstddef>

class ClassManager_Z;

/// One registration of the game's plain classes.
struct GameClassLine {
    const char* parent;
    const char* name;
    ClassManager_Z::Factory factory;
};

/// The game's 84 plain classes in their registration order.
const GameClassLine* GameClassLines(size_t& count);

/// The last act of the engine's class registration: gives Node_Z, Bitmap_Z, Material_Z and
/// SuperSpray_Z their pools (their records stay), then registers the game's plain classes
/// (movers, managers, draw passes, interface data, state machines) in their fixed order.
void RegisterGameClasses(ClassManager_Z& classes);
