#pragma once

#include <mutex>

/// The list of the players of a network session, in gData.playerInfoList from start-up to
/// shutdown. Empty until the network layer fills it. The lock guards the lists for the network's
/// threads and the main thread.
class PlayerInfoList_Z {
public:
    PlayerInfoList_Z() = default;
    virtual ~PlayerInfoList_Z();
    PlayerInfoList_Z(const PlayerInfoList_Z&) = delete;
    PlayerInfoList_Z& operator=(const PlayerInfoList_Z&) = delete;

    std::mutex& Lock() { return lock; }

private:
    std::mutex lock;
};
