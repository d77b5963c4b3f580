#pragma once

#include "net/ComObject_Z.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ComUDP_Z;

/// The client side of a connection, as far as the development console link needs it: the server's
/// address and port, the login (name and access code of 1 to 16 characters each) and the
/// transport whose connection to the server it opens. The access code stays in memory only.
/// Main thread.
class ComClient_Z : public ComObject_Z {
public:
    static constexpr size_t kMaxLoginChars = 16;

    ComClient_Z() = default;
    ~ComClient_Z() override;

    /// Stores the server's host text and port; false (nothing changed) for an empty host.
    virtual bool SetServer(const char* host, uint16_t port);
    /// Stores the login; false (nothing changed) when a text is empty or longer than 16.
    virtual bool SetLogin(const char* name, const char* accessCode);
    /// Takes the transport and opens a connection to the stored server on it; false (the client
    /// keeps no transport) when the connection cannot be opened.
    bool AttachTransport(ComUDP_Z& transport);

    bool HasTransport() const { return transport != nullptr; }
    bool HasLogin() const { return !loginName.empty(); }
    const std::string& GetHost() const { return host; }
    uint16_t GetPort() const { return port; }
    const std::string& GetLoginName() const { return loginName; }
    int32_t GetConnectionId() const { return connectionId; }

private:
    ComUDP_Z* transport = nullptr;
    int32_t connectionId = -1;
    std::string host;
    uint16_t port = 0;
    std::string loginName;
    std::string accessCode;
};
