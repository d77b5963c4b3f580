#pragma once

#include "tools/rtcscript/RtcScriptRecord.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// Compiles cut-scene script commands into event records. Names are kept in a table of 32 defined
/// names (slots), which DEFINE fills, later commands look names up in (slots 1 to 31, first match;
/// -1 when none) and ENDOFRTC empties. One compiler keeps its table across the lines it compiles,
/// so a script is compiled by one compiler from its first line to its last.
class RtcScriptCompiler {
public:
    static constexpr size_t kSlots = 32;
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

    RtcScriptCompiler();

    enum class Result {
        Record,     ///< the record holds a code
        NoRecord,   ///< a known command that makes no code (POSVEHICULE_B, an unknown camera kind)
        Unknown,    ///< no such keyword: the code is left as it was
        Refused,    ///< a DEFINE slot outside 0 to 31: the table is unchanged
    };

    /// Compiles the words of one line into record: a is set to 0 and d to the null name key first,
    /// then the keyword (the first word, case matters) sets the code and parameters.
    Result Compile(const std::vector<std::string>& words, RtcScriptRecord& record);

    /// Compiles a whole script text, one record per line that makes a code, in line order. Empty
    /// lines are skipped. False with error (">? line N: ...") at the first line that is refused or
    /// whose keyword is unknown; records is then left as it was.
    bool CompileText(std::string_view text, std::vector<RtcScriptRecord>& records, std::string& error);

    /// The slot whose defined name has the key of name, or kNoSlot.
    uint32_t Lookup(std::string_view name) const;
    NameKey_Z SlotKey(size_t slot) const { return slots[slot]; }

private:
    Result CompileCamera(const std::vector<std::string>& words, RtcScriptRecord& record) const;

    std::array<NameKey_Z, kSlots> slots{};
};
