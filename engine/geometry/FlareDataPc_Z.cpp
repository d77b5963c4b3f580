/*
 * Clones flare data by creating a new object through the class manager, then letting the base
 * class fill it.
 */
#include "engine/geometry/FlareDataPc_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"

void FlareDataPc_Z::Clone(Handle_Z& out, Handle_Z owner)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    out = classes->NewObject(NameKeyOf("FlareData_Z"), GetNameKey());
    ObjectDatas_Z::Clone(out, owner);
}
