#pragma once

#include "engine/kernel/Time40_Z.h"
#include "net/ComMgr_Z.h"

#include <vector>

/// The server's side of one client's connection: takes the login and lets the game judge it,
/// sends the state (again every 2 s), pings at most every 3 s and measures the answers, sends the
/// client the records of the objects of its interest list and a delete for each that leaves it.
/// Records from the client reach only the objects that this manager owns.
class ComMgrSrv_Z : public ComMgr_Z {
public:
    static constexpr float kPingSeconds = 3.0f;
    static constexpr float kStateResendSeconds = 2.0f;

    struct Interest {
        uint32_t id = 0;
        uint32_t period = 0;  ///< ticks
    };

    using ComMgr_Z::ComMgr_Z;

    void UpdateState(float seconds) override;
    void Replicate(float seconds) override;
    /// Unpacks a record only into an object that this manager owns, so that no client can write an
    /// object of another client, such as its car.
    bool OnObjectUpdate(const uint8_t* data, uint32_t size) override;
    bool OnPong(const uint8_t* data, uint32_t size) override;
    bool OnLogin(const uint8_t* data, uint32_t size) override;
    bool OnQuit(const uint8_t* data, uint32_t size) override;
    /// State 6: the server removes the client at the end of its update.
    void RequestDisconnect() override;

    /// Rebuilds the interest list: every object of the world at 0.1 s in the base.
    virtual void SelectUpdates();
    virtual void SendPing();
    virtual void SetState(uint8_t newState);
    /// The game's login check (it calls SetState 4 or 3); false and nothing here.
    virtual bool AcceptLogin();
    /// The game makes the client's own objects; false and nothing here.
    virtual bool EnsureClientObjects();

    float GetLastPingTime() const { return lastPingTime; }
    uint8_t GetPingNumber() const { return pingNumber; }

protected:
    uint8_t pingOutstanding = 0;
    uint8_t pongReceived = 0;
    uint8_t pingNumber = 0;
    Time40_Z pingStamp;
    float lastPingTime = 0.0f;
    float pingTimer = 0.0f;
    float stateResendTimer = 0.0f;
    float interestTimer = 0.0f;
    std::vector<Interest> interest;
    std::vector<uint32_t> sent;
};
