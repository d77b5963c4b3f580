#pragma once

#include "net/ComMgr_Z.h"

/// The client's side of its connection: logs in every second until the server answers, follows
/// the state the server sends, answers pings and sets the client's clock from them, takes the
/// free ids, makes the objects the server announces and sends the records of the objects written
/// here. Objects that hear nothing for their lifetime are dropped.
class ComMgrClt_Z : public ComMgr_Z {
public:
    static constexpr float kLoginResendSeconds = 1.0f;

    using ComMgr_Z::ComMgr_Z;

    bool OnState(const uint8_t* data, uint32_t size) override;
    void UpdateState(float seconds) override;
    void UpdateObjects(float seconds) override;
    void Replicate(float seconds) override;
    ComObj_Z* CreateRemoteObject(uint32_t id, uint8_t type, uint8_t flags) override;
    bool OnPing(const uint8_t* data, uint32_t size) override;
    /// Every complete id of the payload goes to the world.
    bool OnFreeIds(const uint8_t* data, uint32_t size) override;
    /// Both texts of 1 to 15 characters; false (nothing stored) otherwise.
    bool SetLogin(const char* name, const char* password) override;
    /// A name of 16 characters or more leaves the host name empty (false).
    bool SetHostName(const char* text) override;
    bool SetProtocolName(const char* text) override;

    uint8_t GetLastState() const { return lastState; }

private:
    float loginResendTimer = 0.0f;
    uint8_t lastState = 0;
};
