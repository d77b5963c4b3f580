#pragma once

#include <cstdint>

/// One player's identity as the online services report it; a leaderboard row names its player
/// through one. The base holds the services' 72-byte block and knows no name or identifier.
class PlayerDataSet_Z {
public:
    static constexpr int kDataBytes = 72;

    PlayerDataSet_Z() = default;
    virtual ~PlayerDataSet_Z();

    /// Clears the block.
    virtual void Reset();
    /// Copies the player's name, terminator included, into out (room for kNameBytes); the base
    /// writes nothing.
    virtual bool GetName(char* out);
    /// Writes the 64-bit identifier; the base writes nothing.
    virtual bool GetId(uint64_t& out);

    uint8_t data[kDataBytes] = {};
};
