/*
 * Holds the part of the connection that both sides share: one update opens the pipe, dispatches
 * the waiting messages, runs the protocol, then the objects, and closes the pipe. Handlers that
 * belong to one side only return false here, and the client and server classes override them.
 * State, the login block and the tick counter are shared with those subclasses. Whatever a handler
 * or protocol step sends has to happen between the opening and closing pipe calls of Update.
 */
#include "net/ComMgr_Z.h"

#include "net/ComObj_Z.h"
#include "net/ComPipe_Z.h"
#include "net/ComWorld_Z.h"

#include <cmath>
#include <cstring>
#include <vector>

ComMgr_Z::ComMgr_Z(ComPipe_Z* connectionPipe, ComWorld_Z* managerWorld, ComObject_Z* managerEndpoint)
    : ComOwner_Z(managerWorld), pipe(connectionPipe)
{
    endpoint = managerEndpoint;
}

ComMgr_Z::~ComMgr_Z() = default;

bool ComMgr_Z::OnState(const uint8_t*, uint32_t)
{
    return false;
}

void ComMgr_Z::UpdateState(float) {}

void ComMgr_Z::UpdateObjects(float) {}

void ComMgr_Z::Replicate(float) {}

void ComMgr_Z::ReceiveAll()
{
    if (pipe == nullptr)
        return;
    // Only the first call allocates; afterwards the size already matches. The size equals the
    // largest message Send builds: 1 type byte and 32767 payload bytes.
    receiveBuffer.resize(kReceiveBufferBytes);
    for (;;) {
        const unsigned size = pipe->RecvMsg(receiveBuffer.data(), kReceiveBufferBytes);
        if (size == 0)
            return;
        Dispatch(receiveBuffer.data(), size);
    }
}

// The login type doubles as the free-id type once logged in, and messages that the state does not
// expect fall to OnState or OnQuit, where they are mostly ignored.
void ComMgr_Z::Dispatch(const uint8_t* data, uint32_t size)
{
    if (data == nullptr || size == 0)
        return;
    const uint8_t* payload = data + 1;
    const uint32_t length = size - 1;
    // Read once, before any handler runs, because handlers can change the state.
    const bool loggedIn = state == kLoggedIn;
    switch (data[0]) {
    case kPing: OnPing(payload, length); break;
    case kPong: OnPong(payload, length); break;
    case kState: OnState(payload, length); break;
    case kLogin:
        if (state == kWaitingLogin)
            OnLogin(payload, length);
        else if (loggedIn)
            OnFreeIds(payload, length);
        else
            OnQuit(payload, length);
        break;
    case kObject: loggedIn ? OnObjectUpdate(payload, length) : OnState(payload, length); break;
    case kFreeIds: loggedIn ? OnFreeIds(payload, length) : OnQuit(payload, length); break;
    case kQuit: OnQuit(payload, length); break;
    // Before login a delete goes to OnState, whose client version takes one-byte payloads only and
    // so refuses the four-byte id.
    case kDelete: loggedIn ? OnObjectDelete(payload, length) : OnState(payload, length); break;
    default: break;
    }
}

bool ComMgr_Z::Send(uint8_t type, const uint8_t* data, uint32_t size)
{
    if (pipe == nullptr || size > kMaxPayload || (size != 0 && data == nullptr))
        return false;
    // The pipe takes a message as one contiguous block, so the type byte and payload are joined
    // here: an 8-byte ping payload goes out as 9 bytes.
    uint8_t block[kMaxPayload + 1];
    block[0] = type;
    if (size != 0)
        std::memcpy(block + 1, data, size);
    return pipe->SendMsg(block, size + 1) != 0;
}

ComObj_Z* ComMgr_Z::CreateRemoteObject(uint32_t, uint8_t, uint8_t)
{
    return nullptr;
}

bool ComMgr_Z::OnObjectUpdate(const uint8_t* data, uint32_t size)
{
    if (size < ComObj_Z::kHeaderSize || world == nullptr)
        return false;
    uint32_t id;
    std::memcpy(&id, data, 4);
    ComObj_Z* object = world->FindById(id);
    if (object == nullptr)
        object = CreateRemoteObject(id, data[4], data[5]);
    if (object == nullptr)
        return false;
    // The lifetime is refilled before the next test, so a record for an object written here keeps
    // it alive while its fields stay untouched. A record of just the header does the same for
    // other objects.
    object->remainingLife = object->lifetime;
    if (object->flags & ComObj_Z::kWrittenHere)
        return false;
    if (size > ComObj_Z::kHeaderSize)
        object->UnpackChanges(data + ComObj_Z::kHeaderSize, size - ComObj_Z::kHeaderSize);
    return true;
}

