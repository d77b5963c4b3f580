#pragma once

#include "net/ComOwner_Z.h"

#include <cstdint>
#include <string>
#include <vector>

class ComPipe_Z;

/// One connection between a client and a server, on either side: each update it reads the
/// messages waiting in its pipe, runs its side of the login and keep-alive protocol, exchanges
/// object records with the peer and flushes the pipe. Owns the peer's objects (ComOwner_Z). Made
/// by its endpoint with the connection's pipe, which the endpoint owns. Main thread.
///
/// A message is [type u8][payload], integers little-endian:
///   1 ping  (server to client) [number u8][server time 5 bytes, ms][average ping u16, ms]
///   2 pong  (client to server) [number u8]
///   3 state (server to client) [state u8]
///   4 login (client to server) [login name][password][host name][protocol name], 16 bytes each
///   5 object (both ways)       an object record (ComObj_Z)
///   6 free ids (to the client) [id u32]...
///   7 quit  (client to server)
///   8 delete (to the client)   [id u32]
class ComMgr_Z : public ComOwner_Z {
public:
    enum MessageType : uint8_t {
        kPing = 1, kPong = 2, kState = 3, kLogin = 4, kObject = 5, kFreeIds = 6, kQuit = 7, kDelete = 8
    };
    /// Connection states.
    enum State : uint8_t {
        kWaitingLogin = 1, kCheckingLogin = 2, kRefused = 3, kLoggedIn = 4, kLeaving = 5, kDisconnected = 6
    };
    static constexpr uint32_t kTextBytes = 16;
    static constexpr uint32_t kLoginBytes = 4 * kTextBytes;
    static constexpr uint32_t kMaxPayload = 32767;
    static constexpr uint32_t kReceiveBufferBytes = 32768;
    static constexpr uint32_t kWorkBufferBytes = 2048;

    ComMgr_Z(ComPipe_Z* pipe, ComWorld_Z* world, ComObject_Z* endpoint);
    ~ComMgr_Z() override;

    virtual bool OnState(const uint8_t* data, uint32_t size);
    virtual void UpdateState(float seconds);
    virtual void UpdateObjects(float seconds);
    virtual void Replicate(float seconds);
    /// Dispatches every message that the pipe holds.
    virtual void ReceiveAll();
    /// One message: its type byte chooses the handler by this manager's state.
    virtual void Dispatch(const uint8_t* data, uint32_t size);
    /// The type byte and the payload (at most kMaxPayload bytes) as one message: whether the pipe
    /// took it.
    virtual bool Send(uint8_t type, const uint8_t* data, uint32_t size);
    /// Makes the object of a record that the world does not hold; none in the base.
    virtual ComObj_Z* CreateRemoteObject(uint32_t id, uint8_t type, uint8_t flags);
    virtual bool OnObjectUpdate(const uint8_t* data, uint32_t size);
    virtual bool OnObjectDelete(const uint8_t* data, uint32_t size);
    virtual bool OnPong(const uint8_t* data, uint32_t size);
    virtual bool OnLogin(const uint8_t* data, uint32_t size);
    virtual bool OnQuit(const uint8_t* data, uint32_t size);
    virtual bool OnPing(const uint8_t* data, uint32_t size);
    virtual bool OnFreeIds(const uint8_t* data, uint32_t size);
    /// Advances the tick counter by the seconds; the bits that flipped.
    virtual uint32_t AdvanceTicks(float seconds);
    virtual void RequestDisconnect();
    /// Once per endpoint update: ages, reads, runs the protocol and the objects, flushes.
    virtual void Update(float seconds);
    virtual uint8_t GetState() const { return state; }
    virtual float GetAge() const { return age; }
    virtual bool SetLogin(const char* name, const char* password);
    virtual bool SetHostName(const char* text);
    virtual std::string GetHostName() const;
    virtual bool SetProtocolName(const char* text);
    virtual std::string GetProtocolName() const;
    virtual bool IsConnectionLost() const;

    /// The login texts, each cut at its terminator or its 16 bytes.
    std::string GetLoginName() const { return Text(0); }
    std::string GetPassword() const { return Text(1); }
    float GetAveragePing() const { return averagePing; }
    float GetTimeSincePing() const { return timeSincePing; }
    uint32_t GetTickCounter() const { return tickCounter; }
    ComPipe_Z* GetPipe() const { return pipe; }

protected:
    std::string Text(uint32_t index) const;
    /// Stores a text of at most 15 characters in its 16 bytes; false (the field emptied) otherwise.
    bool StoreText(uint32_t index, const char* text);
    /// Removes and deletes every object of the world.
    void DropAllObjects();

    ComPipe_Z* pipe;
    uint8_t state = kWaitingLogin;
    /// login name, password, host name, protocol name: the login message's payload.
    uint8_t login[kLoginBytes] = {};
    float age = 0.0f;
    float averagePing = 0.1f;
    float timeSincePing = 0.0f;
    uint32_t tickCounter = 0;
    uint32_t previousTickCounter = 0;
    uint8_t disconnectRequest = 0;

private:
    uint8_t workBuffer[kWorkBufferBytes] = {};
    std::vector<uint8_t> receiveBuffer;  ///< sized on first use
};
