/*
 * Gives the base an update that ignores the time step.
 */
#include "engine/kernel/ScriptInputManager_Z.h"

ScriptInputManager_Z::~ScriptInputManager_Z() = default;

void ScriptInputManager_Z::Update(float)
{
}
