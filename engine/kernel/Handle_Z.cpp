/*
 * Looks a handle up in the current class manager, giving null while none exists.
 */
#include "engine/kernel/Handle_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

BaseObject_Z* Handle_Z::Get() const
{
    const ClassManager_Z* classes = gData.classManager;
    return classes ? classes->Resolve(*this) : nullptr;
}
