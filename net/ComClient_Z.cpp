#include "net/ComClient_Z.h"

#include "net/ComLoginMessage_Z.h"
#include "net/ComNet_Z.h"

#include <array>
#include <cstring>

namespace {

constexpr size_t kHostNameBufferSize = 256;

} // namespace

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

// 15 characters at most: the login message keeps each text in 16 bytes with its terminator.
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

bool ComClient_Z::AttachTransport(ComNet_Z& udp)
{
    int32_t id = -1;
    if (host.empty() || !udp.Connect(host.c_str(), port, id))
        return false;
    transport = &udp;
    connectionId = id;
    char name[kHostNameBufferSize];
    udp.GetHostName(name, sizeof(name));
    hostName = std::strlen(name) <= kMaxLoginChars ? name : "";
    loginTimer = 0.0f;
    return true;
}

void ComClient_Z::Update(float seconds)
{
    if (transport == nullptr)
        return;
    loginTimer -= seconds;
    if (loginTimer > 0.0f)
        return;
    SendLogin();
    loginTimer = kLoginResendSeconds;
}

void ComClient_Z::SendLogin()
{
    const ComLoginMessage_Z message(loginName, accessCode, hostName, GetProtocolName());
    std::array<uint8_t, ComLoginMessage_Z::kSize> bytes = message.bytes;
    NetMessageDesc desc;
    desc.size = static_cast<uint32_t>(bytes.size());
    desc.data = bytes.data();
    transport->SendMsg(connectionId, desc);
}
