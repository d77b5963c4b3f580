#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <functional>
#include <string>

class OnlineRaceObject;

/// What the online containers and the online race start read of the network game, which lives
/// above the game (net/): the session's object table, the local player's car and game state, the
/// players' names and the session's alerts, and the pause menu's page. The game module gives it
/// (its least form answers as offline until online play comes); tests script one. Main thread.
class OnlineGameView {
public:
    /// A replicated byte or word once it has arrived.
    struct NetValue {
        bool arrived = false;
        int32_t value = 0;
    };
    /// The local player's game state object (type 8).
    struct GameState {
        NetValue phase;
        NetValue further[2];
        NetValue gridSize;
        NetValue gridSlot;
    };
    /// One object of the table as the car entries read it.
    struct TableObject {
        uint32_t id = 0;
        uint8_t type = 0;
        uint8_t hidden = 0;
        bool hasPosition = false;
        Vec3f position;
        bool hasRotation = false;
        Quat rotation;
        NetValue driver;
    };
    static constexpr uint8_t kCarType = 2;
    static constexpr uint8_t kRaceType = 4;
    static constexpr uint8_t kGameStateType = 8;
    /// The pause menu's online lobby page.
    static constexpr int32_t kLobbyPage = 203;

    virtual ~OnlineGameView() = default;
    /// A session with its object table runs.
    virtual bool HasObjectTable() = 0;
    /// The local player's network id.
    virtual uint32_t LocalNetId() = 0;
    /// The local player's network car exists.
    virtual bool HasLocalCar() = 0;
    /// The local player's game state object; false when it cannot be found.
    virtual bool LocalGameState(GameState& out) = 0;
    /// The table's type lists: one per type up to the highest type it ever held.
    virtual int32_t TypeListCount() = 0;
    /// Every object of the table's type-4 list, from its head, until visit answers false.
    virtual void ForEachRaceObject(const std::function<bool(const OnlineRaceObject&)>& visit) = 0;
    /// The race object of that network id, or null.
    virtual const OnlineRaceObject* FindRaceObject(uint32_t id) = 0;
    /// Every object of the table, from its head.
    virtual void ForEachObject(const std::function<void(const TableObject&)>& visit) = 0;
    /// The player's display name (20 characters at most); false for an unknown id.
    virtual bool PlayerName(int32_t id, std::string& out) = 0;
    /// Posts an alert of the session (logged, and listed for the alert dialog).
    virtual void PostAlert(const char* text, int32_t kind, int32_t argument) = 0;
    /// The pause menu's page, -1 when it is closed.
    virtual int32_t PausePage() = 0;
    /// The pause menu marks the online race as an edited race.
    virtual bool IsEditedOnlineRace() { return false; }
};
