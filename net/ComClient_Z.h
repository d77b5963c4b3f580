#pragma once

#include "engine/kernel/NetManager_Z.h"
#include "net/ComObject_Z.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ComNet_Z;

/// The client side of a connection, as far as the development console link and the test bots
/// need it: the server's address and port, the login (name and access code of 1 to 15
/// characters each) and the transport whose connection to the server it opens. Once connected,
/// each update logs in: the login message goes out at the first update and again every second,
/// as the server's answers are not read yet (they come with online play). The access code stays
/// in memory and in the login message only. Updated by the network manager. Main thread.
class ComClient_Z : public ComObject_Z, public NetComponent_Z {
public:
    static constexpr size_t kMaxLoginChars = 15;
    static constexpr float kLoginResendSeconds = 1.0f;

    ComClient_Z() = default;
    ~ComClient_Z() override;

    /// Stores the server's host text and port; false (nothing changed) for an empty host.
    virtual bool SetServer(const char* host, uint16_t port);
    /// Stores the login; false (nothing changed) when a text is empty or longer than 15.
    virtual bool SetLogin(const char* name, const char* accessCode);
    /// Takes the transport and opens a connection to the stored server on it, noting this
    /// machine's host name for the login; false (the client keeps no transport) when the
    /// connection cannot be opened.
    bool AttachTransport(ComNet_Z& transport);

    /// The client's clock comes with online play: nothing to do before the game's updates.
    void UpdateFirst(float) override {}
    /// Update (seconds).
    void UpdateSecond(float seconds) override { Update(seconds); }
    /// While connected, counts the login timer down and sends the login when it runs out.
    void Update(float seconds);

    bool HasTransport() const { return transport != nullptr; }
    bool HasLogin() const { return !loginName.empty(); }
    const std::string& GetHost() const { return host; }
    uint16_t GetPort() const { return port; }
    const std::string& GetLoginName() const { return loginName; }
    /// This machine's name as the login carries it (empty when it has 16 characters or more).
    const std::string& GetHostName() const { return hostName; }
    int32_t GetConnectionId() const { return connectionId; }

private:
    void SendLogin();

    ComNet_Z* transport = nullptr;
    int32_t connectionId = -1;
    std::string host;
    uint16_t port = 0;
    std::string loginName;
    std::string accessCode;
    std::string hostName;
    float loginTimer = 0.0f;
};
