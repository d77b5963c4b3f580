// A server manager's message handling from a client's bytes: the first byte picks the manager's
// state (1 to 6), then messages [length u8][bytes] are dispatched over a server world that holds
// objects of both record layouts (one the client owns, one another client owns, one the
// server writes), with an update after every fourth.
#include "net/ComMgrSrv_Z.h"
#include "tests/support/EndpointHarness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    AllCodecsWorldOf<ComWorldSrv_Z> world;
    AcceptingServer endpoint;
    AcceptingMgr other(nullptr, &world, &endpoint);
    AcceptingMgr manager(nullptr, &world, &endpoint);
    manager.SetState(static_cast<uint8_t>(1 + data[0] % 6));
    manager.AddObject(*world.CreateObject(AllCodecsObject::kMasked, world.NextObjectId(), 0));
    other.AddObject(*world.CreateObject(AllCodecsObject::kNumbered, world.NextObjectId(), 0));
    world.CreateObject(AllCodecsObject::kNumbered, world.NextObjectId(), ComObj_Z::kWrittenHere);
    size_t at = 1;
    for (int count = 1; at < size; ++count) {
        size_t length = data[at++];
        if (length > size - at)
            length = size - at;
        manager.Dispatch(data + at, static_cast<uint32_t>(length));
        at += length;
        if (count % 4 == 0)
            manager.Update(0.05f);
    }
    manager.Update(0.05f);
    return 0;
}
