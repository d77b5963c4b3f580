#include "engine/kernel/Globals.h"
#include "engine/kernel/NetManager_Z.h"
#include "engine/kernel/NetTransport_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

namespace {

class StartingNetManager : public NetManager_Z {
public:
    bool Start() override
    {
        ++starts;
        return true;
    }
    int starts = 0;
};

} // namespace

TEST(NetManager, NetworkStartIsRefusedWhileATransportExists)
{
    StartingNetManager manager;
    NetTransport_Z transport;
    {
        ScopedSlot<NetTransport_Z> slot(gData.netTransport, &transport);
        EXPECT_FALSE(manager.TryStart());
        EXPECT_EQ(manager.starts, 0);
    }
    EXPECT_TRUE(manager.TryStart());
    EXPECT_FALSE(NetManager_Z().TryStart());
}