bool ComMgr_Z::OnObjectDelete(const uint8_t* data, uint32_t size)
{
    if (size < 4 || world == nullptr)
        return false;
    uint32_t id;
    std::memcpy(&id, data, 4);
    // An id the world does not hold still counts as handled, so a repeated delete does nothing.
    // RemoveObject comes first because it needs the object that DeleteObject takes away.
    if (ComObj_Z* object = world->FindById(id)) {
        RemoveObject(*object);
        world->DeleteObject(id);
    }
    return true;
}

bool ComMgr_Z::OnPong(const uint8_t*, uint32_t)
{
    return false;
}

bool ComMgr_Z::OnLogin(const uint8_t*, uint32_t)
{
    return false;
}

bool ComMgr_Z::OnQuit(const uint8_t*, uint32_t)
{
    return false;
}

bool ComMgr_Z::OnPing(const uint8_t*, uint32_t)
{
    return false;
}

bool ComMgr_Z::OnFreeIds(const uint8_t*, uint32_t)
{
    return false;
}

uint32_t ComMgr_Z::AdvanceTicks(float seconds)
{
    previousTickCounter = tickCounter;
    const double ticks = std::floor(static_cast<double>(ComObj_Z::kTicksPerSecond) * seconds + 0.5);
    tickCounter += ticks > 0.0 ? static_cast<uint32_t>(ticks) : 0u;
    // Bits whose value differs between the old and new counter: 7 to 8 gives 15, 8 to 9 gives 1,
    // and 5 to 7 gives 2, since bit 0 ends where it began. Wrapping past 32 bits does no harm to
    // the comparison.
    return tickCounter ^ previousTickCounter;
}

void ComMgr_Z::RequestDisconnect()
{
    // Only a flag: the client's UpdateState acts on it, while the pipe is open for sending.
    disconnectRequest = 1;
}

void ComMgr_Z::Update(float seconds)
{
    // The times grow before messages are read, so a ping or pong handled in this update leaves
    // timeSincePing at 0.
    age += seconds;
    timeSincePing += seconds;
    if (pipe != nullptr)
        pipe->StartSendRecv(workBuffer, kWorkBufferBytes);
    ReceiveAll();
    UpdateState(seconds);
    UpdateObjects(seconds);
    if (pipe != nullptr)
        pipe->EndSendRecv();
}

// The base setters report success without storing anything; ComMgrClt_Z overrides them to fill the
// login block.
bool ComMgr_Z::SetLogin(const char*, const char*)
{
    return true;
}

bool ComMgr_Z::SetHostName(const char*)
{
    return true;
}

std::string ComMgr_Z::GetHostName() const
{
    return Text(2);
}

bool ComMgr_Z::SetProtocolName(const char*)
{
    return true;
}

std::string ComMgr_Z::GetProtocolName() const
{
    return Text(3);
}

bool ComMgr_Z::IsConnectionLost() const
{
    return pipe != nullptr && pipe->IsConnectionLost();
}

std::string ComMgr_Z::Text(uint32_t index) const
{
    const auto* text = reinterpret_cast<const char*>(login + index * kTextBytes);
    // The length is bounded because a login block copied from the network may fill all 16 bytes of
    // a field with no terminator.
    return std::string(text, strnlen(text, kTextBytes));
}

bool ComMgr_Z::StoreText(uint32_t index, const char* text)
{
    uint8_t* field = login + index * kTextBytes;
    // Clearing first leaves no tail of a longer earlier text and supplies the terminator, as at
    // most 15 characters are copied.
    std::memset(field, 0, kTextBytes);
    if (text == nullptr || std::strlen(text) >= kTextBytes)
        return false;
    std::memcpy(field, text, std::strlen(text));
    return true;
}

void ComMgr_Z::DropAllObjects()
{
    if (world == nullptr)
        return;
    for (ComWorld_Z::Row row = world->First(); row != 0;) {
        ComObj_Z* object = world->At(row);
        // The world can hold objects of other owners, so each is detached through its own owner,
        // not through this manager.
        if (object->owner != nullptr)
            object->owner->RemoveObject(*object);
        row = world->DeleteObject(object->id);
    }
}
