/*
 * Draws the sound debug display of the first player vehicle in the vehicle list while the motor
 * sound flag is set.
 */
#include "game/vehicles/VehicleSoundOverlay.h"

#include "game/agents/GameDebugFlags.h"
#include "game/vehicles/MVehicle_G.h"

void VehicleSoundOverlay::DrawOverlay(Renderer_Z& renderer)
{
    if (gGameDebugFlags.debugMotorSounds == 0)
        return;
    for (MVehicle_G* vehicle : MVehicle_G::List())
        if (vehicle->isPlayerVehicle != 0) {
            vehicle->DrawSoundDebug(renderer);
            return;
        }
}
