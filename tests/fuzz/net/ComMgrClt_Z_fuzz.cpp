// A client manager's message handling from peer bytes: the input is a run of messages
// [length u8][bytes] dispatched to a manager over a client world that holds objects of both
// record layouts (one written here, one owned, one read), with an update after every fourth.
#include "net/ComClient_Z.h"
#include "net/ComMgrClt_Z.h"
#include "tests/support/EndpointHarness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AllCodecsWorldOf<ComWorldClt_Z> world;
    ComClient_Z endpoint;
    ComMgrClt_Z manager(nullptr, &world, &endpoint);
    world.CreateObject(AllCodecsObject::kMasked, 1, ComObj_Z::kWrittenHere);
    manager.AddObject(*world.CreateObject(AllCodecsObject::kNumbered, 2, ComObj_Z::kOwnedHere));
    world.CreateObject(AllCodecsObject::kNumbered, 3, 0);
    size_t at = 0;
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
