/*
 * Clones surface data: the class manager creates the same-named object first, so the base class
 * has a target to fill.
 */
#include "engine/geometry/SurfaceDatas_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

void SurfaceDatas_Z::Clone(Handle_Z& out, Handle_Z owner)
{
    ClassManager_Z* classes = gData.classManager;
    if (!classes)
        return;
    out = classes->NewObject(NameKeyOf("SurfaceDatas_Z"), GetNameKey());
    ObjectDatas_Z::Clone(out, owner);
}
