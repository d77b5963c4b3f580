#pragma once

#include "engine/kernel/NetManager_Z.h"
#include "net/ComClient_Z.h"

/// A game client as the test bots use it: a connection client that the network manager updates
/// every frame once it is connected. Its game traffic comes with the online game. Main thread.
class ClientGame_G : public ComClient_Z, public NetComponent_Z {
public:
    static constexpr const char* kProtocolName = "KolvarnV0.041";

    ~ClientGame_G() override;
    void UpdateFirst(float) override {}
    void UpdateSecond(float) override {}
};
