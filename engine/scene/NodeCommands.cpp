/*
 * Writes usage figures to the log for two console commands. One reports the global matrix pools,
 * then counts in a hash table keyed by object handle how many unnamed nodes carry each object. The
 * other has the grids of a world print their own reports. Pools, class manager, worlds and grids
 * that are null are passed over.
 */
#include "engine/scene/NodeCommands.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/HashTable_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

namespace {

void ReportPool(const char* name, const Mat4x4Buffer_Z* pool)
{
    if (pool == nullptr)
        return;
    // Use is capacity minus free slots. The size covers the whole capacity in Ko, rounded down:
    // 1,000 matrices of 64 bytes would show as 62.
    LogF(kLogChannel, 0, "(*) %s: %d of %d matrices in use, peak %d, %d Ko", name,
         pool->GetCapacity() - pool->GetFreeSlotCount(), pool->GetCapacity(), pool->GetPeakUse(),
         pool->GetCapacity() * static_cast<int32_t>(sizeof(Mat4x4)) / 1024);
}

// The objects carried by unnamed nodes (clones), counted by object: shared objects show up
// as the ones that hold the most matrices.
void ReportSharedObjects(const ClassManager_Z& classes)
{
    DynArray_Z<Handle_Z, 32> nodes;
    if (!classes.CollectObjectsOfClass(NameKeyOf("NODE_Z"), nodes))
        return;
    HashTable_Z counts;
    for (const Handle_Z handle : nodes) {
        const auto* node = dynamic_cast<const Node_Z*>(classes.Resolve(handle));
        const HandleManager_Z::Entry* entry = classes.FindEntry(handle);
        // The null tests come first because entry->flags here and node->object below are
        // dereferenced.
        if (node == nullptr || node->object == nullptr || entry == nullptr ||
            (entry->flags & HandleManager_Z::kEntryNamed) != 0)
            continue;
        bool inserted = false;
        // A new object enters with 0 and the increment below makes it 1, so an object met on three
        // unnamed nodes ends at 3.
        HashTable_Z::Entry* counted = counts.Insert(node->object->GetHandle().Value(), 0, inserted);
        ++counted->value;
    }
    for (HashTable_Z::Entry* e = counts.First(); e != nullptr; e = counts.Next()) {
        const BaseObject_Z* object = classes.Resolve(Handle_Z(e->key));
        // Objects carried by a single unnamed node are left out. The name key prints as a signed
        // number, so 0xFFFFFFFF shows as -1.
        if (object != nullptr && e->value > 1)
            LogF(kLogChannel, 0, "(*)   %d: %u nodes", static_cast<int32_t>(object->GetNameKey()), e->value);
    }
}

// "GetMatrixUsage": the matrix pools' use and the objects shared by several nodes.
bool CmdGetMatrixUsage()
{
    ReportMatrixUsage();
    return true;
}

// "PrintSeadsUsage": the usage report of both grids of the first world; false without a world.
bool CmdPrintSeadsUsage()
{
    for (int16_t index = 0; index < NodeWorld::kMaxWorlds; ++index) {
        NodeWorld* world = NodeWorld::Get(index);
        if (world == nullptr)
            continue;
        if (const SeadHandle_Z* grid = world->GetDisplayGrid())
            grid->PrintUsage("display");
        if (const SeadHandle_Z* grid = world->GetCollisionGrid())
            grid->PrintUsage("collision");
        // The walk ends at the first world found, even if it has neither grid.
        return true;
    }
    return false;
}

} // namespace

void ReportMatrixUsage()
{
    ReportPool("node matrices", gData.matrixBuffer1);
    ReportPool("frame matrices", gData.matrixBuffer2);
    if (gData.classManager != nullptr)
        ReportSharedObjects(*gData.classManager);
}

void RegisterNodeCommands(Console_Z& console)
{
    console.RegisterCommand("GetMatrixUsage", &console, &CmdGetMatrixUsage);
    console.RegisterCommand("PrintSeadsUsage", &console, &CmdPrintSeadsUsage);
}
