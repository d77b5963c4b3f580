/*
 * Queue stores datagrams in arrival order and SocketRecvFrom takes them out one per call, so a
 * target queues its input first and then lets the Base code poll. Handles are ignored throughout:
 * however many sockets Base creates, they share the one queue. Byte order and address parsing go
 * to the host helpers, so Base sees real conversions.
 */
#pragma once

#include "platform/host/net/UdpSockets.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

/// Socket slots of a ComUDP_Z subclass (Base) answered in memory, for fuzz targets: every socket
/// call succeeds, sends vanish, and SocketRecvFrom hands out the queued datagrams from their
/// queued senders. Nothing touches the host's sockets.
template <class Base>
class FakeUdpSockets final : public Base {
public:
    struct Datagram {
        host::SocketAddress from;
        std::vector<uint8_t> bytes;
    };

    /// Queues a datagram from 127.0.0.1 at the given port.
    void Queue(uint16_t port, const uint8_t* data, size_t size)
    {
        Datagram datagram;
        datagram.from = host::MakeSocketAddress(0x0100007Fu, port);
        datagram.bytes.assign(data, data + size);
        datagrams.push_back(std::move(datagram));
    }

    int SocketBind(host::SocketHandle, const host::SocketAddress&) override { return 0; }
    int SocketConnect(host::SocketHandle, const host::SocketAddress&) override { return 0; }
    host::SocketHandle SocketCreate(int, int, int) override { return 3; }
    int SocketListen(host::SocketHandle, int) override { return 0; }
    // Plain receives get nothing; queued data comes out only through SocketRecvFrom.
    int SocketRecv(host::SocketHandle, uint8_t*, int, int) override { return -1; }
    // Reports the full size as sent, so the caller sees no partial send to retry.
    int SocketSend(host::SocketHandle, const uint8_t*, int size, int) override { return size; }
    int SocketSendTo(host::SocketHandle, const uint8_t*, int size, int, const host::SocketAddress&) override
    {
        return size;
    }
    int SocketSetSockOpt(host::SocketHandle, int, int, const void*, int) override { return 0; }
    uint32_t SocketHtonl(uint32_t v) override { return host::UdpHtonl(v); }
    uint16_t SocketHtons(uint16_t v) override { return host::UdpHtons(v); }
    uint32_t SocketNtohl(uint32_t v) override { return host::UdpNtohl(v); }
    uint16_t SocketNtohs(uint16_t v) override { return host::UdpNtohs(v); }
    host::SocketHandle CreateDatagramSocket() override { return 3; }
    int SocketClose(host::SocketHandle) override { return 0; }
    int SocketGetSockName(host::SocketHandle, host::SocketAddress& address) override
    {
        // A fixed local port, the same for every socket, whatever was bound.
        address = host::MakeSocketAddress(0, 4100);
        return 0;
    }
    uint32_t SocketInetAddr(const char* text) override { return host::UdpInetAddr(text); }
    int SocketIoctl(host::SocketHandle, long, uint32_t*) override { return 0; }
    int SocketRecvFrom(host::SocketHandle, uint8_t* buffer, int size, int, host::SocketAddress& from) override
    {
        // An empty queue gives -1, while a queued datagram of no bytes gives 0 and still names its
        // sender.
        if (datagrams.empty())
            return -1;
        Datagram datagram = std::move(datagrams.front());
        datagrams.pop_front();
        // One call consumes a whole datagram, as UDP does: 10 bytes read into a buffer of 4 return
        // 4, and the other 6 are dropped, not kept for the next call.
        const size_t count = datagram.bytes.size() < static_cast<size_t>(size) ? datagram.bytes.size()
                                                                                 : static_cast<size_t>(size);
        // An empty vector's data() may be null, which memcpy must not be given even for no bytes.
        if (count > 0)
            std::memcpy(buffer, datagram.bytes.data(), count);
        from = datagram.from;
        return static_cast<int>(count);
    }
    int SocketShutdown(host::SocketHandle, int) override { return 0; }

    // Public, so a target can see what is still waiting or clear it between inputs.
    std::deque<Datagram> datagrams;
};
