/*
 * Forwards ComUDP_Z's socket calls to the matching host::Udp functions, passing the arguments on
 * and handing the result back unchanged, so that code written against ComUDP_Z can run over the
 * host's own sockets. It holds no sockets of its own: whoever creates a handle passes it to the
 * later calls and closes it through SocketClose. The one piece of state is a switch with which a
 * test makes SocketSendTo fail.
 */
#pragma once

#include "net/ComUDP_Z.h"
#include "platform/host/net/UdpSockets.h"

/// A transport for tests below the platform layer: ComUDP_Z's socket slots on the host's POSIX UDP
/// calls, with the plain framing (the program's own bindings live in platform/modules).
class UdpTestTransport : public ComUDP_Z {
public:
    int SocketBind(host::SocketHandle s, const host::SocketAddress& a) override { return host::UdpBind(s, a); }
    int SocketConnect(host::SocketHandle s, const host::SocketAddress& a) override { return host::UdpConnect(s, a); }
    host::SocketHandle SocketCreate(int f, int t, int p) override { return host::UdpCreate(f, t, p); }
    int SocketListen(host::SocketHandle s, int backlog) override { return host::UdpListen(s, backlog); }
    int SocketRecv(host::SocketHandle s, uint8_t* b, int n, int f) override { return host::UdpRecv(s, b, n, f); }
    int SocketSend(host::SocketHandle s, const uint8_t* d, int n, int f) override { return host::UdpSend(s, d, n, f); }
    int SocketSendTo(host::SocketHandle s, const uint8_t* d, int n, int f, const host::SocketAddress& to) override
    {
        // The flag is read on each call, so a test can turn the failure on and off while a socket
        // stays open. While it is set, the host is not called and no datagram leaves.
        return sendFails ? -1 : host::UdpSendTo(s, d, n, f, to);
    }
    int SocketSetSockOpt(host::SocketHandle s, int level, int option, const void* value, int size) override
    {
        return host::UdpSetSockOpt(s, level, option, value, size);
    }
    uint32_t SocketHtonl(uint32_t v) override { return host::UdpHtonl(v); }
    uint16_t SocketHtons(uint16_t v) override { return host::UdpHtons(v); }
    uint32_t SocketNtohl(uint32_t v) override { return host::UdpNtohl(v); }
    uint16_t SocketNtohs(uint16_t v) override { return host::UdpNtohs(v); }
    host::SocketHandle CreateDatagramSocket() override
    {
        // Goes through the virtual SocketCreate, so a subclass that replaces that slot also
        // changes the sockets made here.
        return SocketCreate(host::kAddressFamilyInet, host::kSocketDatagram, host::kProtocolUdp);
    }
    int SocketClose(host::SocketHandle s) override { return host::UdpClose(s); }
    int SocketGetSockName(host::SocketHandle s, host::SocketAddress& a) override { return host::UdpGetSockName(s, a); }
    uint32_t SocketInetAddr(const char* text) override { return host::UdpInetAddr(text); }
    int SocketIoctl(host::SocketHandle s, long request, uint32_t* value) override
    {
        return host::UdpIoctl(s, request, value);
    }
    int SocketRecvFrom(host::SocketHandle s, uint8_t* b, int n, int f, host::SocketAddress& from) override
    {
        return host::UdpRecvFrom(s, b, n, f, from);
    }
    int SocketShutdown(host::SocketHandle s, int how) override { return host::UdpShutdown(s, how); }

    bool sendFails = false;  ///< every send fails, as a dead network would
};
