#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Datagram sockets over POSIX with the calls and numbers that the transport's socket slots expect:
/// socket handles (-1 for none), 16-byte IPv4 socket addresses (family 2 low byte first, the port
/// in network order, 4 address bytes, 8 zero bytes), return values of 0 for success and -1 for
/// failure (the reason in UdpLastError), the option and request numbers below. Any thread; one
/// socket at a time per thread.
namespace host {

using SocketHandle = int64_t;
constexpr SocketHandle kNoSocket = -1;

struct SocketAddress {
    uint8_t bytes[16] = {};
};

constexpr int kAddressFamilyInet = 2;
constexpr int kSocketDatagram = 2;
constexpr int kProtocolUdp = 17;
constexpr int kSocketLevel = 0xFFFF;        ///< the socket's own options
constexpr int kOptionSendBuffer = 0x1001;   ///< send buffer size, an int32
constexpr long kRequestNonBlocking = static_cast<long>(0x8004667E); ///< value 1: on, 0: off
constexpr uint32_t kNoAddress = 0xFFFFFFFFu;
constexpr int kShutdownBoth = 2;

/// The IPv4 socket address of 4 bytes in network order and a port in host order.
SocketAddress MakeSocketAddress(uint32_t addressNetworkOrder, uint16_t port);
/// The port of an address in host order.
uint16_t SocketAddressPort(const SocketAddress& address);

/// True: sockets can be made on this machine (a probe socket opens and closes).
bool UdpStartup();
void UdpCleanup();

int UdpBind(SocketHandle socket, const SocketAddress& address);
int UdpConnect(SocketHandle socket, const SocketAddress& address);
/// A new socket of the family, type and protocol; kNoSocket on failure.
SocketHandle UdpCreate(int family, int type, int protocol);
int UdpListen(SocketHandle socket, int backlog);
/// Bytes received, 0 or -1 (none waiting on a non-blocking socket, or a failure).
int UdpRecv(SocketHandle socket, uint8_t* buffer, int size, int flags);
int UdpSend(SocketHandle socket, const uint8_t* data, int size, int flags);
int UdpSendTo(SocketHandle socket, const uint8_t* data, int size, int flags, const SocketAddress& to);
int UdpSetSockOpt(SocketHandle socket, int level, int option, const void* value, int size);
uint32_t UdpHtonl(uint32_t value);
uint16_t UdpHtons(uint16_t value);
uint32_t UdpNtohl(uint32_t value);
uint16_t UdpNtohs(uint16_t value);
int UdpClose(SocketHandle socket);
int UdpGetSockName(SocketHandle socket, SocketAddress& address);
/// The dotted IPv4 text as 4 bytes in network order; kNoAddress when it is not one.
uint32_t UdpInetAddr(const char* text);
int UdpIoctl(SocketHandle socket, long request, uint32_t* value);
/// Bytes of the next datagram (cut to size) with its sender; -1 when none waits or on failure.
int UdpRecvFrom(SocketHandle socket, uint8_t* buffer, int size, int flags, SocketAddress& from);
int UdpShutdown(SocketHandle socket, int how);

/// This machine's host name into text; false (text empty) when it cannot be read or does not fit.
bool UdpGetHostName(char* text, size_t size);
/// The first IPv4 address of a host name, in network order; false when there is none.
bool UdpLookUpHost(const char* name, uint32_t& addressNetworkOrder);
/// The error of the calling thread's last failed call.
int UdpLastError();
/// A text for an error number.
std::string UdpErrorText(int error);

} // namespace host
