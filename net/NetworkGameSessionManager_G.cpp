/*
 * Records what callers ask of the online session as plain fields under the manager's lock; nothing
 * here carries a request out. The free functions reach the running manager through one file-wide
 * pointer, which the constructor sets and the destructor clears, and look up the current game, its
 * objects and its player names.
 */
#include "net/NetworkGameSessionManager_G.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NetPlayManager_Z.h"
#include "net/ComObj_Z.h"
#include "net/ComOwner_Z.h"
#include "net/ComWorld_Z.h"

namespace {

// The one running session manager; the module makes it, tests make their own.
NetworkGameSessionManager_G* runningSessions = nullptr;
// Player names are cut to this length.
constexpr size_t kMostNameChars = 20;

} // namespace

NetworkGameSessionManager_G::NetworkGameSessionManager_G()
{
    // The manager constructed last becomes the running one.
    runningSessions = this;
}

NetworkGameSessionManager_G::~NetworkGameSessionManager_G()
{
    // An older manager destroyed after a newer one was made must not clear the newer one's
    // registration.
    if (runningSessions == this)
        runningSessions = nullptr;
}

NetworkGameSessionManager_G* NetworkGameSessionManager_G::Current()
{
    return runningSessions;
}

void NetworkGameSessionManager_G::PostAlert(const char* text, int32_t kind, int32_t argument)
{
    LogF(kLogChannel, 0, "%s", text);
    std::lock_guard<std::mutex> guard(lock);
    // The session id counts only while a game is set; otherwise the alert carries 0. Both are read
    // under the same lock as the append.
    alerts.push_back({kind, argument, game != nullptr ? sessionId : 0});
}

void NetworkGameSessionManager_G::LeaveSession()
{
    LogF(kLogChannel, 0, "Request to leave current game session.");
    std::lock_guard<std::mutex> guard(lock);
    // Only the state is replaced; the argument and first parameter keep the values of the previous
    // request.
    requestedState = 1;
}

void NetworkGameSessionManager_G::JoinFreeRideSession()
{
    // The search state, with the argument of a free-ride game, as "JoinFreeRideGameSession" asks.
    constexpr int32_t kSearchState = 6;
    constexpr int32_t kFreeRideArgument = 1;
    LogF(kLogChannel, 0, "Trying to join a free-ride game session.");
    // RequestState takes the lock, so it must not be held here.
    RequestState(1, kFreeRideArgument, kSearchState);
}

bool IsInviteJoinPending(NetworkGameSessionManager_G& sessions, const NetPlayManager_Z* netPlay)
{
    std::lock_guard<std::mutex> guard(sessions.lock);
    if (sessions.inviteJoin[0] != 0)
        return true;
    // Without a network object the remaining signs are ignored: invite bytes {0, 1} give false
    // here, but true once the object exists.
    if (sessions.hasNetObject == 0)
        return false;
    if ((netPlay != nullptr && netPlay->invitationAccepted != 0) || sessions.joiningGivenSession != 0)
        return true;
    return sessions.inviteJoin[1] != 0;
}

void NetworkGameSessionManager_G::RequestState(int32_t firstParameter, int32_t argument, int32_t newState)
{
    std::lock_guard<std::mutex> guard(lock);
    // All three are written under one lock, so a reader holding it never sees the state of one
    // request with the argument of another.
    requestFirstParameter = firstParameter;
    requestArgument = argument;
    requestedState = newState;
}

void NetworkGameSessionManager_G::CreateRaceSession(const std::array<int32_t, 12>& values)
{
    std::lock_guard<std::mutex> guard(lock);
    raceSession = values;
    // The count rises even when the values equal the previous ones, so a repeated request can be
    // told from none. A newer request overwrites the values of an older one.
    ++raceSessionRequests;
}

void NetworkGameSessionManager_G::SearchRaceSessions(const std::array<int32_t, 6>& filter)
{
    std::lock_guard<std::mutex> guard(lock);
    searchFilter = filter;
    ++searchRequests;
}

bool NetworkGameSessionManager_G::JoinFoundSession(int32_t n)
{
    std::lock_guard<std::mutex> guard(lock);
    // The negative test precedes the cast, which would turn -1 into a huge index. With three
    // sessions found, 0 to 2 pass and 3 is refused, leaving the earlier join request in place.
    if (n < 0 || static_cast<size_t>(n) >= foundSessions.size())
        return false;
    // Keeps the session's id rather than its index, so the request still names the same session if
    // the list changes.
    joinRequest = foundSessions[static_cast<size_t>(n)];
    return true;
}

void NetworkGameSessionManager_G::EnterReadySession()
{
    std::lock_guard<std::mutex> guard(lock);
    // In any other state the call does nothing.
    if (state == kSessionReadyState)
        nextState = kSessionEnterState;
}

NetworkGameSession* GetNetworkGameSession()
{
    return runningSessions != nullptr ? runningSessions->game : nullptr;
}

ComObj_Z* FindGameCarClient()
{
    const NetworkGameSession* session = GetNetworkGameSession();
    // A car id of 0 stands for no car, so it is not looked up.
    if (session == nullptr || session->objects == nullptr || session->localCarId == 0)
        return nullptr;
    return session->objects->FindById(session->localCarId);
}

ComObj_Z* FindNetObjectOfType(const ComObj_Z& object, uint8_t type)
{
    return object.owner != nullptr ? object.owner->FindOwnedObject(type) : nullptr;
}

bool GetNetPlayerName(int32_t id, std::string& out)
{
    const NetworkGameSession* session = GetNetworkGameSession();
    if (session == nullptr)
        return false;
    for (const auto& [player, name] : session->players) {
        if (player == id) {
            // A name of 25 characters keeps its first 20; a shorter one is copied whole. When no
            // player matches, out is left as it was.
            out = name.substr(0, kMostNameChars);
            return true;
        }
    }
    return false;
}
