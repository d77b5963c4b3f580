#include "platform/modules/WinLiveNetManager_Z.h"

#include "engine/kernel/Globals.h"
#include "net/ComUDP_Z.h"

// A POSIX datagram socket needs no library start-up, so making the transport cannot fail here.
bool WinLiveNetManager_Z::Start()
{
    if (gData.netTransport == nullptr)
        gData.netTransport = new ComUDP_Z();
    return true;
}
