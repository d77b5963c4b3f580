#pragma once

#include "engine/kernel/LinkedPool.h"

#include <cstdint>
#include <vector>

class ComOwner_Z;
class ComWorld_Z;

/// One registered member of a replicated object: where it lives in the object, its codec, its
/// period and the shadow copy of the value last marked.
struct ReplicatedMember {
    void* data = nullptr;
    std::vector<uint8_t> shadow;  ///< the codec's member size, allocated on first use
    uint32_t codecType = 0;
    float period = 0.0f;  ///< seconds
    float age = 0.0f;     ///< seconds since the value last changed
    uint32_t ticks = 0;   ///< the period in network ticks
    uint32_t number = 0;  ///< 1-based registration position
    uint8_t set = 0;
    uint8_t send = 0;
    uint8_t changed = 0;
};

/// An object mirrored between a server and its clients. It registers some of its members as
/// fields with a codec and a period; the writing side packs the changed or due fields into a
/// record (SelectChanges), the reading side unpacks records into its copy (UnpackChanges). Held
/// and deleted by its world (ComWorld_Z); owned, optionally, by a manager or owner. Main thread.
///
/// Record: [id u32][type u8][flags u8][body]. Body of 8 fields or fewer: a mask byte (bit k: the
/// k-th field, newest registered first) then the selected values; of 9 or more: [number u8][value]
/// for each selected field, newest registered first.
class ComObj_Z {
public:
    static constexpr uint32_t kHeaderSize = 6;
    /// Network time runs at 1300 ticks a second.
    static constexpr float kTicksPerSecond = 1300.0f;
    /// A field quiet for longer than this goes out at the next packing after it changes.
    static constexpr float kQuietSeconds = 5.0f;
    enum Flags : uint8_t { kWrittenHere = 1, kOwnedHere = 2 };
    enum Mode : uint32_t { kModeExistence = 1, kModeFields = 2, kModeReceiverOwns = 4 };

    ComObj_Z();
    virtual ~ComObj_Z();
    ComObj_Z(const ComObj_Z&) = delete;
    ComObj_Z& operator=(const ComObj_Z&) = delete;

    virtual void OnCreated();
    virtual void OnDeleted();
    /// The writer's per-frame work.
    virtual void UpdateLocal(float seconds);
    /// The reader's per-frame work.
    virtual void UpdateRemote(float seconds);
    virtual bool HasAllFieldsSet();
    virtual bool GetVelocity(float out[3]);
    virtual bool GetPosition(float out[3]);
    virtual bool GetOrientation(float out[4]);
    /// The smallest period the client packs this object at: 0.1 s, 128 ticks.
    virtual uint32_t GetSendInterval();

    /// The largest power of two strictly below round(1300 s), or that count itself up to 2.
    static uint32_t SecondsToTicks(float seconds);

    /// Registers a member (newest first). data points into this object.
    void AddField(void* data, uint32_t codecType, float periodSeconds);
    /// Notes a new value of the member (see the quiet rule above); nothing for an unknown address.
    void MarkFieldChanged(const void* data);
    bool IsFieldSet(const void* data) const;
    int CountSetFields() const;
    void ClearChangedFlags();
    void AgeFields(float seconds);
    /// UpdateLocal when this machine writes the object, else UpdateRemote.
    void Update(float seconds);

    /// Packs the record into the pack buffer; the packed size is 0 when nothing is due.
    /// changedTickBits: the tick counter's bits that flipped in this update.
    void SelectChanges(uint32_t mode, uint32_t changedTickBits, uint32_t minimumPeriod);
    void GetPackedData(const uint8_t*& data, uint32_t& size) const;
    /// Reads a record body into the fields; stops at the first field whose bytes are not all there.
    void UnpackChanges(const uint8_t* body, uint32_t size);
    /// The object of that type with this object's owner, or null.
    ComObj_Z* FindOwnedObject(uint8_t type);

    uint32_t FieldCount() const { return fields.Count(); }

    uint32_t id = 0;
    uint8_t type = 0;
    uint8_t flags = 0;
    ComWorld_Z* world = nullptr;
    ComOwner_Z* owner = nullptr;
    float lifetime = 2.0f;
    float remainingLife = 2.0f;
    uint32_t sendPeriod = 2048;
    uint8_t destroyed = 0;
    uint8_t deleteRequest = 0;

private:
    using FieldPool = LinkedPool<ReplicatedMember, uint16_t, 65531>;
    ReplicatedMember* FindField(const void* data);
    const ReplicatedMember* FindField(const void* data) const;
    ReplicatedMember* FieldByNumber(uint32_t number);
    bool UnpackField(ReplicatedMember& field, const uint8_t*& at, const uint8_t* end);

    std::vector<uint8_t> packBuffer;
    uint32_t packedSize = 0;
    uint32_t packBufferSize = kHeaderSize;
    FieldPool fields;
};
