/*
 * Carries an object's registered members from the machine that writes them to the copies
 * elsewhere. AddField ties a member to a codec and a period; MarkFieldChanged compares the live
 * value with its shadow, SelectChanges packs what is new or due, and GetPackedData hands out the
 * result. On the reading side UnpackChanges writes straight into the members. Records name fields
 * only by registration position, so both sides must register the same fields in the same order.
 */
#include "net/ComObj_Z.h"

#include "net/ComOwner_Z.h"
#include "net/CompField_Z.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ComObj_Z::ComObj_Z() = default;

ComObj_Z::~ComObj_Z()
{
    destroyed = 1;
}

void ComObj_Z::OnCreated() {}
void ComObj_Z::OnDeleted() {}
void ComObj_Z::UpdateLocal(float) {}
void ComObj_Z::UpdateRemote(float) {}

// With no fields registered this is true, as 0 equals 0.
bool ComObj_Z::HasAllFieldsSet()
{
    return CountSetFields() == static_cast<int>(fields.Count());
}

bool ComObj_Z::GetVelocity(float*)
{
    return false;
}

bool ComObj_Z::GetPosition(float*)
{
    return false;
}

bool ComObj_Z::GetOrientation(float*)
{
    return false;
}

uint32_t ComObj_Z::GetSendInterval()
{
    return SecondsToTicks(0.1f);
}

// Yields a single bit because SelectChanges tests the period against the tick bits that flipped:
// bit 7 flips every 128 ticks. 0.1 s gives 130 and so 128, 1 s gives 1300 and so 1024, while a
// count of exactly 128 gives 64.
uint32_t ComObj_Z::SecondsToTicks(float seconds)
{
    const double rounded = std::floor(static_cast<double>(kTicksPerSecond) * seconds + 0.5);
    // The negated test also catches NaN, which ends as 0, as negative times do.
    if (!(rounded > 2.0))
        return rounded > 0.0 ? static_cast<uint32_t>(rounded) : 0;
    // The cap keeps the cast in range, and 64 bits let power * 2 reach 2^32; in 32 bits it would
    // wrap to 0 and the loop would not end.
    const auto n = static_cast<uint64_t>(std::min(rounded, 4294967295.0));
    uint64_t power = 1;
    while (power * 2 < n)
        power *= 2;
    return static_cast<uint32_t>(power);
}

void ComObj_Z::AddField(void* data, uint32_t codecType, float periodSeconds)
{
    const uint16_t index = fields.Take();
    // Index 0 means that the pool gave no slot; the member stays unregistered and later marks on
    // it do nothing.
    if (index == 0)
        return;
    ReplicatedMember& field = fields[index];
    field.data = data;
    field.codecType = codecType;
    field.period = periodSeconds;
    field.ticks = SecondsToTicks(periodSeconds);
    field.number = fields.Count();
    sendPeriod = std::min(sendPeriod, field.ticks);
    // The extra byte is for the number that precedes the value in records of 9 or more fields.
    packBufferSize += static_cast<uint32_t>(GetFieldCodecSize(codecType)) + 1;
}

ReplicatedMember* ComObj_Z::FindField(const void* data)
{
    for (uint16_t i = fields.Head(); i != 0; i = fields.Older(i))
        if (fields[i].data == data)
            return &fields[i];
    return nullptr;
}

const ReplicatedMember* ComObj_Z::FindField(const void* data) const
{
    return const_cast<ComObj_Z*>(this)->FindField(data);
}

ReplicatedMember* ComObj_Z::FieldByNumber(uint32_t number)
{
    for (uint16_t i = fields.Head(); i != 0; i = fields.Older(i))
        if (fields[i].number == number)
            return &fields[i];
    return nullptr;
}

// A value that keeps changing goes out at its period through the tick bits; one that was quiet
// for a while is marked changed, so that it leaves at the next packing.
void ComObj_Z::MarkFieldChanged(const void* data)
{
    ReplicatedMember* field = FindField(data);
    const CompField_Z* codec = field ? GetFieldCodec(field->codecType) : nullptr;
    if (codec == nullptr)
        return;
    const auto size = static_cast<size_t>(codec->GetMemberSize());
    field->shadow.resize(size);
    if (field->set) {
        // An equal value leaves the age running, so marking on every frame does not hide a quiet
        // spell.
        if (codec->Compare(field->shadow.data(), field->data) == 0)
            return;
        // A change after 6 quiet seconds flags the field; after 1 second only the age restarts and
        // the new value waits for its tick bit.
        if (field->age > kQuietSeconds)
            field->changed = 1;
        field->age = 0.0f;
    } else {
        field->changed = 1;
        field->age = 0.0f;
    }
    std::memcpy(field->shadow.data(), field->data, size);
    field->set = 1;
}

bool ComObj_Z::IsFieldSet(const void* data) const
{
    const ReplicatedMember* field = FindField(data);
    return field != nullptr && field->set != 0;
}

int ComObj_Z::CountSetFields() const
{
    int count = 0;
    for (uint16_t i = fields.Head(); i != 0; i = fields.Older(i))
        count += fields[i].set;
    return count;
}

