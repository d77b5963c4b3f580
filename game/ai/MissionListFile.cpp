/*
 * Turns race descriptions and points of interest into brace-structured text, writes that text out,
 * and checks a description against the rules of its scenario. The text helpers append to one
 * string passed down by reference, and each text is complete before it goes to
 * WriteOutputTextFile. For checking, CheckMissionList picks a rule list by raceScenario, ApplyAll
 * runs it and Apply tests or corrects one field. Corrections are made in place, so text built
 * afterwards shows the corrected values.
 */
#include "game/ai/MissionListFile.h"

#include "engine/io/OutputTextFile.h"

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

void Add(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats into a fixed 256-byte buffer. vsnprintf returns the length the full text would have had,
// so the count is capped: a 300-character result appends its first 255 and loses its end. A
// negative return, a formatting error, appends nothing.
void Add(std::string& out, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0)
        out.append(line, static_cast<size_t>(std::min(n, int(sizeof line) - 1)));
}

// Reads at most kNameBytes - 1 bytes, so a name without a terminator is not overrun. The unsigned
// conversion matters: as signed chars, bytes from 0x80 up would compare below 0x20 and become '_';
// here they pass unchanged.
std::string SafeName(const char* name)
{
    std::string out;
    for (size_t i = 0; i < RaceDesc::kNameBytes - 1 && name[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        out += c < 0x20 || c == 0x7F || c == '"' ? '_' : static_cast<char>(c);
    }
    return out;
}

void AddRotation(std::string& out, const char* key, const RaceOrientation& r)
{
    Add(out, "{ %s %f %f %f %f }\n", key, double(r.rotation.x), double(r.rotation.y), double(r.rotation.z),
        double(r.w));
}

void AddFilter(std::string& out, const char* key, const DynArray_Z<int32_t, 32>& values)
{
    // Each value brings its own leading space and none precedes the closing brace: 3 and 7 give "{
    // key 3 7}", an empty list gives "{ key}". Appending value by value keeps a long list clear of
    // the buffer limit in Add.
    out += "{ ";
    out += key;
    for (int32_t v : values)
        Add(out, " %d", int(v));
    out += "}\n";
}

void AddMission(std::string& out, const RaceDesc& r)
{
    out += "{ Mission\n";
    Add(out, "{ type %d }\n", int(r.kind));
    out += "{ name \"" + SafeName(r.name) + "\" }\n";
    Add(out, "{ score %f }\n", double(r.score));
    Add(out, "{ timer %f }\n", double(r.timer));
    Add(out, "{ checkTimeBonus %f }\n", double(r.checkTimeBonus));
    Add(out, "{ start %f %f %f }\n", double(r.startPosition.x), double(r.startPosition.y), double(r.startPosition.z));
    Add(out, "{ length %f }\n", double(r.length));
    Add(out, "{ nbIA %d }\n", int(r.aiCount));
    Add(out, "{ elasticIA %f %f %f }\n", double(r.elasticIA[0]), double(r.elasticIA[1]), double(r.elasticIA[2]));
    Add(out, "{ nbLoop %d }\n", int(r.lapCount));
    Add(out, "{ weather %d }\n", int(r.weatherScenario));
    Add(out, "{ raceScenario %d }\n", int(r.raceScenario));
    AddRotation(out, "startRot", r.startRotation);
    for (const Vec3f& p : r.checkpoints)
        Add(out, "{ check %f %f %f }\n", double(p.x), double(p.y), double(p.z));
    for (const RaceOrientation& o : r.orientations)
        AddRotation(out, "checkRot", o);
    for (int32_t zone : r.zoneCrossIdx)
        Add(out, "{ zoneCrossIdx %d }\n", int(zone));
    AddFilter(out, "filterVehicule", r.filterIA);
    AddFilter(out, "PlayerForbiddenVehiculeFilter", r.forbiddenVehicles);
    AddFilter(out, "PlayerForbiddenClassFilter", r.forbiddenClasses);
    AddFilter(out, "PlayerForbiddenLevelFilter", r.forbiddenGroups);
    Add(out, "{ end %f %f %f }\n", double(r.endPosition.x), double(r.endPosition.y), double(r.endPosition.z));
    AddRotation(out, "endRot", r.endRotation);
    out += "}\n";
}

enum class Rule { AiNeeded, NoAi, TimerNeeded, NoTimer, NoBonus, CheckpointsNeeded, NoCheckpoints, LapsNeeded, NoLaps,
                  SamePlace, DifferentPlaces };

/// Applies one rule; false when the description broke it.
bool Apply(Rule rule, RaceDesc& r)
{
    const float dx = r.endPosition.x - r.startPosition.x;
    const float dz = r.endPosition.z - r.startPosition.z;
    // Height is ignored and the limit is on the squared distance: dx 1 and dz 0 count as the same
    // place, dx 1 and dz 1 give 2 and do not.
    const bool samePlace = dx * dx + dz * dz <= 1.0f;
    // Rules on a number overwrite the offending field and still answer false, so a second pass
    // accepts the same description. Checkpoint and place rules only report, and keep failing until
    // the description itself changes.
    switch (rule) {
    case Rule::AiNeeded:
        if (r.aiCount != 0)
            return true;
        r.aiCount = 3;
        return false;
    case Rule::NoAi:
        if (r.aiCount == 0)
            return true;
        r.aiCount = 0;
        return false;
    case Rule::TimerNeeded:
        if (r.timer != 0.0f)
            return true;
        r.timer = 120.0f;
        return false;
    case Rule::NoTimer:
        if (r.timer == 0.0f)
            return true;
        r.timer = 0.0f;
        return false;
    case Rule::NoBonus:
        if (r.checkTimeBonus == 0.0f)
            return true;
        r.checkTimeBonus = 0.0f;
        return false;
    case Rule::CheckpointsNeeded:
        return r.checkpoints.GetCount() != 0;
    case Rule::NoCheckpoints:
        return r.checkpoints.GetCount() == 0;
    case Rule::LapsNeeded:
        if (r.lapCount != 0)
            return true;
        r.lapCount = 3;
        return false;
    case Rule::NoLaps:
        if (r.lapCount == 0)
            return true;
        r.lapCount = 0;
        return false;
    case Rule::SamePlace:
        return samePlace;
    case Rule::DifferentPlaces:
        return !samePlace;
    }
    return false;
}

bool ApplyAll(std::initializer_list<Rule> rules, RaceDesc& r)
{
    bool ok = true;
    // Apply stands left of && so that it runs for every rule; with the operands swapped, the first
    // failure would skip the later corrections.
    for (Rule rule : rules)
        ok = Apply(rule, r) && ok;
    return ok;
}

} // namespace

