/*
 * Loads a rotating shape's per-entry values and records into two lists of equal length, and
 * duplicates them into a new object obtained from the class manager.
 */
#include "engine/geometry/RotShapeData_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"

#include <utility>

bool RotShapeData_Z::Load(ByteReader& cursor)
{
    const uint32_t readFlags = cursor.ReadU32();
    const uint32_t count = cursor.ReadU32();
    // An entry takes 2 + 28 = 30 bytes across the two arrays, so 90 bytes left admit at most 3
    // entries.
    if (cursor.Failed() || count > DynArray_Z<uint16_t, 8>::kMaxCount ||
        count > cursor.Remaining() / (2 + kRecordBytes)) {
        LogReadFailure("rotating-shape data entries", cursor);
        return false;
    }
    // Both arrays go into locals, and the members are replaced only once the count has been
    // accepted.
    DynArray_Z<uint16_t, 8> readValues;
    DynArray_Z<RotShapeDataRecord, 32> readRecords;
    readValues.SetCount(count, false);
    readRecords.SetCount(count, false);
    for (uint16_t& value : readValues)
        value = cursor.ReadU16();
    for (RotShapeDataRecord& record : readRecords)
        for (uint32_t& word : record.words)
            word = cursor.ReadU32();
    SetFlags(readFlags);
    values = std::move(readValues);
    records = std::move(readRecords);
    return true;
}

void RotShapeData_Z::Clone(Handle_Z& out, Handle_Z owner)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    out = classes->NewObject(NameKeyOf("RotShapeData_Z"), GetNameKey());
    auto* copy = dynamic_cast<RotShapeData_Z*>(out.Get());
    // On a failed cast the function stops here, with out already overwritten by the manager's
    // result.
    if (copy == nullptr)
        return;
    ObjectDatas_Z::Clone(out, owner);
    copy->SetFlags(GetFlags());
    for (const RotShapeDataRecord& record : records)
        copy->records.Add(record);
    copy->values.SetCount(values.GetCount(), false);
    for (uint32_t i = 0; i < values.GetCount(); ++i)
        copy->values[i] = values[i];
    // The hook runs last, so an override finds the flags and both lists already copied.
    copy->TakeSource(*this);
}

void RotShapeData_Z::TakeSource(RotShapeData_Z&) {}
