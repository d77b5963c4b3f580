/*
 * Defines the game manager's destructor and a per-frame update that does nothing.
 */
#include "engine/scene/GameManager_Z.h"

GameManager_Z::~GameManager_Z() = default;

void GameManager_Z::Update(float)
{
}
