/*
 * Turns the text of a pilot script into a PilotScript, one keyword line at a time, and stops at
 * the first line that is wrong. Parse splits each line into words, PilotScriptLine acts on the
 * first, and a state line hands the rest to PilotScriptStateWords. Both return what is wrong as
 * text, empty for success, and Parse adds the line number.
 */
#include "tools/vehicles/PilotScript.h"

#include "tools/vehicles/VehicleParamText.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace {

constexpr const char* kPilotScriptMarkers[] = {"IK_RIGHTFOOT", "IK_LEFTFOOT", "IK_RIGHTHAND", "IK_LEFTHAND"};

// Whole numbers are read as floats, so the floor test refuses 2.5, and NaN too, as it is unequal
// to itself. Testing the range before the cast keeps infinity and huge values away from it.
bool PilotScriptInt(const std::string& word, int32_t low, int32_t high, int32_t& out)
{
    float value = 0.0f;
    if (!ReadToolFloat(word, value) || value != std::floor(value) || value < static_cast<float>(low) ||
        value > static_cast<float>(high))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Written as a negated range because a NaN fails both comparisons and so is refused; testing for
// value < low or value > high would let it in.
bool PilotScriptFloat(const std::string& word, float low, float high, float& out)
{
    float value = 0.0f;
    if (!ReadToolFloat(word, value) || !(value >= low && value <= high))
        return false;
    out = value;
    return true;
}

/// The words of a "state" line after its seconds; what is wrong, or empty.
std::string PilotScriptStateWords(const std::vector<std::string>& words, PilotScript::State& state)
{
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& key = words[i];
        if (key == "air" || key == "pedals" || key == "reverse" || key == "wreck") {
            (key == "air" ? state.air : key == "pedals" ? state.pedals : key == "reverse" ? state.reverse : state.wreck) = true;
            continue;
        }
        if (i + 1 >= words.size())
            return key + " needs a value";
        // Takes the value and steps over it: in "state 2 speed 10 air" the key at index 2 uses
        // index 3, and the loop goes on at 4 with "air".
        const std::string& value = words[++i];
        bool good = false;
        if (key == "speed")
            good = PilotScriptFloat(value, 0.0f, 1000.0f, state.speed);
        else if (key == "steer")
            good = PilotScriptFloat(value, -1.0f, 1.0f, state.steer);
        else if (key == "lean")
            good = PilotScriptFloat(value, -1.0f, 1.0f, state.lean);
        else if (key == "height")
            good = PilotScriptFloat(value, 0.0f, 10000.0f, state.height);
        else if (key == "vspeed")
            good = PilotScriptFloat(value, -1000.0f, 1000.0f, state.verticalSpeed);
        else if (key == "shock")
            good = PilotScriptFloat(value, 0.0f, 100000.0f, state.shock);
        else if (key == "contact") {
            int32_t contact = 0;
            good = PilotScriptInt(value, 0, 1, contact);
            state.contact = contact != 0;
        } else
            return "unknown state word \"" + key + "\"";
        if (!good)
            return "bad " + key + " \"" + value + "\"";
    }
    return {};
}

std::string PilotScriptLine(const std::vector<std::string>& words, PilotScript& script)
{
    const std::string& key = words[0];
    if (key == "kind")
        return words.size() == 2 && PilotScriptInt(words[1], 0, 10, script.kind) ? "" : "kind needs N from 0 to 10";
    if (key == "category")
        return words.size() == 2 && PilotScriptInt(words[1], -1, 7, script.category) ? "" : "category needs N from -1 to 7";
    if (key == "step")
        return words.size() == 2 && PilotScriptFloat(words[1], 1e-4f, 0.5f, script.step) ? ""
                                                                                     : "step needs SECONDS above 0, at most 0.5";
    if (key == "length")
        return words.size() == 2 && PilotScriptFloat(words[1], 1e-3f, 3600.0f, script.length) ? "" : "length needs SECONDS above 0";
    if (key == "topspeed")
        return words.size() == 2 && PilotScriptFloat(words[1], 1.0f, 10000.0f, script.topSpeed) ? "" : "topspeed needs KMH above 1";
    if (key == "marker") {
        PilotScript::Marker marker;
        // The squared length is finite only if all three coordinates are, so this one test refuses
        // infinities and NaN, and also values near 1e20, whose squares overflow a float.
        if (words.size() != 5 || !ReadToolFloat(words[2], marker.position.x) || !ReadToolFloat(words[3], marker.position.y) ||
            !ReadToolFloat(words[4], marker.position.z) || !std::isfinite(marker.position.LengthSq()))
            return "marker needs NAME X Y Z";
        bool known = false;
        for (const char* name : kPilotScriptMarkers)
            known = known || words[1] == name;
        if (!known)
            return "no IK marker \"" + words[1] + "\"";
        marker.name = words[1];
        script.markers.push_back(marker);
        return {};
    }
    if (key == "state") {
        // Each line starts from the defaults; nothing carries over from the state before it.
        PilotScript::State state;
        if (words.size() < 2 || !PilotScriptFloat(words[1], 1e-4f, 3600.0f, state.seconds))
            return "state needs SECONDS above 0";
        const std::string what = PilotScriptStateWords(words, state);
        if (what.empty())
            script.states.push_back(state);
        return what;
    }
    return "unknown line \"" + key + "\"";
}

} // namespace

// Must round as RunPilotFrames does, or the limit would be tested against another number of
// frames. Two states of 0.05 s at 1/30 s give 2 + 2 = 4 frames, not 3, since each state rounds up
// by itself.
int64_t PilotScript::CountFrames() const
{
    int64_t frames = 0;
    for (const State& state : states)
        frames += static_cast<int64_t>(std::ceil(state.seconds / step - 1e-4f));
    return frames;
}

bool PilotScript::Parse(std::string_view text, PilotScript& out, std::string& error)
{
    PilotScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Lines without words are counted too, so the number matches the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> words = SplitToolLine(line);
        if (words.empty())
            continue;
        const std::string what = PilotScriptLine(words, script);
        if (!what.empty()) {
            error = ">? line " + std::to_string(number) + ": " + what;
            return false;
        }
    }
    // Waits for the last line because a step line may come after the states and still applies to
    // all of them.
    if (script.CountFrames() > kMaxFrames) {
        error = ">? the states last more than " + std::to_string(kMaxFrames) + " frames";
        return false;
    }
    out = std::move(script);
    return true;
}
