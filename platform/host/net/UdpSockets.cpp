/*
 * Carries socket calls over to POSIX. Addresses are turned into a sockaddr_in on the way in and
 * back into 16 bytes on the way out, and handles are narrowed to descriptors. System results are
 * folded into 0, a byte count or -1. No state is kept between calls except the thread's errno, so
 * UdpLastError must be read before another call overwrites it.
 */
#include "platform/host/net/UdpSockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

// The family bytes are not read: the result is AF_INET whatever they hold. Port and address are
// copied byte for byte, so both stay in network order.
sockaddr_in ToSockaddr(const SocketAddress& address)
{
    sockaddr_in out{};
    out.sin_family = AF_INET;
    std::memcpy(&out.sin_port, address.bytes + 2, 2);
    std::memcpy(&out.sin_addr.s_addr, address.bytes + 4, 4);
    return out;
}

// Byte 1 and bytes 8 to 15 keep the zeros of SocketAddress's initialiser.
SocketAddress FromSockaddr(const sockaddr_in& in)
{
    SocketAddress out;
    out.bytes[0] = kAddressFamilyInet;
    std::memcpy(out.bytes + 2, &in.sin_port, 2);
    std::memcpy(out.bytes + 4, &in.sin_addr.s_addr, 4);
    return out;
}

// kNoSocket stays -1 when narrowed, which the system refuses as a bad descriptor.
int Fd(SocketHandle socket)
{
    return static_cast<int>(socket);
}

int SystemLevel(int level)
{
    return level == kSocketLevel ? SOL_SOCKET : level;
}

// The level is needed too, because the same option number can mean something else at another
// level. Numbers without a translation pass through unchanged.
int SystemOption(int level, int option)
{
    if (level == kSocketLevel && option == kOptionSendBuffer)
        return SO_SNDBUF;
    return option;
}

} // namespace

SocketAddress MakeSocketAddress(uint32_t addressNetworkOrder, uint16_t port)
{
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(port);
    in.sin_addr.s_addr = addressNetworkOrder;
    return FromSockaddr(in);
}

// Joins the bytes high first, so the machine's own byte order does not matter: 0x69 and 0x87 give
// 0x6987, port 27015.
uint16_t SocketAddressPort(const SocketAddress& address)
{
    return static_cast<uint16_t>(address.bytes[2] << 8 | address.bytes[3]);
}

bool UdpStartup()
{
    const int probe = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (probe < 0)
        return false;
    ::close(probe);
    return true;
}

// UdpStartup leaves nothing open, so there is nothing to release.
void UdpCleanup() {}

int UdpBind(SocketHandle socket, const SocketAddress& address)
{
    const sockaddr_in in = ToSockaddr(address);
    return ::bind(Fd(socket), reinterpret_cast<const sockaddr*>(&in), sizeof(in)) == 0 ? 0 : -1;
}

int UdpConnect(SocketHandle socket, const SocketAddress& address)
{
    const sockaddr_in in = ToSockaddr(address);
    return ::connect(Fd(socket), reinterpret_cast<const sockaddr*>(&in), sizeof(in)) == 0 ? 0 : -1;
}

SocketHandle UdpCreate(int family, int type, int protocol)
{
    if (family != kAddressFamilyInet || type != kSocketDatagram) {
        // No system call has failed here, so errno is set by hand to give UdpLastError a reason.
        errno = EAFNOSUPPORT;
        return kNoSocket;
    }
    // SOCK_CLOEXEC keeps the descriptor from leaking into programs that this process starts.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, protocol);
    return fd < 0 ? kNoSocket : fd;
}

// Datagram sockets do not support listening, so a socket from UdpCreate gets -1 here.
int UdpListen(SocketHandle socket, int backlog)
{
    return ::listen(Fd(socket), backlog) == 0 ? 0 : -1;
}

int UdpRecv(SocketHandle socket, uint8_t* buffer, int size, int flags)
{
    // An empty datagram gives 0, which does not mean that the peer has closed.
    const ssize_t got = ::recv(Fd(socket), buffer, static_cast<size_t>(size), flags);
    return got < 0 ? -1 : static_cast<int>(got);
}

