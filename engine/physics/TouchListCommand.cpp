/*
 * Console command that dumps the touch lists of live movers to the log. The command walks the
 * class manager's entries, resolves each used one to an object, and passes those that are movers
 * to a printer that follows the node handles. It only reads engine state.
 */
#include "engine/physics/TouchListCommand.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"

namespace {

// Key 0 in the log therefore also stands for a missing node.
int32_t TouchListNameKey(const BaseObject_Z* object)
{
    return object != nullptr ? static_cast<int32_t>(object->GetNameKey()) : 0;
}

void PrintMoverTouchList(ObjectMove_Z& mover)
{
    // A mover without a node is still printed, with key 0 and a default position, so its volumes
    // are not lost from the listing.
    const auto* node = dynamic_cast<const Node_Z*>(mover.GetNodeHandle()->Get());
    const Vec3f at = node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f();
    LogF(kLogChannel, 0, "(*) mover %d at %.2f %.2f %.2f: %d volume(s)", TouchListNameKey(node), static_cast<double>(at.x),
         static_cast<double>(at.y), static_cast<double>(at.z), mover.touchCount);
    for (int32_t i = 0; i < mover.touchCount; ++i) {
        const auto* volumeNode = dynamic_cast<const Node_Z*>(mover.touchList[i].Get());
        // The list holds handles, so a volume's node can be gone while its slot still counts.
        if (volumeNode == nullptr) {
            LogF(kLogChannel, 0, "(*)   volume node gone");
            continue;
        }
        const Vec3f at = volumeNode->GetWorldMatrix().Translation();
        LogF(kLogChannel, 0, "(*)   volume %d at %.2f %.2f %.2f", TouchListNameKey(volumeNode), static_cast<double>(at.x),
             static_cast<double>(at.y), static_cast<double>(at.z));
    }
}

// "PrintTouchLists": every live mover's touch list; false without a class manager.
bool CmdPrintTouchLists()
{
    const ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return false;
    int32_t movers = 0;
    for (uint32_t index = 0; index < classes->GetEntryCount(); ++index) {
        const HandleManager_Z::Entry& entry = classes->GetEntry(index);
        // Entries without a class or with generation 0 hold no live object to resolve.
        if (entry.classIndex < 0 || entry.generation == 0)
            continue;
        // The handle is rebuilt from the slot index and its current generation; objects of other
        // classes fail the cast.
        auto* mover = dynamic_cast<ObjectMove_Z*>(classes->Resolve(Handle_Z::Make(index, entry.generation)));
        if (mover == nullptr)
            continue;
        PrintMoverTouchList(*mover);
        ++movers;
    }
    LogF(kLogChannel, 0, "(*) %d mover(s)", movers);
    return true;
}

} // namespace

void RegisterTouchListCommand(Console_Z& console)
{
    console.RegisterCommand("PrintTouchLists", &console, &CmdPrintTouchLists);
}
