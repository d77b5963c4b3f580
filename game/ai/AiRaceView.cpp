/*
 * Answers the race containers' questions from the AI manager: race state comes from the status
 * object in its context, driver poses from its driver records. The view keeps no state of its own
 * and looks the status up again on each call, so a status that is replaced or removed is noticed
 * at once. Without a status, queries return a neutral value such as false, 0 or -1, and commands
 * do nothing.
 */
#include "game/ai/AiRaceView.h"

#include "game/ai/AiClasses.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/RaceStatusHost.h"

#include <algorithm>

MissionStatus_G* AiRaceView::Status() const
{
    return drivers.context.status;
}

bool AiRaceView::IsIdle() const
{
    const MissionStatus_G* status = Status();
    // A missing status counts as idle, and so do both state 0 and state 1.
    return status == nullptr || status->state == 0 || status->state == 1;
}

bool AiRaceView::IsRunning() const
{
    const MissionStatus_G* status = Status();
    return status != nullptr && status->running != 0;
}

int32_t AiRaceView::MissionIndex() const
{
    const MissionStatus_G* status = Status();
    return status != nullptr ? status->currentRace : -1;
}

void AiRaceView::SetMissionIndex(int32_t row)
{
    if (MissionStatus_G* status = Status())
        status->currentRace = row;
}

void AiRaceView::StartRace(int32_t row, float clock)
{
    // The offer's game clock stamps the start when no host gives the network clock.
    MissionStatus_G* status = Status();
    if (status == nullptr)
        return;
    // The clock is in seconds and the stamp in milliseconds: 12.5 becomes 12500. A negative clock
    // is raised to 0 first, because converting a negative float to an unsigned integer is
    // undefined.
    const uint64_t now = status->host != nullptr ? status->host->ClockMilliseconds()
                                                 : static_cast<uint64_t>(std::max(clock, 0.0f) * 1000.0f);
    status->StartRace(row, now, status->lastOption);
}

int32_t AiRaceView::NextCheckpoint() const
{
    const MissionStatus_G* status = Status();
    const MissionInfo* race = status != nullptr ? status->GetCurrentMission() : nullptr;
    if (race == nullptr)
        return 0;
    // The added one keeps the divisor above zero for a race without checkpoints. With 4
    // checkpoints and 7 passages the result is 7 % 5 = 2.
    return status->ownRacer.passed % (static_cast<int32_t>(race->checkpoints.GetCount()) + 1);
}

bool AiRaceView::IsOnline() const
{
    const MissionStatus_G* status = Status();
    return status != nullptr && status->online != 0;
}

int32_t AiRaceView::Scenario() const
{
    const MissionStatus_G* status = Status();
    return status != nullptr ? status->Scenario() : -1;
}

int32_t AiRaceView::DriverCount() const
{
    return drivers.DriverCount();
}

bool AiRaceView::GetDriver(int32_t i, Driver& out)
{
    if (i < 0 || i >= drivers.DriverCount() || i >= IAManipulator_G::kMaxDrivers)
        return false;
    AIDriver& driver = drivers.Driver(i);
    // The pointers handed out refer to the manager's own records, so they must not be used after
    // those records go away.
    out.source = &driver;
    out.position = driver.position;
    out.rotation = driver.ShownRotation();
    out.velocity = driver.kinematicVelocity;
    out.model = driver.vehicleModel;
    out.vehicle = &driver.vehicle;
    out.helicopter = &driver;
    out.helicopterPosition = driver.position;
    out.helicopterRotation = driver.orientation;
    // The pose fields above still come from the driver record; only the three helicopter fields
    // are replaced here.
    if (drivers.simpleMode != 0) {
        // A helicopter race shows the helicopter racers; the driver records stay unused.
        const SimpleAIDriver& helicopter = drivers.simpleDrivers[i];
        out.helicopter = &helicopter;
        out.helicopterPosition = helicopter.position;
        out.helicopterRotation = helicopter.orientation;
    }
    return true;
}

int32_t AiRaceView::RaceState() const
{
    const MissionStatus_G* status = Status();
    return status != nullptr ? status->state : 0;
}

bool AiRaceView::QuitRequested() const
{
    const MissionStatus_G* status = Status();
    return status != nullptr && status->quitFlag != 0;
}

bool AiRaceView::SyncOnlineRaceIndex(const OnlineRaceObject& race)
{
    MissionStatus_G* status = Status();
    return status != nullptr && status->SyncOnlineRaceIndex(race);
}

bool AiRaceView::StartOnlineRace(const OnlineRaceObject& race)
{
    MissionStatus_G* status = Status();
    return status != nullptr && status->StartOnlineRace(race);
}

bool AiRaceView::QuitRace()
{
    MissionStatus_G* status = Status();
    return status != nullptr && status->QuitMission(false);
}
