/*
 * Answers the online game's queries from plain fields, so a test can put the code that reads a
 * network session into any state without a network. The session hands out its race objects by
 * reference or pointer, and their getters report through their result whether a value has arrived.
 * Nothing is derived between fields: switching off the table flag, for example, leaves the races
 * and objects in place. Alerts run the other way, collected as text for the test to compare.
 */
#pragma once

#include "game/gps/OnlineGameView.h"
#include "game/gps/OnlineRaceObject.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// A race object whose members a test sets: an empty member has not arrived.
class ScriptedRaceObject : public OnlineRaceObject {
public:
    uint32_t NetId() const override { return id; }
    bool StartStamp(uint64_t& out) const override { return Take(stamp, out); }
    bool StartPoint(Vec2f& out) const override { return Take(start, out); }
    bool CheckpointCount(int32_t& out) const override { return Take(count, out); }
    bool CheckpointPoint(int32_t i, Vec2f& out) const override
    {
        // Bounds come from the points themselves, not from count, so a test can announce three
        // checkpoints while only two have arrived; index 2 then fails.
        if (i < 0 || static_cast<size_t>(i) >= points.size())
            return false;
        out = points[static_cast<size_t>(i)];
        return true;
    }
    // The index is not range-checked, so which must be below kByteCount.
    bool ReadByte(Byte which, int32_t& out) const override { return Take(bytes[which], out); }
    bool GridIndex(int32_t& out) const override { return Take(grid, out); }
    bool DescriptionComplete() const override { return complete; }

    /// A race of points (the last the finish) from start, at the stamp, every byte 0 but the race
    /// index.
    static ScriptedRaceObject Race(uint32_t id, Vec2f start, std::vector<Vec2f> points, uint64_t stamp, int32_t index)
    {
        ScriptedRaceObject race;
        race.id = id;
        race.start = start;
        race.points = std::move(points);
        // Counted from the member, because the parameter has already been moved from.
        race.count = static_cast<int32_t>(race.points.size());
        race.stamp = stamp;
        race.grid = 0;
        // Gives each byte a value, so ReadByte succeeds for all of them. The three assignments
        // below must follow this loop or they would be reset to 0.
        for (auto& byte : race.bytes)
            byte = 0;
        race.bytes[kRaceIndex] = index;
        race.bytes[kHour] = 24;
        race.bytes[kWeather] = 10;
        return race;
    }

    uint32_t id = 0;
    std::optional<uint64_t> stamp;
    std::optional<Vec2f> start;
    std::optional<int32_t> count;
    std::vector<Vec2f> points;
    std::optional<int32_t> bytes[kByteCount];
    std::optional<int32_t> grid;
    // Race leaves this false; a test that needs a complete description sets it itself.
    bool complete = false;

private:
    // Leaves out untouched when the value is empty, so a caller's earlier content survives a
    // failed read.
    template <class T, class U>
    static bool Take(const std::optional<T>& value, U& out)
    {
        if (!value)
            return false;
        out = static_cast<U>(*value);
        return true;
    }
};

/// A network game as a test scripts it: its object table, race objects, local car and game
/// state, the players' names, the pause page; the alerts it was given are kept.
class ScriptedOnlineSession : public OnlineGameView {
public:
    bool HasObjectTable() override { return table; }
    uint32_t LocalNetId() override { return localId; }
    bool HasLocalCar() override { return localCar; }
    bool LocalGameState(GameState& out) override
    {
        if (!hasState)
            return false;
        out = state;
        return true;
    }
    int32_t TypeListCount() override { return typeLists; }
    void ForEachRaceObject(const std::function<bool(const OnlineRaceObject&)>& visit) override
    {
        // Visits in the order of the vector and stops as soon as the visitor answers false.
        for (const ScriptedRaceObject& race : races)
            if (!visit(race))
                return;
    }
    const OnlineRaceObject* FindRaceObject(uint32_t id) override
    {
        // With duplicate ids the first race wins. The pointer refers into races, so adding or
        // removing races can invalidate it.
        for (const ScriptedRaceObject& race : races)
            if (race.id == id)
                return &race;
        return nullptr;
    }
    void ForEachObject(const std::function<void(const TableObject&)>& visit) override
    {
        for (const TableObject& object : objects)
            visit(object);
    }
    bool PlayerName(int32_t id, std::string& out) override
    {
        const auto found = names.find(id);
        if (found == names.end())
            return false;
        out = found->second;
        return true;
    }
    void PostAlert(const char* text, int32_t kind, int32_t argument) override
    {
        // Joins the three parts with spaces: text "Go", kind 2 and argument 5 are kept as "Go 2
        // 5".
        alerts.push_back(std::string(text) + " " + std::to_string(kind) + " " + std::to_string(argument));
    }
    int32_t PausePage() override { return page; }
    bool IsEditedOnlineRace() override { return edited; }

    /// A game state whose phase and two further bytes have arrived, with a grid of size and slot.
    void SetGameState(int32_t phase, int32_t gridSize, int32_t gridSlot)
    {
        // Without this LocalGameState keeps failing, whatever state holds.
        hasState = true;
        state.phase = {true, phase};
        state.further[0] = {true, 0};
        state.further[1] = {true, 0};
        state.gridSize = {true, gridSize};
        state.gridSlot = {true, gridSlot};
    }

    bool table = true;
    uint32_t localId = 1;
    bool localCar = true;
    bool hasState = false;
    GameState state;
    int32_t typeLists = 9;
    std::vector<ScriptedRaceObject> races;
    std::vector<TableObject> objects;
    std::map<int32_t, std::string> names;
    std::vector<std::string> alerts;
    int32_t page = -1;
    bool edited = false;
};
