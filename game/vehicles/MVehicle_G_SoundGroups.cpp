#include "game/vehicles/MVehicle_G.h"

void MVehicle_G::UpdateDriftSounds(float)
{
}

void MVehicle_G::UpdateGravelSounds(float, float)
{
}

void MVehicle_G::UpdateRollingSounds(float)
{
}

void MVehicle_G::UpdateImpactSounds(float, float)
{
}

void MVehicle_G::UpdateAbsorberSounds(float, float)
{
}
