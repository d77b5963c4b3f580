/*
 * Runs the client's end of the connection, where the last state byte from the server decides what
 * an update sends. While that state is waiting for a login, the login block is repeated; once
 * logged in, each update advances the ticks and sends the packed changes of the world's objects.
 * Pings feed the average and the endpoint's clock. Expiry runs separately from the state, on
 * lifetimes that incoming object records refill.
 */
#include "net/ComMgrClt_Z.h"

#include "engine/kernel/Time40_Z.h"
#include "net/ComClient_Z.h"
#include "net/ComObj_Z.h"
#include "net/ComWorld_Z.h"

#include <cstring>

bool ComMgrClt_Z::OnState(const uint8_t* data, uint32_t size)
{
    if (size != 1)
        return false;
    state = lastState = data[0];
    return true;
}

void ComMgrClt_Z::UpdateState(float seconds)
{
    // With no login taken yet there is nothing to quit, so the request is dropped. In other states
    // it stays set and the quit is repeated on later updates.
    if (disconnectRequest) {
        if (state == kWaitingLogin)
            disconnectRequest = 0;
        else
            Send(kQuit, nullptr, 0);
    }
    if (state == kLeaving) {
        DropAllObjects();
        Send(kQuit, nullptr, 0);
    }
    if (state == kWaitingLogin) {
        loginResendTimer -= seconds;
        // The timer starts at 0, so the first update in this state sends the login without waiting
        // a second.
        if (loginResendTimer <= 0.0f) {
            Send(kLogin, login, kLoginBytes);
            loginResendTimer = kLoginResendSeconds;
        }
    }
    if (state == kLoggedIn)
        Replicate(seconds);
}

void ComMgrClt_Z::UpdateObjects(float seconds)
{
    if (world == nullptr)
        return;
    for (ComWorld_Z::Row row = world->First(); row != 0;) {
        ComObj_Z* object = world->At(row);
        object->remainingLife -= seconds;
        if (object->remainingLife >= 0.0f) {
            row = world->Next(row);
            continue;
        }
        RemoveObject(*object);
        // The row is deleted here, so the walk goes on from the row that DeleteObject returns
        // instead of calling Next.
        row = world->DeleteObject(object->id);
    }
}

void ComMgrClt_Z::Replicate(float seconds)
{
    // Ticks advance before the world is tested, so the counter keeps pace with time even without a
    // world.
    const uint32_t bits = AdvanceTicks(seconds);
    if (world == nullptr)
        return;
    for (ComWorld_Z::Row row = world->First(); row != 0; row = world->Next(row)) {
        ComObj_Z* object = world->At(row);
        object->SelectChanges(0, bits, object->GetSendInterval());
        const uint8_t* data;
        uint32_t size;
        object->GetPackedData(data, size);
        if (size != 0)
            Send(kObject, data, size);
    }
}

ComObj_Z* ComMgrClt_Z::CreateRemoteObject(uint32_t id, uint8_t type, uint8_t flags)
{
    if (world == nullptr)
        return nullptr;
    ComObj_Z* object = world->CreateObject(type, id, flags);
    if (object != nullptr && (flags & ComObj_Z::kOwnedHere))
        AddObject(*object);
    return object;
}

bool ComMgrClt_Z::OnPing(const uint8_t* data, uint32_t size)
{
    if (size != 8)
        return false;
    Time40_Z serverTime;
    std::memcpy(serverTime.bytes, data + 1, 5);
    // Low byte first: 0x2C, 0x01 is 300 ms, so the average becomes 0.3 s and the clock gets half
    // of it, 0.15 s, as the one-way delay.
    const uint32_t pingMs = data[6] | static_cast<uint32_t>(data[7]) << 8;
    averagePing = static_cast<float>(pingMs) * 0.001f;
    if (auto* client = dynamic_cast<ComClient_Z*>(endpoint))
        client->OnClockSync(serverTime, averagePing * 0.5f);
    timeSincePing = 0.0f;
    Send(kPong, data, 1);
    return true;
}

// Takes every complete 4-byte id of the payload, the last one included.
bool ComMgrClt_Z::OnFreeIds(const uint8_t* data, uint32_t size)
{
    if (world == nullptr || size < 4)
        return false;
    for (uint32_t at = 0; at + 4 <= size; at += 4) {
        uint32_t id;
        std::memcpy(&id, data + at, 4);
        world->AddFreeObjectId(id);
    }
    return true;
}

bool ComMgrClt_Z::SetLogin(const char* name, const char* password)
{
    const auto fits = [](const char* text) {
        return text != nullptr && text[0] != '\0' && std::strlen(text) < kTextBytes;
    };
    // Both texts are tested before either is stored, because StoreText empties its field even when
    // it refuses a text.
    if (!fits(name) || !fits(password))
        return false;
    return StoreText(0, name) && StoreText(1, password);
}

bool ComMgrClt_Z::SetHostName(const char* text)
{
    return StoreText(2, text);
}

bool ComMgrClt_Z::SetProtocolName(const char* text)
{
    return StoreText(3, text);
}
