/*
 * Turns control text into time-ordered lines and plays them into a vehicle's control record. Parse
 * builds the whole script before handing it over; Apply then moves a cursor through the lines as
 * time advances, and ApplyControlLine writes just the controls a line named. The cursor only moves
 * forward, so Apply expects times that do not run back, and a parsed script starts again from its
 * first line.
 */
#include "game/vehicles/VehicleControlScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

bool ReadNumber(const std::string& word, float& out)
{
    // strtof on an empty word stops at its end with 0, which the whole-word test below would
    // accept as a number.
    if (word.empty())
        return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not reset it, so an older error would refuse a
    // good number.
    errno = 0;
    const float value = std::strtof(word.c_str(), &end);
    // The whole word must be a finite number: "0.5x", "inf" and "1e99" are all refused.
    if (end != word.c_str() + word.size() || errno != 0 || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool IsControlKey(const std::string& word)
{
    return word == "accel" || word == "brake" || word == "steer" || word == "lean" || word == "handbrake" ||
           word == "boost";
}

bool ReadLine(const std::vector<std::string>& w, VehicleControlScript::Line& c, std::string& what)
{
    if (w.size() < 2 || !ReadNumber(w[1], c.time) || c.time < 0.0f) {
        what = "at needs a time from 0";
        return false;
    }
    // A third word that is no control key is taken as NAME: in "at 2 BUGGY accel 1" the pairs
    // start at word 3, in "at 2 accel 1" at word 2. A misspelt control in that place is thus read
    // as a name, and the error names the word after it.
    return ReadControlWords(w, w.size() > 2 && !IsControlKey(w[2]) ? 3 : 2, c, what);
}

} // namespace

bool VehicleControlScript::Parse(std::string_view text, VehicleControlScript& out, std::string& error)
{
    // Filled apart from out, so that an error on a later line leaves the caller's script
    // untouched.
    VehicleControlScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Cut before the split into words, so a line holding just a comment counts as blank; it
        // still advances the line number.
        const size_t comment = line.find("//");
        if (comment != std::string::npos)
            line.erase(comment);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        // Stands when the first word is not "at"; a failing ReadLine replaces it with its own
        // message.
        std::string what = "\"" + w[0] + "\" is not a control line (at T ...)";
        Line c;
        if (w[0] == "at" && ReadLine(w, c, what)) {
            script.lines.push_back(c);
            continue;
        }
        error = ">? line " + std::to_string(number) + ": " + what;
        return false;
    }
    // Apply stops at the first line not yet due, so it needs time order. Lines of equal time keep
    // their file order, and the later one wins where both set the same control.
    std::stable_sort(script.lines.begin(), script.lines.end(),
                     [](const Line& a, const Line& b) { return a.time < b.time; });
    out = std::move(script);
    return true;
}

void VehicleControlScript::Apply(float time, ControlRecord& pad)
{
    // With lines at 1, 2 and 3 s, a first call at 2.5 applies two and leaves next at 2. Each line
    // is written once, so its values hold only while nothing else changes the pad.
    for (; next < lines.size() && lines[next].time <= time; ++next)
        ApplyControlLine(lines[next], pad);
}

void ApplyControlLine(const VehicleControlScript::Line& c, ControlRecord& pad)
{
    using Line = VehicleControlScript::Line;
    // The set bits tell "accel 0", which releases the pedal, from a line that does not mention it.
    if ((c.set & Line::Accel) != 0)
        pad.slots[ControlRecord::kAccelerator].value = c.accel;
    if ((c.set & Line::Brake) != 0)
        pad.slots[ControlRecord::kBrake].value = c.brake;
    if ((c.set & Line::Handbrake) != 0)
        pad.slots[ControlRecord::kHandbrake].down = c.handbrake ? 1 : 0;
    if ((c.set & Line::Boost) != 0)
        pad.slots[ControlRecord::kBoost].down = c.boost ? 1 : 0;
    if ((c.set & Line::Steer) != 0)
        pad.directionA.x = c.steer;
    if ((c.set & Line::Lean) != 0)
        pad.directionA.z = c.lean;
}

bool ReadControlWords(const std::vector<std::string>& w, size_t first, VehicleControlScript::Line& c,
                      std::string& what)
{
    using Line = VehicleControlScript::Line;
    for (size_t at = first; at < w.size(); at += 2) {
        float value = 0.0f;
        // Catches a key left without a value at the end of the line too. Pairs read before a
        // failure have already been stored in c.
        if (at + 1 >= w.size() || !ReadNumber(w[at + 1], value)) {
            what = "\"" + w[at] + "\" needs a number";
            return false;
        }
        const std::string& key = w[at];
        // Switches take exactly 0 or 1; "boost 0.5" matches no branch and ends in the error below.
        const bool onOff = value == 0.0f || value == 1.0f;
        if (key == "accel") {
            c.accel = std::clamp(value, 0.0f, 1.0f);
            c.set |= Line::Accel;
        } else if (key == "brake") {
            c.brake = std::clamp(value, 0.0f, 1.0f);
            c.set |= Line::Brake;
        } else if (key == "steer") {
            c.steer = std::clamp(value, -1.0f, 1.0f);
            c.set |= Line::Steer;
        } else if (key == "lean") {
            c.lean = std::clamp(value, -1.0f, 1.0f);
            c.set |= Line::Lean;
        } else if (key == "handbrake" && onOff) {
            c.handbrake = value != 0.0f;
            c.set |= Line::Handbrake;
        } else if (key == "boost" && onOff) {
            c.boost = value != 0.0f;
            c.set |= Line::Boost;
        } else {
            what = "\"" + key + "\" is not a control (accel, brake, steer, lean, handbrake 0|1, boost 0|1)";
            return false;
        }
    }
    return true;
}
