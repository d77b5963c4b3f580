#pragma once

#include "game/gps/RaceServices.h"

class IAManipulator_G;
class MissionStatus_G;

/// The race state and the AI drivers as the registry's race containers read them (the race
/// services' race slot): the AI manager's race status and its drivers. Owned by the AI manager;
/// main thread.
class AiRaceView final : public RaceRunView {
public:
    explicit AiRaceView(IAManipulator_G& drivers) : drivers(drivers) {}
    bool HasStatus() const override { return Status() != nullptr; }
    bool IsIdle() const override;
    bool IsRunning() const override;
    int32_t MissionIndex() const override;
    void SetMissionIndex(int32_t row) override;
    void StartRace(int32_t row, float clock) override;
    /// The player's passages modulo the race's checkpoints plus one.
    int32_t NextCheckpoint() const override;
    bool IsOnline() const override;
    int32_t Scenario() const override;
    int32_t DriverCount() const override;
    /// The driver's pose, and in a helicopter race its helicopter racer's.
    bool GetDriver(int32_t i, Driver& out) override;
    int32_t RaceState() const override;
    bool QuitRequested() const override;
    bool SyncOnlineRaceIndex(const OnlineRaceObject& race) override;
    bool StartOnlineRace(const OnlineRaceObject& race) override;
    /// The race's quit without an argument.
    bool QuitRace() override;

private:
    MissionStatus_G* Status() const;
    IAManipulator_G& drivers;
};
