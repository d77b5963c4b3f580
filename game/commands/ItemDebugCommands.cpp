/*
 * Gives a physics item a velocity from the console and marks its node. The handler goes from the
 * name to the node, from the node to its owning item and from there to the body, and changes
 * nothing unless the whole chain and the three numbers hold.
 */
#include "game/commands/ItemDebugCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/items/ItemAgents.h"
#include "game/items/PhysicObj_G.h"

namespace {

// "DriveItemAsPlayer node vx vy vz".
bool CmdDriveItemAsPlayer()
{
    const Console_Z& con = *gData.console;
    // A wrong word count gives key 0, which leaves every later pointer null, so all failures share
    // one usage line.
    const NameKey_Z key = con.WordCount() == 5 ? NameKeyOf(con.Word(1)) : 0;
    const ClassManager_Z* classes = gData.classManager;
    auto* node = key != 0 && classes != nullptr ? dynamic_cast<Node_Z*>(classes->FindObjectByName(key).Get()) : nullptr;
    const auto* item = node != nullptr ? dynamic_cast<const IT_DYNBASE_G*>(node->ownerHandle.Get()) : nullptr;
    PhysicObj_G* body = item != nullptr ? item->Body() : nullptr;
    if (body == nullptr || !con.IsNumber(2) || !con.IsNumber(3) || !con.IsNumber(4)) {
        LogF(kLogChannel, 0, ">? DriveItemAsPlayer node vx vy vz (the node of a physics item)");
        return false;
    }
    node->markerFlags |= 0x4u;
    body->state.velocity = Vec4f(Vec3f(con.Value(2), con.Value(3), con.Value(4)), 0.0f);
    // Woken after the velocity is set, so the body does not stay at rest with it.
    body->Wake();
    return true;
}

} // namespace

void RegisterItemDebugCommands(Console_Z& console)
{
    console.RegisterCommand("DriveItemAsPlayer", &console, &CmdDriveItemAsPlayer);
}
