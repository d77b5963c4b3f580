#pragma once

#include "game/agents/ControlRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A timed control file for one vehicle, in the vehicle tool's control lines ("//" starts a
/// comment, blank lines are skipped):
///
///     at T [NAME] [accel A] [brake B] [steer S] [handbrake 0|1] [boost 0|1] [lean L]
///
/// From T seconds on the named values hold (the others keep theirs); NAME, the vehicle the tool's
/// scene gives the line to, is read and not used. Values are clamped to their ranges.
class VehicleControlScript {
public:
    struct Line {
        enum Field : uint32_t { Accel = 1, Brake = 2, Steer = 4, Handbrake = 8, Boost = 16, Lean = 32 };
        float time = 0.0f;
        uint32_t set = 0;
        float accel = 0.0f;
        float brake = 0.0f;
        float steer = 0.0f;
        float lean = 0.0f;
        bool handbrake = false;
        bool boost = false;
    };

    /// False with error (">? line N: ..." naming the word) on a line that is not understood;
    /// out is then left as it was. Lines are kept in time order (stable).
    static bool Parse(std::string_view text, VehicleControlScript& out, std::string& error);

    /// Writes every line due by time (not yet applied) into the pad.
    void Apply(float time, ControlRecord& pad);
    /// Every line applied.
    bool Finished() const { return next >= lines.size(); }
    const std::vector<Line>& Lines() const { return lines; }

private:
    std::vector<Line> lines;
    size_t next = 0;
};

/// One line's values written into the pad: accelerator and brake values, handbrake and boost
/// down bytes, steering and lean on the first direction's x and z.
void ApplyControlLine(const VehicleControlScript::Line& line, ControlRecord& pad);

/// Reads the "KEY VALUE" pairs of a control line from word first on into line (values clamped to
/// their ranges, handbrake and boost 0 or 1); false with what naming the word that is not understood.
bool ReadControlWords(const std::vector<std::string>& words, size_t first, VehicleControlScript::Line& line,
                      std::string& what);
