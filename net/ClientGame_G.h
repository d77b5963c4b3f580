#pragma once

#include "net/ComClient_Z.h"

/// A game client as the test bots use it: a connection client that the network manager updates
/// every frame once it is connected, logging in with the game's protocol name. Its game traffic
/// comes with the online game. Main thread.
class ClientGame_G : public ComClient_Z {
public:
    static constexpr const char* kProtocolName = "KolvarnV0.041";

    ~ClientGame_G() override;
    const char* GetProtocolName() const override { return kProtocolName; }
};
