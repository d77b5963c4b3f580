#include "engine/kernel/NetPlayManager_Z.h"

NetPlayManager_Z::~NetPlayManager_Z() = default;

void NetPlayManager_Z::Update(float)
{
}

void NetPlayManager_Z::Shutdown()
{
}

bool NetPlayManager_Z::IsOverlayOpen()
{
    return false;
}

bool NetPlayManager_Z::IsMovieSkipRequested(int32_t)
{
    return false;
}
