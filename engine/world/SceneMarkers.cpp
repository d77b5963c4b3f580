/*
 * Hooks the world manager and the system data into the handle manager through captureless lambdas;
 * each tests its gData slot for null when called, so registration needs neither object to exist
 * and a missing one is skipped.
 */
#include "engine/world/SceneMarkers.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/HandleManager_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/WorldManager_Z.h"

void RegisterWorldAndLibraryMarkers(HandleManager_Z& handles)
{
    handles.SetMarker(HandleCheckStage::World, [](HandleManager_Z& h) {
        if (const WorldManager_Z* worlds = gData.worldManager)
            worlds->Mark(h);
    });
    handles.SetMarker(HandleCheckStage::SystemData, [](HandleManager_Z&) {
        if (SystemDatas_Z* data = gData.systemDatas)
            data->MarkStage(-1);
    });
    handles.SetMinimizer(MinimizeStep::SystemData, [] {
        if (SystemDatas_Z* data = gData.systemDatas)
            data->Minimize();
    });
}
