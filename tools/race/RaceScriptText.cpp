/*
 * Parses race text in two independent passes: one fills a MissionInfo from the EMD_ commands, the
 * other collects the points of CourseLine lines. Both split each line into words, count lines from
 * 1 for their messages and build the result in a local that replaces the caller's value only on
 * success. In the EMD_ pass a dispatcher hands each line to small readers that answer just true or
 * false, and the top level turns a false into the message with the line number and command.
 */
#include "tools/race/RaceScriptText.h"

#include "engine/maths/Quat.h"
#include "game/items/MissionInfo.h"
#include "tools/worldtool/WorldToolArgs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <utility>
#include <vector>

namespace {

/// The state flags' low byte of a closed race of the editor.
constexpr uint32_t kClosedState = 0x1C;

// A yaw of 90 degrees becomes about 1.571 radians around the Y axis, in the same form as a
// four-value rotation: the vector and 1.0.
RaceOrientation FromYaw(float degrees)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {Quat::ToRotationVector(Quat::FromAxisAngle(Vec3f{0.0f, 1.0f, 0.0f}, radians)), 1.0f};
}

// Fails when the words run out as well as on a bad number. Values read before the failure stay in
// out, so callers pass a scratch array.
bool ReadFloats(const std::vector<std::string>& words, size_t first, size_t count, float* out)
{
    for (size_t i = 0; i < count; ++i) {
        if (first + i >= words.size() || !WorldToolArgs::ReadFloat(words[first + i], out[i]))
            return false;
    }
    return true;
}

/// A yaw (one value) or a rotation vector and its 1.0 (four values).
bool ReadRotation(const std::vector<std::string>& words, RaceOrientation& out)
{
    float v[4];
    // The count includes the command word, so 2 means one value and 5 means four. With another
    // count the result is false and out is untouched.
    if (words.size() == 2 && ReadFloats(words, 1, 1, v)) {
        out = FromYaw(v[0]);
        return true;
    }
    if (words.size() == 5 && ReadFloats(words, 1, 4, v)) {
        out = {{v[0], v[1], v[2]}, v[3]};
        return true;
    }
    return false;
}

bool ReadCheckpoint(const std::vector<std::string>& words, MissionInfo& race)
{
    // Each optional group counts only when complete: with 4 to 6 values the extra ones must still
    // be numbers, but the rotation keeps its default. Values after the ninth are not read.
    const size_t arguments = words.size() - 1;
    float v[9];
    if (arguments < 3 || !ReadFloats(words, 1, std::min<size_t>(arguments, 9), v))
        return false;
    // A gate kind is a small whole number (0 to 2); anything else would not convert to one.
    if (arguments >= 8 && (v[7] < 0.0f || v[7] > 2.0f || v[7] != std::floor(v[7])))
        return false;
    RaceOrientation rotation;
    if (arguments >= 7)
        rotation = {{v[3], v[4], v[5]}, v[6]};
    // A yaw in ninth place replaces the rotation vector read just above.
    if (arguments >= 9)
        rotation = FromYaw(v[8]);
    // The three arrays grow together, so one index means the same checkpoint in each. They are
    // touched only after the checks have passed.
    race.checkpoints.Add({v[0], v[1], v[2]});
    race.orientations.Add(rotation);
    race.checkpointKinds.Add(arguments >= 8 ? static_cast<int32_t>(v[7]) : 1);
    return true;
}

// Expects at least one word. A command it does not know counts as read, which is how other lines
// inside the race are skipped.
bool ReadLine(const std::vector<std::string>& words, MissionInfo& race)
{
    const std::string& command = words[0];
    float v[3];
    if (command == "EMD_SetStartPos" || command == "EMD_SetEndPos") {
        if (words.size() < 4 || !ReadFloats(words, 1, 3, v))
            return false;
        (command == "EMD_SetStartPos" ? race.startPosition : race.endPosition) = {v[0], v[1], v[2]};
        return true;
    }
    if (command == "EMD_SetStartRot")
        return ReadRotation(words, race.startRotation);
    if (command == "EMD_SetEndRot")
        return ReadRotation(words, race.endRotation);
    if (command == "EMD_SetCheckpoint")
        return ReadCheckpoint(words, race);
    if (command == "EMD_SetNbLoop") {
        int32_t laps = 0;
        if (words.size() < 2 || !WorldToolArgs::ReadInt(words[1], laps))
            return false;
        race.lapCount = laps;
    }
    return true;
}

} // namespace

bool ReadRaceScript(const std::string& text, MissionInfo& out, std::string& error)
{
    // Read into a copy, so that a refused script leaves the caller's race as it was.
    MissionInfo race = out;
    std::istringstream lines(text);
    std::string line;
    bool inRace = false;
    // The number also advances for blank, comment and outside lines, so messages match the line
    // numbers of the text.
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        if (words.empty() || words[0][0] == '/')
            continue;
        if (words[0] == "EMD_Begin") {
            inRace = true;
            continue;
        }
        if (!inRace)
            continue;
        if (words[0] == "EMD_End") {
            // Only the low byte is replaced: a kind of 0x503 becomes 0x51C. Returning here is what
            // limits reading to the first race.
            race.kind = (race.kind & ~0xFFu) | kClosedState;
            out = std::move(race);
            return true;
        }
        if (!ReadLine(words, race)) {
            error = "line " + std::to_string(number) + ": " + words[0] + " has wrong values";
            return false;
        }
    }
    error = inRace ? "the race has no EMD_End" : "no EMD_Begin";
    return false;
}

bool ReadRaceCourseLines(const std::string& text, std::vector<std::vector<Vec3f>>& lines, std::string& error)
{
    std::vector<std::vector<Vec3f>> read;
    std::istringstream input(text);
    std::string line;
    for (int32_t number = 1; std::getline(input, line); ++number) {
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        if (words.empty() || words[0] != "CourseLine")
            continue;
        std::vector<Vec3f> points;
        float v[2];
        // Stops at the first pair that is not two numbers, which leaves fewer points than words
        // and is caught below.
        for (size_t i = 1; i + 1 < words.size() && ReadFloats(words, i, 2, v); i += 2)
            points.push_back({v[0], 0.0f, v[1]});
        // "CourseLine 0 0 10 5" has 5 words and gives 2 points, and 2 * 2 + 1 = 5, so it is
        // accepted. A bad word makes the last comparison fail.
        if (words.size() % 2 != 1 || points.size() < 2 || points.size() * 2 + 1 != words.size()) {
            error = "line " + std::to_string(number) + ": CourseLine needs two or more x z points";
            return false;
        }
        read.push_back(std::move(points));
    }
    lines = std::move(read);
    return true;
}
