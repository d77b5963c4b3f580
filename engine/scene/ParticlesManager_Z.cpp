/*
 * Defines the particle manager's destructor and an empty per-frame update.
 */
#include "engine/scene/ParticlesManager_Z.h"

ParticlesManager_Z::~ParticlesManager_Z() = default;

void ParticlesManager_Z::Update(float)
{
}
