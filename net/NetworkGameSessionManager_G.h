#pragma once

#include "engine/kernel/Time40_Z.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class ComObj_Z;
class NetPlayManager_Z;
class ComWorld_Z;
struct NetworkGameSession;

/// The online game session manager as the session commands reach it: the state requests, the
/// race session creation and search with their parameters, the join of a found session, and the
/// state and next state, guarded by its lock (main thread and the session thread). The sessions
/// themselves come with online play; here the requests are kept for it.
class NetworkGameSessionManager_G {
public:
    /// One alert of the session: its kind, argument and session (0 for none).
    struct Alert {
        int32_t kind = 0;
        int32_t argument = 0;
        uint32_t session = 0;
    };

    /// The manager answers as the running one (GetNetworkGameSession) from its construction to
    /// its destruction.
    NetworkGameSessionManager_G();
    ~NetworkGameSessionManager_G();
    NetworkGameSessionManager_G(const NetworkGameSessionManager_G&) = delete;
    NetworkGameSessionManager_G& operator=(const NetworkGameSessionManager_G&) = delete;
    static NetworkGameSessionManager_G* Current();

    static constexpr int32_t kSessionReadyState = 11;
    static constexpr int32_t kSessionEnterState = 13;
    /// Connected to a free-ride session, which an offline race start leaves.
    static constexpr int32_t kFreeRideState = 14;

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
    /// Logs "Request to leave current game session." and asks for state 1.
    void LeaveSession();
    /// Logs "Trying to join a free-ride game session." and asks for the session search (state 6)
    /// with the free-ride argument; the sessions then search, filter and join a free-ride game.
    void JoinFreeRideSession();
    /// Logs the text and lists the alert {kind, argument, the session's id or 0}.
    void PostAlert(const char* text, int32_t kind, int32_t argument);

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
    /// The alerts that the network alert dialog reads.
    std::vector<Alert> alerts;
    /// The network game the session plays; none offline (the sessions fill it, tests script it).
    NetworkGameSession* game = nullptr;
    uint32_t sessionId = 0;
    /// Both set when the session starts joining a session the user was invited to; an online race
    /// start clears the second.
    uint8_t inviteJoin[2] = {};
    /// The session's network object, in its least form: whether there is one, and its byte set
    /// while it joins a given session.
    uint8_t hasNetObject = 0;
    uint8_t joiningGivenSession = 0;
};

/// An invite join is pending: the first invite-join byte is set; or, with a network object, the
/// net-play manager reports an accepted invitation, the object joins a given session, or the
/// second byte is set. Takes the sessions' lock; netPlay may be null.
bool IsInviteJoinPending(NetworkGameSessionManager_G& sessions, const NetPlayManager_Z* netPlay);

/// A running network game: its 40-bit millisecond clock, the same on every machine of the game,
/// its table of replicated objects, the local player's car (its network id) and the players' names.
struct NetworkGameSession {
    Time40_Z time;
    ComWorld_Z* objects = nullptr;
    uint32_t localCarId = 0;
    std::vector<std::pair<int32_t, std::string>> players;
};

/// The running network game: the running session manager's; none offline.
NetworkGameSession* GetNetworkGameSession();
/// The local player's network car in the running game; null without one.
ComObj_Z* FindGameCarClient();
/// The first object of the type among those of the object's owner (the same player); null.
ComObj_Z* FindNetObjectOfType(const ComObj_Z& object, uint8_t type);
/// The player's display name (20 characters at most); false for an unknown id or offline.
bool GetNetPlayerName(int32_t id, std::string& out);
