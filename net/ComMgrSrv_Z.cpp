/*
 * Drives one client's connection from the server's end. A login message is stored and moves the
 * state to checking, AcceptLogin then decides, and a logged-in client gets its objects made before
 * replication runs. Replication works from two lists: interest holds what the client should see
 * now, sent what it was sent last time, and their difference becomes delete messages. The state
 * byte is repeated on a timer, and pongs are matched to the latest ping by number.
 */
#include "net/ComMgrSrv_Z.h"

#include "net/ComObj_Z.h"
#include "net/ComObject_Z.h"
#include "net/ComPipe_Z.h"
#include "net/ComWorld_Z.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

Time40_Z NetworkTimeOf(const ComObject_Z* endpoint)
{
    return endpoint != nullptr ? endpoint->networkTime : Time40_Z{};
}

} // namespace

// A ping and a state resend in state 4 wait for an update that sends something else, so that
// they share its packet.
void ComMgrSrv_Z::UpdateState(float seconds)
{
    if (state == 0)
        SetState(kWaitingLogin);
    // Comes before the logged-in step, so a client that an override accepts here is served in the
    // same update.
    if (state == kCheckingLogin)
        AcceptLogin();
    if (state == kLoggedIn) {
        EnsureClientObjects();
        Replicate(seconds);
        pingTimer -= seconds;
        if (pingTimer < 0.0f && pipe != nullptr && !pipe->IsSendBufferEmpty())
            SendPing();
    }
    stateResendTimer -= seconds;
    if (stateResendTimer < 0.0f && (state != kLoggedIn || (pipe != nullptr && !pipe->IsSendBufferEmpty())))
        SetState(state);
}

void ComMgrSrv_Z::SelectUpdates()
{
    interest.clear();
    if (world == nullptr)
        return;
    const uint32_t period = ComObj_Z::SecondsToTicks(0.1f);
    for (ComWorld_Z::Row row = world->First(); row != 0; row = world->Next(row))
        interest.push_back({world->At(row)->id, period});
}

void ComMgrSrv_Z::Replicate(float seconds)
{
    const uint32_t bits = AdvanceTicks(seconds);
    interestTimer -= seconds;
    if (interestTimer <= 0.0f) {
        SelectUpdates();
        interestTimer = 0.0f;
    }
    if (world == nullptr)
        return;
    // sent still holds the previous call's ids, so this must run before it is cleared. With sent
    // {5, 7} and interest {7, 9}, a delete goes out for 5; if 7 and 9 exist, sent then becomes {7,
    // 9}.
    for (const uint32_t id : sent) {
        const bool kept = std::any_of(interest.begin(), interest.end(), [&](const Interest& i) { return i.id == id; });
        if (!kept || world->FindById(id) == nullptr)
            Send(kDelete, reinterpret_cast<const uint8_t*>(&id), 4);
    }
    sent.clear();
    for (const Interest& record : interest) {
        ComObj_Z* object = world->FindById(record.id);
        // The interest list can name an object that has since left the world.
        if (object == nullptr)
            continue;
        sent.push_back(record.id);
        uint32_t mode = IsOwnerOf(*object) ? ComObj_Z::kModeReceiverOwns : 0u;
        // An object this manager owns goes out as existence only, unless its flags are exactly 1;
        // then, as for objects it does not own, its fields are sent.
        mode |= (mode != 0 && object->flags != 1) ? ComObj_Z::kModeExistence : ComObj_Z::kModeFields;
        object->SelectChanges(mode, bits, record.period);
        const uint8_t* data;
        uint32_t size;
        object->GetPackedData(data, size);
        if (size != 0)
            Send(kObject, data, size);
    }
}

bool ComMgrSrv_Z::OnObjectUpdate(const uint8_t* data, uint32_t size)
{
    if (size < ComObj_Z::kHeaderSize || world == nullptr)
        return false;
    uint32_t id;
    std::memcpy(&id, data, 4);
    // An unknown id is refused here, so a client's record never gets as far as the base's
    // CreateRemoteObject call.
    const ComObj_Z* object = world->FindById(id);
    if (object == nullptr || !IsOwnerOf(*object))
        return false;
    return ComMgr_Z::OnObjectUpdate(data, size);
}

bool ComMgrSrv_Z::OnPong(const uint8_t* data, uint32_t size)
{
    if (size != 1 || state <= kRefused || !pingOutstanding)
        return false;
    timeSincePing = 0.0f;
    // A pong with an older number still shows the client is alive, but only the latest ping has
    // its stamp kept and can be timed. With an average of 0.1 s, a measured 0.2 s gives 0.09 +
    // 0.02 = 0.11 s.
    if (data[0] == pingNumber) {
        lastPingTime = pingStamp.DiffSeconds(NetworkTimeOf(endpoint));
        pongReceived = 1;
        averagePing = 0.9f * averagePing + 0.1f * lastPingTime;
    }
    return true;
}

bool ComMgrSrv_Z::OnLogin(const uint8_t* data, uint32_t size)
{
    if (size != kLoginBytes || state != kWaitingLogin)
        return false;
    std::memcpy(login, data, kLoginBytes);
    SetState(kCheckingLogin);
    return true;
}

bool ComMgrSrv_Z::OnQuit(const uint8_t*, uint32_t)
{
    if (state <= kWaitingLogin)
        return false;
    RequestDisconnect();
    return true;
}

// The pipe sends only inside an update: the state goes out at the end of this manager's update
// (or its next one), through the resend that a run-out timer makes, and the server then removes
// the client.
void ComMgrSrv_Z::RequestDisconnect()
{
    state = kDisconnected;
    stateResendTimer = -1.0f;
}

void ComMgrSrv_Z::SendPing()
{
    ++pingNumber;
    pingStamp = NetworkTimeOf(endpoint);
    const double ms = std::floor(static_cast<double>(averagePing) * 1000.0 + 0.5);
    // Clamped before the cast, since converting a double outside the 16-bit range is undefined. An
    // average of 0.3 s becomes 300, sent as 0x2C, 0x01.
    const auto average = static_cast<uint16_t>(ms < 0.0 ? 0.0 : (ms > 65535.0 ? 65535.0 : ms));
    uint8_t payload[8] = {pingNumber};
    std::memcpy(payload + 1, pingStamp.bytes, 5);
    payload[6] = static_cast<uint8_t>(average);
    payload[7] = static_cast<uint8_t>(average >> 8);
    Send(kPing, payload, sizeof(payload));
    pingOutstanding = 1;
    pingTimer = kPingSeconds;
}

void ComMgrSrv_Z::SetState(uint8_t newState)
{
    state = newState;
    Send(kState, &newState, 1);
    // Restarting the timer here makes the repeat count from the latest send, whatever caused it.
    stateResendTimer = kStateResendSeconds;
}

// UpdateState ignores the result: an override's verdict takes effect through SetState, and until
// then the check is repeated on each update.
bool ComMgrSrv_Z::AcceptLogin()
{
    return false;
}

// Called on each logged-in update, so an override has to cope with objects it has already made.
bool ComMgrSrv_Z::EnsureClientObjects()
{
    return false;
}
