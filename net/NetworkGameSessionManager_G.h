#pragma once

#include "engine/kernel/Time40_Z.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

/// The online game session manager as the session commands reach it: the state requests, the
/// race session creation and search with their parameters, the join of a found session, and the
/// state and next state, guarded by its lock (main thread and the session thread). The sessions
/// themselves come with online play; here the requests are kept for it.
class NetworkGameSessionManager_G {
public:
    static constexpr int32_t kSessionReadyState = 11;
    static constexpr int32_t kSessionEnterState = 13;

    /// Asks for state with its argument; firstParameter is the request's first value.
    void RequestState(int32_t firstParameter, int32_t argument, int32_t state);
    /// Asks for a race session made with the twelve values.
    void CreateRaceSession(const std::array<int32_t, 12>& values);
    /// Asks for a search of race sessions with the six filter values.
    void SearchRaceSessions(const std::array<int32_t, 6>& filter);
    /// Asks to join the n-th session of the last search; false when there is no such session.
    bool JoinFoundSession(int32_t n);
    /// In the ready state, the next state becomes the enter state.
    void EnterReadySession();

    std::mutex lock;  ///< guards every field below (main thread, session thread)
    int32_t state = 0;
    int32_t nextState = 0;
    int32_t requestedState = 0;
    int32_t requestArgument = 0;
    int32_t requestFirstParameter = 0;
    std::array<int32_t, 12> raceSession{};
    int32_t raceSessionRequests = 0;
    std::array<int32_t, 6> searchFilter{};
    int32_t searchRequests = 0;
    /// The sessions the last search found (their ids) and the one asked to join (-1: none).
    std::vector<int32_t> foundSessions;
    int32_t joinRequest = -1;
};

/// A running network game as its clock's readers see it: the game's 40-bit millisecond time stamp,
/// the same on every machine of the game.
struct NetworkGameSession {
    Time40_Z time;
};

/// The running network game; none until online play comes.
NetworkGameSession* GetNetworkGameSession();
