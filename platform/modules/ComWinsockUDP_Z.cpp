/*
 * Forwards the transport's socket operations to the host's UDP functions, passing arguments and
 * results through unchanged. It checks no handle, retries nothing and translates no error code, so
 * a caller sees the host function's own result. The class keeps no record of sockets: whoever
 * creates one holds the handle, passes it to each later call and closes it in the end.
 * CreateDatagramSocket differs from the rest in that it fixes the family, type and protocol and
 * goes through SocketCreate.
 */
#include "platform/modules/ComWinsockUDP_Z.h"

int ComWinsockUDP_Z::SocketBind(host::SocketHandle socket, const host::SocketAddress& address)
{
    return host::UdpBind(socket, address);
}

int ComWinsockUDP_Z::SocketConnect(host::SocketHandle socket, const host::SocketAddress& address)
{
    return host::UdpConnect(socket, address);
}

host::SocketHandle ComWinsockUDP_Z::SocketCreate(int family, int type, int protocol)
{
    return host::UdpCreate(family, type, protocol);
}

int ComWinsockUDP_Z::SocketListen(host::SocketHandle socket, int backlog)
{
    return host::UdpListen(socket, backlog);
}

int ComWinsockUDP_Z::SocketRecv(host::SocketHandle socket, uint8_t* buffer, int size, int flags)
{
    return host::UdpRecv(socket, buffer, size, flags);
}

// Takes no destination, so the socket needs a peer set through SocketConnect first; SocketSendTo
// names the peer on each call instead.
int ComWinsockUDP_Z::SocketSend(host::SocketHandle socket, const uint8_t* data, int size, int flags)
{
    return host::UdpSend(socket, data, size, flags);
}

int ComWinsockUDP_Z::SocketSendTo(host::SocketHandle socket, const uint8_t* data, int size, int flags,
                                  const host::SocketAddress& to)
{
    return host::UdpSendTo(socket, data, size, flags, to);
}

int ComWinsockUDP_Z::SocketSetSockOpt(host::SocketHandle socket, int level, int option, const void* value, int size)
{
    return host::UdpSetSockOpt(socket, level, option, value, size);
}

uint32_t ComWinsockUDP_Z::SocketHtonl(uint32_t value)
{
    return host::UdpHtonl(value);
}

uint16_t ComWinsockUDP_Z::SocketHtons(uint16_t value)
{
    return host::UdpHtons(value);
}

uint32_t ComWinsockUDP_Z::SocketNtohl(uint32_t value)
{
    return host::UdpNtohl(value);
}

uint16_t ComWinsockUDP_Z::SocketNtohs(uint16_t value)
{
    return host::UdpNtohs(value);
}

// Calls the virtual SocketCreate rather than host::UdpCreate, so a subclass that overrides
// SocketCreate also changes the sockets made here.
host::SocketHandle ComWinsockUDP_Z::CreateDatagramSocket()
{
    return SocketCreate(host::kAddressFamilyInet, host::kSocketDatagram, host::kProtocolUdp);
}

// The handle comes by value, so the caller's copy keeps its old number and must not be used after
// this call.
int ComWinsockUDP_Z::SocketClose(host::SocketHandle socket)
{
    return host::UdpClose(socket);
}

int ComWinsockUDP_Z::SocketGetSockName(host::SocketHandle socket, host::SocketAddress& address)
{
    return host::UdpGetSockName(socket, address);
}

uint32_t ComWinsockUDP_Z::SocketInetAddr(const char* text)
{
    return host::UdpInetAddr(text);
}

int ComWinsockUDP_Z::SocketIoctl(host::SocketHandle socket, long request, uint32_t* value)
{
    return host::UdpIoctl(socket, request, value);
}

int ComWinsockUDP_Z::SocketRecvFrom(host::SocketHandle socket, uint8_t* buffer, int size, int flags,
                                    host::SocketAddress& from)
{
    return host::UdpRecvFrom(socket, buffer, size, flags, from);
}

int ComWinsockUDP_Z::SocketShutdown(host::SocketHandle socket, int how)
{
    return host::UdpShutdown(socket, how);
}
