#pragma once

#include "engine/kernel/ParameterStore.h"

#include <cstdint>
#include <map>
#include <string>

/// The entries that a parameter script's "PutParameter" lines set, as the game's table keeps them
/// (8192 entries; an index outside is ignored); every other entry reads 0.
class ScriptParameters : public ParameterStore {
public:
    static constexpr int32_t kEntries = 8192;

    bool Put(int32_t index, uint32_t) override { return index >= 0 && index < kEntries; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override;

    /// Blank lines and "//" comments pass; any other line must be "PutParameter index value", the
    /// value read as the game reads it (a number, or a colour or name key kept as its bits).
    /// False with "line N: what" in error, the entries then as they were before the script.
    bool ReadScript(const std::string& text, std::string& error);

private:
    std::map<int32_t, float> values;
};
