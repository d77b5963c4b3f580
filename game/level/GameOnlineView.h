#pragma once

#include "game/gps/OnlineGameView.h"
#include "game/gps/OnlineRaceObject.h"

#include <vector>

class GameMissions_G;

/// A replicated race object (GameMissions_G) as the race code reads it.
class NetRaceObject final : public OnlineRaceObject {
public:
    explicit NetRaceObject(const GameMissions_G* race = nullptr) : race(race) {}
    uint32_t NetId() const override;
    bool StartStamp(uint64_t& milliseconds) const override;
    bool StartPoint(Vec2f& out) const override;
    bool CheckpointCount(int32_t& out) const override;
    bool CheckpointPoint(int32_t i, Vec2f& out) const override;
    /// The race mode is the race object's sub-type.
    bool ReadByte(Byte which, int32_t& out) const override;
    bool GridIndex(int32_t& out) const override;

    const GameMissions_G* race;
};

/// The running network game (the session manager's, net/) as the online containers and the race
/// start read it; offline it answers that no session runs. The pause pages come later: it
/// answers no page. Owned by the module's race status host; main thread.
class GameOnlineView final : public OnlineGameView {
public:
    bool HasObjectTable() override;
    uint32_t LocalNetId() override;
    bool HasLocalCar() override;
    bool LocalGameState(GameState& out) override;
    int32_t TypeListCount() override;
    /// The objects given stay valid until the next call.
    void ForEachRaceObject(const std::function<bool(const OnlineRaceObject&)>& visit) override;
    /// Valid until the next call.
    const OnlineRaceObject* FindRaceObject(uint32_t id) override;
    void ForEachObject(const std::function<void(const TableObject&)>& visit) override;
    bool PlayerName(int32_t id, std::string& out) override;
    void PostAlert(const char* text, int32_t kind, int32_t argument) override;
    int32_t PausePage() override { return -1; }
    /// Sets the ready byte of the local player's race status; false without one.
    bool MarkLocalReady();
    /// Clears both bytes of the local player's race status; false without one.
    bool ClearLocalRaceStatus();

private:
    std::vector<NetRaceObject> raceObjects;
    NetRaceObject found;
};
