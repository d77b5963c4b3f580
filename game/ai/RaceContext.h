#pragma once

#include "game/gps/RaceQueries.h"

class AIStaticBoxes;
class IAPathBlockManager;
class MissionStatus_G;
class TextTable;
class VehiclesDataMgr_G;

/// What the racers and the AI drivers ask of the game around them: the race status, the path
/// chains, the generated world and its roads, the text table (driver names) and the vehicle
/// catalogue (the AI models). Any of them may be missing; each use says what it does then. The
/// game module fills the AI manager's context when it binds the world managers; tools and tests
/// fill their own. worldOf, when set, gives the current world at each use (the generated world
/// comes after the managers).
struct RaceContext {
    MissionStatus_G* status = nullptr;
    IAPathBlockManager* paths = nullptr;
    RaceWorld world;
    RaceWorld (*worldOf)() = nullptr;
    const TextTable* texts = nullptr;
    const VehiclesDataMgr_G* catalogue = nullptr;
    /// The static boxes the drivers avoid; the AI manager's world grid when null.
    AIStaticBoxes* staticBoxes = nullptr;

    RaceWorld World() const { return worldOf != nullptr ? worldOf() : world; }
};
