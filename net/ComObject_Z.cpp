/*
 * Gives network endpoints their common base: Tick passes the frame's seconds to the virtual
 * AdvanceClock, which moves networkTime, and the session queries return fixed answers that derived
 * endpoints can replace. The world and the transport start out null; CreateOwner passes the world
 * on as it is, so the world has to be in place before it is called.
 */
#include "net/ComObject_Z.h"

#include "net/ComNet_Z.h"
#include "net/ComObj_Z.h"
#include "net/ComOwner_Z.h"
#include "net/ComWorld_Z.h"

#include <chrono>
#include <cmath>

ComObject_Z::ComObject_Z() = default;

// Defined here, where ComWorld_Z is complete, because unique_ptr needs the full type to delete it.
ComObject_Z::~ComObject_Z() = default;

void ComObject_Z::Tick(float seconds)
{
    AdvanceClock(seconds);
}

void ComObject_Z::Update(float) {}

void ComObject_Z::UpdateGame(float) {}

void ComObject_Z::AdvanceClock(float seconds)
{
    const double total = static_cast<double>(clockRemainder) + seconds;
    // Rounds to the nearest millisecond and keeps the signed error: two ticks of 16.6 ms add 17
    // and then 16, 33 in all for 33.2.
    const double ms = std::floor(total * 1000.0 + 0.5);
    networkTime.Set(networkTime.Get() + static_cast<uint64_t>(static_cast<int64_t>(ms)));
    clockRemainder = static_cast<float>(total - ms * 0.001);
}

const char* ComObject_Z::GetProtocolName() const
{
    return "NeravNetV0.001";
}

std::unique_ptr<ComWorld_Z> ComObject_Z::CreateWorld()
{
    return std::make_unique<ComWorld_Z>();
}

std::unique_ptr<ComOwner_Z> ComObject_Z::CreateOwner()
{
    return std::make_unique<ComOwner_Z>(world.get());
}

void ComObject_Z::PrintSessionInfo() {}

int ComObject_Z::GetClientCount() const
{
    return 0;
}

uint32_t ComObject_Z::GetStatusWords(uint32_t& changes) const
{
    changes = 0;
    return 0;
}

int ComObject_Z::GetConnectionState() const
{
    return 6;
}

float ComObject_Z::GetPing() const
{
    return 0.0f;
}

std::vector<uint32_t> ComObject_Z::GetOwnedObjectListById(uint32_t objectId) const
{
    const ComObj_Z* object = world ? world->FindById(objectId) : nullptr;
    return object ? GetOwnedObjectList(*object) : std::vector<uint32_t>{};
}

std::vector<uint32_t> ComObject_Z::GetOwnedObjectList(const ComObj_Z& object) const
{
    // This is the owner's whole list, so the given object's own id is normally in it.
    return object.owner ? object.owner->GetOwnedIds() : std::vector<uint32_t>{};
}

int32_t ComObject_Z::GetLocalId() const
{
    return 0;
}

std::string ComObject_Z::GetConnectionName(const ComObj_Z*)
{
    return {};
}

double ComObject_Z::ReadTimer()
{
    using Clock = std::chrono::steady_clock;
    // Only the difference between two readings has a meaning; the clock does not run backwards.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void ComObject_Z::RollTransportCounters(uint32_t connections)
{
    if (transport != nullptr)
        transport->RollOverStats(connections);
}
