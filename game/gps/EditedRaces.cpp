/*
 * Builds races from a level's node tree, guided by keywords in the parameter texts of the nodes.
 * ReadEditedRaces walks the tree, and each MISSION_COURSE node becomes one race:
 * ReadEditedRaceKeywords takes the settings from the course node, ReadCourseChildren takes start,
 * checkpoints and end from its direct children, and CloseNearLoop joins the ends before the race
 * is registered. Positions come from PlacementOf, or from a pair of flags through
 * GetCheckpointGate. A number that is missing or cannot be read leaves its field as it was, so the
 * defaults of MissionInfo show through.
 */
#include "game/gps/EditedRaces.h"

#include "engine/collision/CollisionVolData.h"
#include "engine/collision/OrientedBox.h"
#include "engine/maths/Quat.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentParam.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/player/DurationText.h"
#include "worldgen/roads/StockRoads.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// An end within 1 unit of the start (squared, horizontally) closes the race on its start.
constexpr float kLoopReachSq = 1.0f;
constexpr float kSameCoordinate = 0.000001f;
constexpr float kSecondsPerDay = 86400.0f;

// The words start out zeroed, so one that the keyword does not supply reads as empty: Has is false
// for it, and ReadInt and ReadReal refuse it.
struct ParamValues {
    char words[3][kParamWordBytes] = {};
    bool found = false;

    bool Has(int i) const { return words[i][0] != '\0'; }
};

ParamValues ReadParam(UserDefine_Z* own, UserDefine_Z* object, const char* keyword)
{
    ParamValues values;
    values.found = GetAgentParam(own, object, keyword, values.words[0], -1, values.words[1], values.words[2]);
    return values;
}

// Reads the leading number and ignores what follows, so "3x" gives 3. A leading space or plus
// sign, or a value too large for 32 bits, fails and leaves out untouched.
bool ReadInt(const char* word, int32_t& out)
{
    const char* end = word + std::strlen(word);
    return std::from_chars(word, end, out).ec == std::errc();
}

