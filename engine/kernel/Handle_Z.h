#pragma once

#include <cstdint>

class BaseObject_Z;

/// A reference to an object of the handle table: the entry index in bits 8 to 31 and the entry's
/// generation (1 to 255) in bits 0 to 7; 0 is the null handle. A plain 32-bit value, copied freely;
/// it resolves to its object only while the entry still carries its generation.
class Handle_Z {
public:
    static constexpr uint32_t kIndexShift = 8;
    static constexpr uint32_t kGenerationMask = 0xFFu;
    static constexpr uint32_t kMaxIndex = 0xFFFFFFu;

    constexpr Handle_Z() = default;
    constexpr explicit Handle_Z(uint32_t value) : value(value) {}
    static constexpr Handle_Z Make(uint32_t index, uint8_t generation)
    {
        return Handle_Z(index << kIndexShift | generation);
    }

    constexpr uint32_t Value() const { return value; }
    constexpr uint32_t Index() const { return value >> kIndexShift; }
    constexpr uint8_t Generation() const { return static_cast<uint8_t>(value & kGenerationMask); }
    constexpr bool IsNull() const { return value == 0; }
    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(Handle_Z a, Handle_Z b) = default;

    /// The object through the global class manager; null when the handle is stale or foreign or
    /// there is no class manager. Hot loops resolve through HandleManager_Z::Resolve instead.
    BaseObject_Z* Get() const;

private:
    uint32_t value = 0;
};