// SelectChanges reads these flags without clearing them, so one change can go into several
// packings; until this runs, the field counts as due in each.
void ComObj_Z::ClearChangedFlags()
{
    for (uint16_t i = fields.Head(); i != 0; i = fields.Older(i))
        fields[i].changed = 0;
}

void ComObj_Z::AgeFields(float seconds)
{
    for (uint16_t i = fields.Head(); i != 0; i = fields.Older(i))
        if (fields[i].set)
            fields[i].age += seconds;
}

void ComObj_Z::Update(float seconds)
{
    if (flags & kWrittenHere)
        UpdateLocal(seconds);
    else
        UpdateRemote(seconds);
}

void ComObj_Z::SelectChanges(uint32_t mode, uint32_t bits, uint32_t minimumPeriod)
{
    // Cleared first, so that every early return reads as nothing to send.
    packedSize = 0;
    if (!(flags & kWrittenHere) && !(mode & (kModeExistence | kModeFields)))
        return;
    if (mode & kModeExistence) {
        sendPeriod = SecondsToTicks(1.0f);
        // One bit decides for the whole object: 1024 ticks, unless minimumPeriod is larger.
        if ((bits & std::max(sendPeriod, minimumPeriod)) == 0)
            return;
    } else {
        bool any = false;
        for (uint16_t i = fields.Head(); i != 0; i = fields.Older(i)) {
            ReplicatedMember& field = fields[i];
            // A larger minimumPeriod slows the field down: with 128 ticks and a minimum of 512,
            // bit 9 decides. A changed field does not wait for its bit; one that has no value yet
            // is left out.
            field.send = field.set && (field.changed || (bits & std::max(field.ticks, minimumPeriod)) != 0);
            any = any || field.send;
        }
        if (!any)
            return;
    }
    packBuffer.resize(packBufferSize);
    uint8_t* out = packBuffer.data();
    std::memcpy(out, &id, 4);
    out[4] = type;
    // Bits 0 and 1 carry the mode in place of this side's own flags: flags 5 with mode 6 give 4 |
    // 0 | 2 = 6.
    out[5] = static_cast<uint8_t>((flags & ~3u) | (mode & kModeExistence) | ((mode & kModeReceiverOwns) ? 2u : 0u));
    ComByteStream stream;
    stream.dst = out + kHeaderSize;
    // An object written elsewhere gets a bare 6-byte header when only its existence is asked for.
    if ((flags & kWrittenHere) || (mode & kModeFields)) {
        const bool masked = fields.Count() <= 8;
        uint8_t* mask = nullptr;
        if (masked) {
            mask = stream.dst;
            stream.Put(0);
        }
        int k = 0;
        // k advances for skipped fields too, since the reader counts the same way: with A, B and C
        // registered in that order, C is bit 0 and A is bit 2, so mask 5 is followed by C, then A.
        for (uint16_t i = fields.Head(); i != 0; i = fields.Older(i), ++k) {
            ReplicatedMember& field = fields[i];
            if (!field.set || !field.send)
                continue;
            if (masked)
                *mask = static_cast<uint8_t>(*mask | 1u << k);
            else
                stream.Put(static_cast<uint8_t>(field.number));
            // Packs the live member, not the shadow.
            stream.src = static_cast<const uint8_t*>(field.data);
            PackByType(field.codecType, stream);
        }
    }
    packedSize = kHeaderSize + stream.written;
}

// The pointer leads into the pack buffer, so use it before the next SelectChanges.
void ComObj_Z::GetPackedData(const uint8_t*& data, uint32_t& size) const
{
    data = packBuffer.data();
    size = packedSize;
}

bool ComObj_Z::UnpackField(ReplicatedMember& field, const uint8_t*& at, const uint8_t* end)
{
    ComByteStream stream;
    stream.src = at;
    stream.srcSize = static_cast<uint32_t>(end - at);
    stream.dst = static_cast<uint8_t*>(field.data);
    if (!UnpackByType(field.codecType, stream))
        return false;
    // Moves on only after a successful read, by the bytes that the codec consumed.
    at += stream.read;
    return true;
}

// Each field's bytes are checked before it is read: a short record stops before the field.
void ComObj_Z::UnpackChanges(const uint8_t* body, uint32_t size)
{
    const uint8_t* at = body;
    const uint8_t* end = body + size;
    if (size == 0)
        return;
    if (fields.Count() <= 8) {
        const uint8_t mask = *at++;
        int k = 0;
        for (uint16_t i = fields.Head(); i != 0 && at < end; i = fields.Older(i), ++k) {
            if (!(mask & (1u << k)))
                continue;
            ReplicatedMember& field = fields[i];
            // Fields read before the failing one keep their new values.
            if (!UnpackField(field, at, end))
                return;
            MarkFieldChanged(field.data);
        }
        return;
    }
    while (at < end) {
        const uint8_t number = *at++;
        ReplicatedMember* field = number != 0 ? FieldByNumber(number) : nullptr;
        if (field == nullptr || !UnpackField(*field, at, end))
            return;
        field->set = 1;
    }
}

ComObj_Z* ComObj_Z::FindOwnedObject(uint8_t wanted)
{
    // Can return this object itself, when it is the owner's newest of the wanted type.
    return owner ? owner->FindOwnedObject(wanted) : nullptr;
}
