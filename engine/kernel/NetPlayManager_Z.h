#pragma once

#include <cstdint>

/// The net-play manager's base: created in gData.netPlayManager by the network manager's start,
/// updated once a frame while it exists, shut down and deleted by the kernel shutdown. Main thread;
/// dt in seconds.
class NetPlayManager_Z {
public:
    NetPlayManager_Z() = default;
    virtual ~NetPlayManager_Z();
    NetPlayManager_Z(const NetPlayManager_Z&) = delete;
    NetPlayManager_Z& operator=(const NetPlayManager_Z&) = delete;

    virtual void Update(float dt);
    virtual void Shutdown();
    /// True while the online service's overlay is open over the game (the input manager then
    /// shows the system cursor); the base has no overlay.
    virtual bool IsOverlayOpen();
    /// True when the running movies are to be skipped on the player's behalf (player 0); the base
    /// never asks it.
    virtual bool IsMovieSkipRequested(int32_t player);

    /// The local user's sign-in as the live service reports it: 0, 1, or 2 signed in.
    int32_t signInState = 0;
    /// The live service reports an invitation the user accepted.
    uint8_t invitationAccepted = 0;
};
