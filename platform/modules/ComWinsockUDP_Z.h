/*
 * Fills in the socket operations that ComUDP_Z calls for and adds no data members and no header
 * methods of its own. Sockets and framing can therefore vary separately: LivesockVDP_Z derives
 * from this class, replaces the header methods and reuses these socket calls.
 */
#pragma once

#include "net/ComUDP_Z.h"

/// The transport's socket primitives bound to the host's POSIX UDP layer, with the plain framing.
/// Not created by the program (the process-wide transport is a LivesockVDP_Z); the tools use it.
class ComWinsockUDP_Z : public ComUDP_Z {
public:
    int SocketBind(host::SocketHandle socket, const host::SocketAddress& address) override;
    int SocketConnect(host::SocketHandle socket, const host::SocketAddress& address) override;
    host::SocketHandle SocketCreate(int family, int type, int protocol) override;
    int SocketListen(host::SocketHandle socket, int backlog) override;
    int SocketRecv(host::SocketHandle socket, uint8_t* buffer, int size, int flags) override;
    int SocketSend(host::SocketHandle socket, const uint8_t* data, int size, int flags) override;
    // The destination is a const reference because it is input; SocketRecvFrom and
    // SocketGetSockName take a non-const one, through which the address comes back.
    int SocketSendTo(host::SocketHandle socket, const uint8_t* data, int size, int flags,
                     const host::SocketAddress& to) override;
    // The untyped pointer says nothing about its length, so size must be the byte count of the
    // object that value points to.
    int SocketSetSockOpt(host::SocketHandle socket, int level, int option, const void* value, int size) override;
    uint32_t SocketHtonl(uint32_t value) override;
    uint16_t SocketHtons(uint16_t value) override;
    uint32_t SocketNtohl(uint32_t value) override;
    uint16_t SocketNtohs(uint16_t value) override;
    /// IPv4, datagram, UDP.
    host::SocketHandle CreateDatagramSocket() override;
    int SocketClose(host::SocketHandle socket) override;
    int SocketGetSockName(host::SocketHandle socket, host::SocketAddress& address) override;
    uint32_t SocketInetAddr(const char* text) override;
    int SocketIoctl(host::SocketHandle socket, long request, uint32_t* value) override;
    int SocketRecvFrom(host::SocketHandle socket, uint8_t* buffer, int size, int flags,
                       host::SocketAddress& from) override;
    int SocketShutdown(host::SocketHandle socket, int how) override;
};
