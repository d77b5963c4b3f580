/*
 * Supplies default bodies, so that a derived manager or module overrides just the calls it needs:
 * the manager's queries answer false, a module's Init and Shutdown answer true.
 */
#include "engine/kernel/NetPlayManager_Z.h"
#include "engine/kernel/NetPlayModule_Z.h"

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

NetPlayModule_Z::~NetPlayModule_Z() = default;

bool NetPlayModule_Z::Init()
{
    return true;
}

void NetPlayModule_Z::Update(float)
{
}

bool NetPlayModule_Z::Shutdown()
{
    return true;
}
