/*
 * Reads the map destination from the module's player layer on each call.
 */
#include "game/module/ModulePlayerSource.h"

#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"

bool ModulePlayerSource::GetMapDestination(Vec3f& out)
{
    const auto* layer = dynamic_cast<const InGamePlayer_G*>(module.GetPlayerLayer().Get());
    // On false, out is left untouched.
    if (layer == nullptr || layer->mapDestination.set == 0)
        return false;
    // The destination is used as ground coordinates, so height is 0.
    out = Vec3f(layer->mapDestination.x, 0.0f, layer->mapDestination.z);
    return true;
}
