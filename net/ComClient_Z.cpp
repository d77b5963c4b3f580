#include "net/ComClient_Z.h"

#include "net/ComUDP_Z.h"

#include <cstring>

// The connection stays with the transport, which closes it with the others at shutdown: the
// transport may already be gone when its client is deleted.
ComClient_Z::~ComClient_Z() = default;

bool ComClient_Z::SetServer(const char* serverHost, uint16_t serverPort)
{
    if (serverHost == nullptr || serverHost[0] == '\0')
        return false;
    host = serverHost;
    port = serverPort;
    return true;
}

bool ComClient_Z::SetLogin(const char* name, const char* code)
{
    const auto fits = [](const char* text) {
        return text != nullptr && text[0] != '\0' && std::strlen(text) <= kMaxLoginChars;
    };
    if (!fits(name) || !fits(code))
        return false;
    loginName = name;
    accessCode = code;
    return true;
}

bool ComClient_Z::AttachTransport(ComUDP_Z& udp)
{
    int32_t id = -1;
    if (host.empty() || !udp.Connect(host.c_str(), port, id))
        return false;
    transport = &udp;
    connectionId = id;
    return true;
}
