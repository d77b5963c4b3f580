#pragma once

#include "net/ComObject_Z.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ComComputeStatsMessage_Z;
class ComMgrClt_Z;
class ComPipe_Z;

/// The client side of a connection: opens it on the transport, builds the pipe, the world and the
/// manager once it exists, logs in (name and password of 1 to 15 characters, kept in memory and
/// in the login message only), keeps its network clock in step with the server's pings and
/// reports the connection's outcome (GetStatusWords). Run by its holder or the network manager.
/// Main thread.
class ComClient_Z : public ComObject_Z {
public:
    static constexpr size_t kMaxLoginChars = 15;
    /// A server silent for longer than this is given up.
    static constexpr float kServerSilenceSeconds = 30.0f;
    /// Client states.
    enum ClientState : uint32_t { kIdle = 0, kConnecting = 1, kFailed = 3, kConnected = 4 };
    /// Outcomes.
    enum Status : uint32_t {
        kNothingYet = 0, kEndedByServer = 1, kLost = 2, kFailedBeforeLogin = 3, kLoggedIn = 4
    };

    ComClient_Z();
    ~ComClient_Z() override;

    /// With a transport and another host or port: closes the connection and connects anew (the
    /// transport's answer). Otherwise only stores them (false for an empty host).
    virtual bool SetServer(const char* host, uint16_t port);
    /// Stores the login for the next login message; false (nothing changed) when a text is empty
    /// or longer than 15 characters.
    virtual bool SetLogin(const char* name, const char* password);
    /// Takes the network time of a ping: the server's time plus half the ping is the target.
    virtual void OnClockSync(const Time40_Z& serverTime, float halfPing);

    /// Takes the transport and connects to the stored server on it: false (no transport kept)
    /// when there is no server or the transport cannot connect.
    bool AttachTransport(ComNet_Z& transport);
    /// Ends the connection: the pipe, the manager and its objects, the world; closes the
    /// transport's connection; back to idle.
    void Disconnect();

    void Tick(float seconds) override;
    void Update(float seconds) override;
    void AdvanceClock(float seconds) override;
    void PrintSessionInfo() override;
    uint32_t GetStatusWords(uint32_t& changes) const override;
    int GetConnectionState() const override;
    float GetPing() const override;
    std::vector<uint32_t> GetOwnedObjectList(const ComObj_Z& object) const override;
    int32_t GetLocalId() const override { return connectionId; }
    virtual std::unique_ptr<ComMgrClt_Z> CreateMgr(ComPipe_Z* pipe);
    std::unique_ptr<ComWorld_Z> CreateWorld() override;

    bool HasTransport() const { return transport != nullptr; }
    bool HasLogin() const { return !loginName.empty(); }
    const std::string& GetHost() const { return host; }
    uint16_t GetPort() const { return port; }
    const std::string& GetLoginName() const { return loginName; }
    /// This machine's name as the login carries it (empty when it has 16 characters or more).
    const std::string& GetHostName() const { return hostName; }
    int32_t GetConnectionId() const { return connectionId; }
    uint32_t GetClientState() const { return clientState; }
    ComMgrClt_Z* GetManager() const { return manager.get(); }
    /// The local clock and the offset that makes it the network time, in ms.
    uint64_t GetLocalClock() const { return localClock.Get(); }
    int64_t GetClockOffset() const { return clockOffset; }

    /// Set for clients made by the endpoints' holder: they describe their session.
    uint8_t infoFlag = 0;

private:
    void TryConnect();
    void CheckConnection();
    void Finish(uint32_t statusAfterLogin);

    std::unique_ptr<ComComputeStatsMessage_Z> pipe;
    std::unique_ptr<ComMgrClt_Z> manager;
    uint8_t connected = 0;
    int32_t connectionId = -1;
    uint8_t finished = 0;
    std::string loginName;
    std::string password;
    std::string host;
    uint16_t port = 0;
    std::string hostName;
    Time40_Z localClock;
    int64_t clockOffset = 0;
    int64_t targetOffset = 0;
    float offsetRemainder = 0.0f;
    float localRemainder = 0.0f;
    uint8_t clockSynced = 0;
    uint8_t loggedInOnce = 0;
    float statisticsTimer = 1.0f;
    uint32_t status = kNothingYet;
    uint32_t statusChanges = 0;
    uint32_t clientState = kIdle;
};
