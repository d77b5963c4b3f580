/*
 * Init only reports success; Shutdown and Update do nothing.
 */
#include "engine/scene/IGAManager_Z.h"

IGAManager_Z::~IGAManager_Z() = default;

bool IGAManager_Z::Init()
{
    return true;
}

void IGAManager_Z::Shutdown()
{
}

void IGAManager_Z::Update(float)
{
}
