#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/ObjectDatas_Z.h"

#include <cstdint>

/// A 28-byte entry of a rotating shape's data, kept and cloned as loaded.
struct RotShapeDataRecord {
    uint32_t words[7];
};

/// The data half of a rotating shape: its flags, then a 16-bit value and a 28-byte record per
/// entry. Its chunk: flags (u32), an entry count a (u32), a values (u16), a records. Owned by the
/// class manager; main thread.
class RotShapeData_Z : public ObjectDatas_Z {
public:
    static constexpr size_t kRecordBytes = 28;

    /// Reads the chunk; false, logged and unchanged when the count runs past the payload.
    bool Load(ByteReader& cursor) override;
    /// A new "RotShapeData_Z" of the same name key with this one's flags, values and records.
    void Clone(Handle_Z& out, Handle_Z owner) override;
    /// What a clone does after copying: takes this data as its source; nothing here.
    virtual void TakeSource(RotShapeData_Z& source);

    DynArray_Z<uint16_t, 8> values;
    DynArray_Z<RotShapeDataRecord, 32> records;
};

/// The PC form of a rotating shape's data, made for "RotShapeData_Z"; it adds nothing.
class RotShapePcData_Z : public RotShapeData_Z {};
