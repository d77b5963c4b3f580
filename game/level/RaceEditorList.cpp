/*
 * Keeps the edited races in one list and marks the one being built by its index, which stays right
 * when more races are appended. Begin appends and selects a race, the caller fills it through
 * Current, and End completes it with CloseRace and deselects it.
 */
#include "game/level/RaceEditorList.h"

#include "engine/maths/Quat.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Each axis is tested on its own: a gap of 1e-6 on one of them is enough.
bool EndDiffersFromStart(const RaceDesc& race)
{
    const float dx = race.endPosition.x - race.startPosition.x;
    const float dy = race.endPosition.y - race.startPosition.y;
    const float dz = race.endPosition.z - race.startPosition.z;
    return std::fabs(dx) >= 1e-6f || std::fabs(dy) >= 1e-6f || std::fabs(dz) >= 1e-6f;
}

} // namespace

bool RaceEditorList::Begin()
{
    if (current >= 0)
        return false;
    current = static_cast<int32_t>(AppendNewRaceDesc(races));
    return true;
}

uint32_t RaceEditorList::Append(const char* name)
{
    const uint32_t index = AppendNewRaceDesc(races);
    std::snprintf(races[index].name, sizeof(races[index].name), "%s", name);
    return index;
}

RaceDesc* RaceEditorList::Current()
{
    return current >= 0 && static_cast<size_t>(current) < races.size() ? &races[static_cast<size_t>(current)] : nullptr;
}

void RaceEditorList::End()
{
    if (RaceDesc* race = Current())
        CloseRace(*race);
    current = -1;
}

void RaceEditorList::Remove(uint32_t index)
{
    if (index >= races.size())
        return;
    races.erase(races.begin() + index);
    // The index follows its race: with current at 3, removing race 1 makes it 2, and removing race
    // 3 leaves no race being built.
    if (current == static_cast<int32_t>(index))
        current = -1;
    else if (current > static_cast<int32_t>(index))
        --current;
}

void CloseRace(RaceDesc& race)
{
    if (race.lapCount != 0 && EndDiffersFromStart(race)) {
        // A loop ends where it starts: the old end becomes its last gate, of the last gate's kind.
        const uint32_t count = race.checkpointKinds.GetCount();
        const int32_t kind = count > 0 ? race.checkpointKinds[count - 1] : 1;
        // The old end must be stored before it is overwritten below. Closing the race again adds
        // no gate, since its end then equals its start.
        race.checkpoints.Add(race.endPosition);
        race.orientations.Add(race.endRotation);
        race.checkpointKinds.Add(kind);
        race.endPosition = race.startPosition;
        race.endRotation = race.startRotation;
    }
    if (race.timer == 0.0f && race.checkTimeBonus == 0.0f && race.aiCount == 0)
        race.timer = RaceEditorList::kDefaultTimer;
    // Only the low byte is replaced: 0x1234 becomes 0x121C.
    race.kind = (race.kind & ~0xFFu) | RaceEditorList::kClosedState;
}

RaceOrientation RotationFromYaw(float degrees)
{
    // 90 degrees is about 1.571 radians and gives the vector (0, 1.571, 0).
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    RaceOrientation orientation;
    orientation.rotation = Quat::ToRotationVector(Quat::FromAxisAngle(Vec3f{0.0f, 1.0f, 0.0f}, radians));
    orientation.w = 1.0f;
    return orientation;
}
