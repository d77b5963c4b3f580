#pragma once

#include "engine/kernel/ClassManager_Z.h"

#include <cstddef>

class ABC_ScriptManager;
struct BehaviorTable;

/// One game agent class: its registration (parent, name, creator) and its class table's
/// initialiser, release and head.
struct GameAgentClassLine {
    const char* parent;
    const char* name;
    ClassManager_Z::Factory factory;
    void (*registerBehaviors)();
    void (*unregisterBehaviors)(ABC_ScriptManager& manager);
    BehaviorTable* (*table)();
};

/// The registrations in their order: the game's 85 agent classes, with the course markers'
/// parent (registered without a creator) just before the markers.
const GameAgentClassLine* GameAgentClassLines(size_t& count);

/// Runs each class's initialiser and registers it; right after the engine's agent classes.
void RegisterGameAgentClasses(ClassManager_Z& classes);
/// Empties every game agent class's behaviour table into the manager's banks, in the same
/// order; a second call finds them empty and does nothing.
void ReleaseGameAgentClassTables(ABC_ScriptManager& manager);
