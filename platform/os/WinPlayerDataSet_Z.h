#pragma once

#include "engine/kernel/PlayerDataSet_Z.h"

#include <cstdint>
#include <string_view>

/// The PC form of a player's identity: the online identifier (two 32-bit words, low word first) and
/// the player's name. The leaderboard back end keeps one per row it shows and fills them from the
/// service's answers.
class WinPlayerDataSet_Z : public PlayerDataSet_Z {
public:
    static constexpr int kNameBytes = 256;

    void Reset() override;
    /// out must hold kNameBytes characters.
    bool GetName(char* out) override;
    bool GetId(uint64_t& out) override;

    /// Fills the row; a name longer than 255 characters is cut.
    void Set(uint64_t id, std::string_view name);

private:
    uint32_t idWords[2] = {};
    char name[kNameBytes] = {};
};
