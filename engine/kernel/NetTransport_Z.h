#pragma once

/// The network transport's base: created in gData.netTransport by the network manager's start;
/// closed and deleted by the kernel shutdown. Main thread.
class NetTransport_Z {
public:
    NetTransport_Z() = default;
    virtual ~NetTransport_Z();
    NetTransport_Z(const NetTransport_Z&) = delete;
    NetTransport_Z& operator=(const NetTransport_Z&) = delete;

    virtual void Close();
};
