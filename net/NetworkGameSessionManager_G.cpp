#include "net/NetworkGameSessionManager_G.h"

void NetworkGameSessionManager_G::RequestState(int32_t firstParameter, int32_t argument, int32_t newState)
{
    std::lock_guard<std::mutex> guard(lock);
    requestFirstParameter = firstParameter;
    requestArgument = argument;
    requestedState = newState;
}

void NetworkGameSessionManager_G::CreateRaceSession(const std::array<int32_t, 12>& values)
{
    std::lock_guard<std::mutex> guard(lock);
    raceSession = values;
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
    if (n < 0 || static_cast<size_t>(n) >= foundSessions.size())
        return false;
    joinRequest = foundSessions[static_cast<size_t>(n)];
    return true;
}

void NetworkGameSessionManager_G::EnterReadySession()
{
    std::lock_guard<std::mutex> guard(lock);
    if (state == kSessionReadyState)
        nextState = kSessionEnterState;
}

NetworkGameSession* GetNetworkGameSession()
{
    return nullptr;
}
