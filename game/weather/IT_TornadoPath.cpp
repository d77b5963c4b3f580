/*
 * Keeps a class-wide list of the paths currently in a world and reads each path's two settings
 * from its node's parameter texts. Entering a world lists the path and rereads both settings over
 * their defaults, so values from an earlier stay do not linger. Leaving a world and destruction
 * both take it off the list.
 */
#include "game/weather/IT_TornadoPath.h"

#include "engine/scene/Node_Z.h"
#include "game/agents/AgentParam.h"

#include <cstdlib>

namespace {

/// The first value of the keyword in the node's parameter texts as a C-locale decimal; false
/// without the keyword.
bool TornadoPathParam(const Node_Z* node, const char* keyword, float& out)
{
    char value[kParamWordBytes] = {};
    if (node == nullptr || !GetAgentParam(node, keyword, value, -1, nullptr, nullptr))
        return false;
    // Text that does not start with a number gives 0 here and still counts as found, so it
    // replaces the default.
    out = std::strtof(value, nullptr);
    return true;
}

} // namespace

IT_TornadoPath::~IT_TornadoPath()
{
    Unregister(this);
}

void IT_TornadoPath::Register(IT_TornadoPath* path)
{
    // A path is listed at most once, which lets Unregister stop at its first match.
    for (const IT_TornadoPath* listed : paths)
        if (listed == path)
            return;
    paths.Add(path);
}

void IT_TornadoPath::Unregister(IT_TornadoPath* path)
{
    for (uint32_t i = 0; i < paths.GetCount(); ++i) {
        if (paths[i] == path) {
            paths.RemoveAt(i);
            break;
        }
    }
    // The last path gone takes the block with it, so that nothing outlives the worlds.
    if (paths.GetCount() == 0)
        paths.SetCount(0, false);
}

void IT_TornadoPath::Init()
{
    BaseAgent_G::Init();
    MakeMove("IT_TornadoPathMove");
    ClearFlags(kClearedFlags);
    SetFlags(kInitFlags);
    WakeUp();
    playerDistance = kDefaultPlayerDistance;
    speed = kDefaultSpeed;
}

void IT_TornadoPath::AddToWorld(Handle_Z worldHandle)
{
    Register(this);
    BaseAgent_G::AddToWorld(worldHandle);
    ClearFlags(kClearedFlags);
    SetFlags(kAwakeFlag);
    WakeUp();
    ReadParameters();
}

void IT_TornadoPath::RemoveFromWorld()
{
    Unregister(this);
    BaseAgent_G::RemoveFromWorld();
}

void IT_TornadoPath::ReadParameters()
{
    ReadParameters(dynamic_cast<const Node_Z*>(GetNode().Get()), playerDistance, speed);
}

void IT_TornadoPath::ReadParameters(const Node_Z* node, float& playerDistance, float& speed)
{
    playerDistance = kDefaultPlayerDistance;
    speed = kDefaultSpeed;
    // The result can be ignored because a missing keyword leaves the default stored just above
    // untouched.
    TornadoPathParam(node, "PLAYERDIST", playerDistance);
    TornadoPathParam(node, "SPEED", speed);
}