int UdpSend(SocketHandle socket, const uint8_t* data, int size, int flags)
{
    // MSG_NOSIGNAL turns a broken pipe into an ordinary -1 instead of a SIGPIPE that could end the
    // process.
    const ssize_t sent = ::send(Fd(socket), data, static_cast<size_t>(size), flags | MSG_NOSIGNAL);
    return sent < 0 ? -1 : static_cast<int>(sent);
}

int UdpSendTo(SocketHandle socket, const uint8_t* data, int size, int flags, const SocketAddress& to)
{
    const sockaddr_in in = ToSockaddr(to);
    const ssize_t sent = ::sendto(Fd(socket), data, static_cast<size_t>(size), flags | MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&in), sizeof(in));
    return sent < 0 ? -1 : static_cast<int>(sent);
}

int UdpSetSockOpt(SocketHandle socket, int level, int option, const void* value, int size)
{
    return ::setsockopt(Fd(socket), SystemLevel(level), SystemOption(level, option), value,
                        static_cast<socklen_t>(size)) == 0
               ? 0
               : -1;
}

uint32_t UdpHtonl(uint32_t value)
{
    return htonl(value);
}

uint16_t UdpHtons(uint16_t value)
{
    return htons(value);
}

uint32_t UdpNtohl(uint32_t value)
{
    return ntohl(value);
}

uint16_t UdpNtohs(uint16_t value)
{
    return ntohs(value);
}

int UdpClose(SocketHandle socket)
{
    return ::close(Fd(socket)) == 0 ? 0 : -1;
}

int UdpGetSockName(SocketHandle socket, SocketAddress& address)
{
    sockaddr_in in{};
    socklen_t length = sizeof(in);
    // The length goes in as the room available and comes back as the size used. The caller's
    // address is written only on success.
    if (::getsockname(Fd(socket), reinterpret_cast<sockaddr*>(&in), &length) != 0 || in.sin_family != AF_INET)
        return -1;
    address = FromSockaddr(in);
    return 0;
}

uint32_t UdpInetAddr(const char* text)
{
    in_addr parsed{};
    if (text == nullptr || ::inet_pton(AF_INET, text, &parsed) != 1)
        return kNoAddress;
    return parsed.s_addr;
}

int UdpIoctl(SocketHandle socket, long request, uint32_t* value)
{
    if (request != kRequestNonBlocking || value == nullptr) {
        errno = EINVAL;
        return -1;
    }
    // The present flags are read first so that only O_NONBLOCK changes and the others survive.
    const int flags = ::fcntl(Fd(socket), F_GETFL, 0);
    if (flags < 0)
        return -1;
    const int wanted = *value != 0 ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return ::fcntl(Fd(socket), F_SETFL, wanted) == 0 ? 0 : -1;
}

int UdpRecvFrom(SocketHandle socket, uint8_t* buffer, int size, int flags, SocketAddress& from)
{
    sockaddr_in in{};
    socklen_t length = sizeof(in);
    const ssize_t got =
        ::recvfrom(Fd(socket), buffer, static_cast<size_t>(size), flags, reinterpret_cast<sockaddr*>(&in), &length);
    if (got < 0)
        return -1;
    // The sender is stored only after a successful receive; on failure from keeps its old value.
    from = FromSockaddr(in);
    return static_cast<int>(got);
}

int UdpShutdown(SocketHandle socket, int how)
{
    // 0 stops receiving and 1 stops sending; other values, kShutdownBoth among them, stop both.
    const int systemHow = how == 0 ? SHUT_RD : (how == 1 ? SHUT_WR : SHUT_RDWR);
    return ::shutdown(Fd(socket), systemHow) == 0 ? 0 : -1;
}

bool UdpGetHostName(char* text, size_t size)
{
    if (text == nullptr || size == 0)
        return false;
    // A cut name may come back without its terminator, so one is looked for: a name of 8
    // characters needs a size of at least 9.
    if (::gethostname(text, size) != 0 || std::memchr(text, '\0', size) == nullptr) {
        text[0] = '\0';
        return false;
    }
    return true;
}

bool UdpLookUpHost(const char* name, uint32_t& addressNetworkOrder)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast of ai_addr to sockaddr_in valid below.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    // The address is copied out before the list that holds it is freed.
    addressNetworkOrder = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return true;
}

int UdpLastError()
{
    return errno;
}

std::string UdpErrorText(int error)
{
    // The returned string owns a copy, so later strerror calls cannot change it.
    return std::strerror(error);
}

} // namespace host
