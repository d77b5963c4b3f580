#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// A network object that the network manager runs twice a frame: Tick right after the memory
/// manager's update, Update after the manipulators and before the net-play manager. Seconds.
class NetObject_Z {
public:
    virtual ~NetObject_Z();
    virtual void Tick(float dt) = 0;
    virtual void Update(float dt) = 0;
};

/// The network manager's base. The kernel does not create one: "StartNetwork" has the platform's
/// "RegisterNetManager" command put its manager in gData.netManager. The base starts nothing.
/// Keeps the registered network objects newest first. Deleted by the kernel shutdown. Main thread.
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
    /// Each object's Tick, in list order.
    void Tick(float dt);
    /// Each object's Update, in list order.
    void Update(float dt);
    /// Puts at the head of the list an object that the manager owns from now on.
    void AddObject(std::unique_ptr<NetObject_Z> object);
    /// Puts at the head an object that its owner keeps (the game module's console client): run
    /// like the others until RemoveObject, never deleted here.
    void AddBorrowedObject(NetObject_Z& object);
    /// Takes the object out of the list, deleting it when the manager owned it; false when it is
    /// not in the list. Not from inside a Tick or an Update.
    bool RemoveObject(const NetObject_Z& object);
    size_t GetObjectCount() const { return objects.size(); }
    /// Deletes every owned object and forgets the borrowed ones.
    void Destroy();

private:
    struct Entry {
        NetObject_Z* object = nullptr;
        std::unique_ptr<NetObject_Z> owned;  ///< empty for a borrowed object
    };
    std::vector<Entry> objects;
};