bool ReadReal(const char* word, float& out)
{
    const char* end = word + std::strlen(word);
    float value = 0.0f;
    // The text forms of infinity and not-a-number parse without error, so they are turned away
    // here, before out is written.
    if (std::from_chars(word, end, value).ec != std::errc() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// A pair of reals given whole: the override is on with both values.
void ReadOverride(UserDefine_Z* own, UserDefine_Z* object, const char* keyword, RaceStartOption& option)
{
    const ParamValues values = ReadParam(own, object, keyword);
    float from = 0.0f;
    float to = 0.0f;
    // Both values must be readable before option is touched: a lone or malformed number never
    // switches the override on with half a range.
    if (!values.found || !values.Has(0) || !values.Has(1) || !ReadReal(values.words[0], from) ||
        !ReadReal(values.words[1], to))
        return;
    option = {1, from, to};
}

void ReadTimeOverride(UserDefine_Z* own, UserDefine_Z* object, RaceStartOption& option)
{
    const ParamValues values = ReadParam(own, object, "EditRaceTime");
    if (!values.found || !values.Has(0) || !values.Has(1))
        return;
    // Times are kept as fractions of a day: a parsed 43200 seconds becomes 0.5.
    option = {1, ParseDurationText(values.words[0]) / kSecondsPerDay, ParseDurationText(values.words[1]) / kSecondsPerDay};
}

void ReadIntKeyword(UserDefine_Z* own, UserDefine_Z* object, const char* keyword, int32_t& field)
{
    const ParamValues values = ReadParam(own, object, keyword);
    int32_t value = 0;
    if (values.found && ReadInt(values.words[0], value))
        field = value;
}

bool HasParamText(const Node_Z& node)
{
    return OwnParamText(node) != nullptr || ObjectParamText(node) != nullptr;
}

bool HasKeyword(const Node_Z& node, const char* keyword)
{
    return GetAgentParam(&node, keyword, nullptr, -1, nullptr, nullptr);
}

RaceOrientation OrientationOf(const Mat4x4& matrix)
{
    return {Quat::ToRotationVector(Quat::FromMatrix(matrix)), 1.0f};
}

/// Where a course object stands: the centre of its first collision box when it has one, else
/// its matrix's translation; its gate half width is that box's horizontal half diagonal (0
/// without a box).
struct Placement {
    Vec3f position;
    RaceOrientation orientation;
    float halfWidth = 0.0f;
};

Placement PlacementOf(const Node_Z& node)
{
    Placement place;
    const Mat4x4& matrix = node.GetWorldMatrix();
    place.position = matrix.Translation();
    place.orientation = OrientationOf(matrix);
    const auto* volume = dynamic_cast<const CollisionVol_Z*>(node.object);
    // An object that is absent or not a collision volume fails the cast, and the place keeps the
    // matrix translation with a width of 0.
    if (volume == nullptr || volume->GetData().boxes.empty())
        return place;
    OrientedBox box;
    VolumeBoxWorld(volume->GetData(), 0, matrix, box);
    place.position = box.Centre();
    const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    float extentX = 0.0f;
    float extentZ = 0.0f;
    // Each box axis adds its share along world x and z, which gives the extents of the turned box
    // as seen from above. An upright, unturned box with half extents 3, 2 and 4 gives 3 and 4, so
    // a half width of 5; its height adds nothing.
    for (int i = 0; i < 3; ++i) {
        extentX += std::fabs(box.Axis(i).x) * half[i];
        extentZ += std::fabs(box.Axis(i).z) * half[i];
    }
    place.halfWidth = std::sqrt(extentX * extentX + extentZ * extentZ);
    return place;
}

int32_t RoadAt(const StockRoads& roads, const Vec3f& point)
{
    return roads.GetNearestRoadIndex({point.x, point.z});
}

void ReadCheckpoint(Node_Z& child, const Placement& own, bool popping, const StockRoads& roads, MissionInfo& race)
{
    Placement place = own;
    if (!GetCheckpointGate(child, place.position, place.orientation, place.halfWidth))
        place = own;
    // The road is looked up from the checkpoint's own place, even when the gate position stored
    // below is the middle between two flags.
    race.checkpointRoads.Add(RoadAt(roads, own.position));
    // Roads, kinds, positions, orientations and widths each gain one entry per checkpoint, so the
    // same index means the same checkpoint in all of them; a new list must be filled here too. The
    // popping nodes keep step as well, but only in a race with popping checkpoints.
    race.checkpointKinds.Add(0);
    race.checkpoints.Add(place.position);
    if (popping) {
        race.poppingNodes.Add(child.GetHandle());
        child.Hide(true);
    }
    race.orientations.Add(place.orientation);
    race.checkpointGateWidths.Add(place.halfWidth);
}

void ReadCourseChildren(Node_Z& course, bool popping, const StockRoads& roads, MissionInfo& race)
{
    for (Node_Z* child = course.firstChild; child != nullptr; child = child->nextSibling) {
        // A child without a world matrix has no place to read, and PlacementOf would need that
        // matrix.
        if (!HasParamText(*child) || child->worldMatrix == nullptr)
            continue;
        const Placement place = PlacementOf(*child);
        // The three keywords are tested separately, so one child may be both start and end. Where
        // several children carry the start or end keyword, the last one wins; checkpoints keep the
        // order of the children.
        if (HasKeyword(*child, "editRaceStart")) {
            race.startPosition = place.position;
            race.startRotation = place.orientation;
            race.startRoad = RoadAt(roads, place.position);
            race.startGateWidth = place.halfWidth;
        }
        if (HasKeyword(*child, "editRaceCheck"))
            ReadCheckpoint(*child, place, popping, roads, race);
        if (HasKeyword(*child, "editRaceEnd")) {
            race.endPosition = place.position;
            race.endRotation = place.orientation;
            race.endRoad = RoadAt(roads, place.position);
            race.endGateWidth = place.halfWidth;
        }
    }
}

// An end placed a little off the start means a loop: it is put exactly on the start.
void CloseNearLoop(MissionInfo& race)
{
    // Height is left out of the reach: an end 0.6 off in both x and z (0.72) closes the loop even
    // from well above, while 0.8 in both (1.28) does not. An end already on the start keeps its
    // own rotation. Road and gate width stay those of the end in either case.
    const Vec3f d = race.endPosition - race.startPosition;
    const bool differs = std::fabs(d.x) >= kSameCoordinate || std::fabs(d.y) >= kSameCoordinate ||
                         std::fabs(d.z) >= kSameCoordinate;
    if (differs && d.x * d.x + d.z * d.z < kLoopReachSq) {
        race.endPosition = race.startPosition;
        race.endRotation = race.startRotation;
    }
}

void ReadCourse(GeneratedOfflineVisibleObject& container, Node_Z& course, const StockRoads& roads)
{
    container.races.emplace_back();
    MissionInfo& race = container.races.back();
    race.levelObject = course.GetHandle();
    race.shown = 0;
    race.kind = RaceDesc::kLevelRaceKind;
    race.listWord = MissionInfo::kBuiltListWord;
    // The race has just been appended, so this is its own position in the container's list: 0 for
    // the first.
    race.sourceIndex = static_cast<int32_t>(container.races.size() - 1);
    const bool popping = ReadEditedRaceKeywords(OwnParamText(course), ObjectParamText(course), race);
    ReadCourseChildren(course, popping, roads, race);
    CloseNearLoop(race);
    // Registered last, once the settings, the course and the loop closing are all in place.
    container.RegisterMission(race);
}

} // namespace

bool ReadEditedRaceKeywords(UserDefine_Z* own, UserDefine_Z* object, MissionInfo& race)
{
    const ParamValues name = ReadParam(own, object, "editRaceName");
    if (name.found && name.Has(0))
        std::snprintf(race.name, sizeof(race.name), "%.*s", static_cast<int>(sizeof(race.name) - 1), name.words[0]);
    ReadIntKeyword(own, object, "editRaceNbLoop", race.lapCount);
    // Both keywords set the same count and the later read wins: 2 loops and 3 laps give 3. The lap
    // flag below is derived only after both.
    ReadIntKeyword(own, object, "editRaceNbLap", race.lapCount);
    race.hasLaps = race.lapCount != 0 ? 1 : 0;
    ReadIntKeyword(own, object, "editRaceNbIA", race.aiCount);
    const ParamValues timer = ReadParam(own, object, "editRaceTimer");
    if (timer.found)
        ReadReal(timer.words[0], race.timer);
    ReadIntKeyword(own, object, "editRaceWeatherScenario", race.weatherScenario);
    ReadIntKeyword(own, object, "editRaceScenario", race.raceScenario);
    int32_t mode = -1;
    ReadIntKeyword(own, object, "editRaceMode", mode);
    // A mode outside 0 to 6, or the -1 left by an absent keyword, keeps the race's present mode.
    if (mode >= 0 && mode <= 6)
        race.raceMode = mode;
    const ParamValues elastic = ReadParam(own, object, "editRaceIAElastic");
    // Each value stands alone: when the second cannot be read, the first and third are still set.
    if (elastic.found)
        for (int i = 0; i < 3; ++i)
            ReadReal(elastic.words[i], race.elasticIA[i]);
    // The keyword's presence is enough, whatever values follow it. The answer is returned rather
    // than stored because only the reading of the checkpoints needs it.
    const bool popping = ReadParam(own, object, "EditRacePoppingCheckpoint").found;
    ReadOverride(own, object, "EditRaceFog", race.fog);
    ReadOverride(own, object, "EditRaceClouds", race.cloud);
    ReadOverride(own, object, "EditRaceRain", race.rain);
    ReadTimeOverride(own, object, race.timeOfDay);
    return popping;
}

// Covers first, its later siblings and everything below them, a parent before its children, which
// fixes the order of the races. The walk also goes down into a course node, so a course nested in
// another becomes a race of its own.
void ReadEditedRaces(GeneratedOfflineVisibleObject& container, Node_Z& first, const StockRoads& roads)
{
    for (Node_Z* node = &first; node != nullptr; node = node->nextSibling) {
        if (HasParamText(*node) && HasKeyword(*node, "MISSION_COURSE"))
            ReadCourse(container, *node, roads);
        if (node->firstChild != nullptr)
            ReadEditedRaces(container, *node->firstChild, roads);
    }
}

// Searches depth first, from the given node through its later siblings, so a caller who wants a
// single subtree must pass that subtree's first child. A null start finds nothing.
Node_Z* FindObjectWithParam(Node_Z* object, const char* keyword)
{
    for (Node_Z* node = object; node != nullptr; node = node->nextSibling) {
        if (HasKeyword(*node, keyword))
            return node;
        if (Node_Z* found = node->firstChild != nullptr ? FindObjectWithParam(node->firstChild, keyword) : nullptr)
            return found;
    }
    return nullptr;
}

// Writes its three results only when both flags are found and have a matrix; on false they are
// left alone. A flag keyword on the checkpoint itself takes precedence over one below it.
bool GetCheckpointGate(Node_Z& checkpoint, Vec3f& position, RaceOrientation& orientation, float& halfWidth)
{
    // Only the checkpoint's own subtree: a checkpoint without flags must not take its sibling's.
    Node_Z* below = checkpoint.firstChild;
    const Node_Z* left = HasKeyword(checkpoint, "CP_LEFT") ? &checkpoint : FindObjectWithParam(below, "CP_LEFT");
    const Node_Z* right = HasKeyword(checkpoint, "CP_RIGHT") ? &checkpoint : FindObjectWithParam(below, "CP_RIGHT");
    if (left == nullptr || right == nullptr || left->worldMatrix == nullptr || right->worldMatrix == nullptr)
        return false;
    const Vec3f l = left->GetWorldMatrix().Translation();
    const Vec3f r = right->GetWorldMatrix().Translation();
    const float dx = r.x - l.x;
    const float dz = r.z - l.z;
    halfWidth = 0.5f * std::sqrt(dx * dx + dz * dz);
    position = (l + r) * 0.5f;
    // The gate turns about the vertical only. A right flag 10 towards negative x from the left
    // gives angle 0 and half width 5; towards positive x it gives half a turn, so swapping the
    // flags turns the gate round.
    const float angle = std::atan2(dz, -dx);
    orientation = {Quat::ToRotationVector(Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, angle)), 1.0f};
    return true;
}
