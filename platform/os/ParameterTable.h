#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/ParameterStore.h"

#include <cstdint>

class Console_Z;

/// The game's numbered parameter table: 8,192 32-bit values read by index (weather, effects,
/// vehicles, camera, menus...), filled by the numbered script of the current set, whose lines are
/// "PutParameter" commands. Empty with current set -1 until a set is read. One object, owned by
/// the program entry and installed as the kernel's parameter store. Main thread.
class ParameterTable : public ParameterStore {
public:
    static constexpr uint32_t kEntries = 8192;
    static constexpr int32_t kNoSet = -1;

    /// Scripts run through the console of gData.
    ParameterTable() = default;
    ~ParameterTable() override = default;
    ParameterTable(const ParameterTable&) = delete;
    ParameterTable& operator=(const ParameterTable&) = delete;

    bool Put(int32_t index, uint32_t bits) override;
    /// n < 0: no set, the table freed. Otherwise n becomes the current set, the table is sized
    /// to 8,192 entries (an already sized table keeps its values) and the console executes
    /// "BSOURCE PARAM\PP%03d.TSC" for n.
    void Read(int32_t set) override;

    int32_t GetCurrentSet() const { return currentSet; }
    uint32_t GetCount() const { return values.GetCount(); }
    /// The entry as the float that readers take, 0 outside the table.
    float Get(int32_t index) const override;
    /// The entry's 32 bits as stored, 0 outside the table.
    uint32_t GetBits(int32_t index) const;

private:
    bool InTable(int32_t index) const { return index >= 0 && static_cast<uint32_t>(index) < values.GetCount(); }

    int32_t currentSet = kNoSet;
    DynArray_Z<float, 32> values;
};
