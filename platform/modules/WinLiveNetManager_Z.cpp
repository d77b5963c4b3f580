/*
 * Creates the network transport in its global slot unless one is there, and treats a failed
 * startup as fatal.
 */
#include "platform/modules/WinLiveNetManager_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/main/EngineStartup.h"
#include "platform/modules/LivesockVDP_Z.h"

bool WinLiveNetManager_Z::Start()
{
    if (gData.netTransport != nullptr)
        return true;
    auto* transport = new LivesockVDP_Z();
    gData.netTransport = transport;
    if (!transport->Startup())
        FatalStartupError("LivesockVDP_Z");
    return true;
}
