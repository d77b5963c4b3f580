#pragma once

#include <cstdint>

/// The numbered parameter table as the kernel's commands reach it: the platform layer owns the
/// table and installs it here at start-up (tests install their own). Without one installed,
/// "PutParameter" and "ReadParameters" find no table. Main thread.
class ParameterStore {
public:
    virtual ~ParameterStore();
    /// Stores the 32 bits at index; false (nothing stored) when no set is loaded or the index is
    /// outside the table.
    virtual bool Put(int32_t index, uint32_t bits) = 0;
    /// Makes set the current set and runs its script; a negative set frees the table.
    virtual void Read(int32_t set) = 0;
    /// The entry as a float; 0 when no set is loaded or the index is outside the table.
    virtual float Get(int32_t index) const = 0;
};

/// Installs the table (null: none).
void SetParameterStore(ParameterStore* store);
ParameterStore* GetParameterStore();
