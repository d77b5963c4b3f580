/*
 * Drives a loader through the idle and active states: Start hands it the file before activating,
 * Update steps it until it returns false, and TakeScratch reuses a found object before creating
 * one.
 */
#include "engine/scene/StreamFile_Z.h"

#include "engine/kernel/ClassManager_Z.h"

void StreamFile_Z::Init()
{
    Manipulator_Z::Init();
    SetGroup(kGroupStreamFiles);
}

void StreamFile_Z::Start(const char* fileName)
{
    loader.Start(fileName);
    Activate();
}

void StreamFile_Z::Update(float dt)
{
    if (IsActive() && !loader.Update(dt))
        Deactivate();
}

StreamFile_Z* StreamFile_Z::TakeScratch(ClassManager_Z& classes)
{
    const NameKey_Z classKey = NameKeyOf("StreamFile_Z");
    DynArray_Z<Handle_Z, 32> found;
    classes.CollectObjectsOfClass(classKey, found);
    const Handle_Z handle = found.GetCount() > 0 ? found[0] : classes.NewObjectAutoNameByKey(classKey);
    return dynamic_cast<StreamFile_Z*>(classes.Resolve(handle));
}
