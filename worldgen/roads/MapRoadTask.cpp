/*
 * Holds one pending road save as a countdown that Update runs down before writing and rebuilding.
 */
#include "worldgen/roads/MapRoadTask.h"

#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/roads/RoadNetworkFile.h"

void MapRoadTask::RequestSave(std::string_view name)
{
    fileName.assign(name);
    mode = kModeSave;
    wait = kSaveDelay;
}

bool MapRoadTask::Update(GwRoad_Z& network, std::string_view outputFolder)
{
    if (mode != kModeSave || --wait > 0)
        return true;
    // Cleared before the write, so a failed save is not retried.
    mode = kModeNone;
    const bool written = WriteRoadNetworkFile(fileName, outputFolder, network.roads);
    network.RebuildRoadNetwork();
    return written;
}