std::string MissionListText(const RaceDescArray& races)
{
    std::string out = "{ Missions\n";
    for (const RaceDesc& r : races)
        AddMission(out, r);
    out += "}\n";
    return out;
}

std::string MissionStatisticsText(const RaceDescArray& races)
{
    std::string out;
    // Only the low byte is printed here, while the mission list prints the whole value: kind
    // 0x0103 gives 3 here and 259 there.
    for (const RaceDesc& r : races)
        Add(out, "%u;%f\n", unsigned(r.kind & 0xFFu), double(r.score));
    return out;
}

std::string PointsOfInterestText(const std::vector<GenWorldTerrain_Z::PointOfInterest>& points)
{
    std::string out = "{ PointOfInterests\n";
    for (const auto& p : points) {
        out += "{ POI\n";
        Add(out, "{ type %d }\n", int(p.kind));
        out += "{ name \"\" }\n";
        Add(out, "{ pos %f %f %f }\n", double(p.position.x), double(p.position.y), double(p.position.z));
        out += "}\n";
    }
    out += "}\n";
    return out;
}

bool WriteMissionList(const RaceDescArray& races, std::string_view outputFolder, std::string_view name,
                      const char* command)
{
    // The statistics are written only once the list itself succeeded, and their own result is
    // dropped.
    if (WriteOutputTextFile(name, outputFolder, MissionListText(races), command))
        WriteOutputTextFile("stat.txt", outputFolder, MissionStatisticsText(races), command);
    return true;
}

bool WritePointsOfInterest(std::string_view name, std::string_view outputFolder,
                           const std::vector<GenWorldTerrain_Z::PointOfInterest>& points)
{
    return WriteOutputTextFile(name, outputFolder, PointsOfInterestText(points), "SavePointOfInterest");
}

void SortPointsOfInterest(std::vector<GenWorldTerrain_Z::PointOfInterest>& points)
{
    // After pass i, slot i holds the lowest kind still left. A swap can reverse equals: kinds 2a,
    // 2b, 1 become 1, 2b, 2a.
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t k = i + 1; k < points.size(); ++k) {
            if (points[k].kind < points[i].kind)
                std::swap(points[k], points[i]);
        }
    }
}

bool CheckMissionList(RaceDesc& r)
{
    using R = Rule;
    // Scenario 4 with five AI racers, timer 0, no laps, no checkpoints and separate ends gets
    // aiCount 0 and timer 120 and answers false; a second call answers true. The rules within a
    // list touch different fields, so their order does not alter the outcome.
    switch (r.raceScenario) {
    case 1:
        return ApplyAll({R::AiNeeded, R::NoTimer, R::NoBonus, R::NoLaps, R::DifferentPlaces, R::NoCheckpoints}, r);
    case 2:
        return ApplyAll({R::AiNeeded, R::NoTimer, R::NoBonus, R::NoLaps, R::DifferentPlaces, R::CheckpointsNeeded}, r);
    case 3:
        return ApplyAll({R::AiNeeded, R::NoTimer, R::NoBonus, R::CheckpointsNeeded}, r);
    case 4:
        return ApplyAll({R::NoAi, R::TimerNeeded, R::NoLaps, R::DifferentPlaces, R::NoCheckpoints}, r);
    case 6:
        return ApplyAll({R::AiNeeded, R::NoTimer, R::LapsNeeded, R::SamePlace, R::CheckpointsNeeded}, r);
    case 7:
        return ApplyAll({R::AiNeeded, R::NoTimer, R::NoBonus}, r);
    case 8:
        return ApplyAll({R::AiNeeded, R::CheckpointsNeeded, R::NoTimer, R::NoBonus, R::SamePlace, R::LapsNeeded}, r);
    case 11:
        return ApplyAll({R::AiNeeded, R::DifferentPlaces, R::NoTimer, R::NoBonus, R::NoLaps}, r);
    case 13:
        return ApplyAll({R::AiNeeded, R::DifferentPlaces, R::TimerNeeded, R::NoLaps}, r);
    case 5: case 9: case 10:
        return true;
    default:
        return false;
    }
}
