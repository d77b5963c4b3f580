#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// One part of the network layer that the network manager drives twice a frame: once before and
/// once after the game's updates. Seconds.
class NetComponent_Z {
public:
    virtual ~NetComponent_Z();
    virtual void UpdateFirst(float dt) = 0;
    virtual void UpdateSecond(float dt) = 0;
};

/// The network manager's base. The kernel does not create one: "StartNetwork" has the platform's
/// "RegisterNetManager" command put its manager in gData.netManager. The base starts nothing.
/// Deleted by the kernel shutdown. Main thread.
class NetManager_Z {
public:
    NetManager_Z() = default;
    virtual ~NetManager_Z();
    NetManager_Z(const NetManager_Z&) = delete;
    NetManager_Z& operator=(const NetManager_Z&) = delete;

    /// Creates the transport and the net-play manager; answers whether the network runs.
    virtual bool Start();
    /// False while gData.netTransport is filled, else Start().
    bool TryStart();
    /// Each component's first call of the frame, in list order.
    void UpdateFirst(float dt);
    /// Each component's second call of the frame, in list order.
    void UpdateSecond(float dt);
    /// Appends a component that the manager owns from now on.
    void AddComponent(std::unique_ptr<NetComponent_Z> component);
    /// Appends a component that its owner keeps (the game module's console client): updated like
    /// the others until RemoveComponent, never deleted here.
    void AddBorrowedComponent(NetComponent_Z& component);
    /// Takes the component out of the list, deleting it when the manager owned it; false when it
    /// is not in the list. Not from inside an update.
    bool RemoveComponent(const NetComponent_Z& component);
    size_t GetComponentCount() const { return components.size(); }
    /// Deletes every owned component and forgets the borrowed ones.
    void Destroy();

private:
    struct Entry {
        NetComponent_Z* component = nullptr;
        std::unique_ptr<NetComponent_Z> owned;  ///< empty for a borrowed component
    };
    std::vector<Entry> components;
};
