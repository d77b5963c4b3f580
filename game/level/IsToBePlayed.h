#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "game/career/RaceRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// An entry of the module's multi-game list. "AddMultiGame" gives its head: the name key, two
/// numbers, the handles of its levels and one more number. The menus then fill what the play
/// queue launches: the level to play and the characters of up to four players (an empty name
/// ends the list), with the race record it plays (may be none).
struct MultiGameEntry {
    static constexpr size_t kLevelChars = 36;
    static constexpr size_t kCharacterChars = 9;
    static constexpr int kMaxPlayers = 4;

    NameKey_Z key = 0;
    int32_t first = 0;
    int32_t second = 0;
    std::vector<uint32_t> values;
    int32_t last = 0;
    char levelName[kLevelChars] = {};
    char characters[kMaxPlayers][kCharacterChars] = {};
    RaceRecord* record = nullptr;
};

/// What the menus have queued to be played next: a championship of races taken in turns by the
/// local players, or one edited multi-game entry. At most one exists, owned by the game-state
/// record; it survives level loads. Main thread.
class IsToBePlayed {
public:
    static constexpr int kMaxPlayers = 4;
    static constexpr size_t kPlayerNameChars = 256;
    /// The fade to black that precedes the launch (seconds).
    static constexpr float kLaunchFadeSeconds = 0.2f;

    IsToBePlayed();
    virtual ~IsToBePlayed() = default;
    IsToBePlayed(const IsToBePlayed&) = delete;
    IsToBePlayed& operator=(const IsToBePlayed&) = delete;

    /// Writes the launch line of the next level into the level agent's first queued line and
    /// starts the fade to black after which the level agent runs it.
    virtual void Play() { }

    /// Player names by index 0 to 3; another index reads an empty name and writes nothing.
    void SetPlayerName(int index, const char* name);
    const char* GetPlayerName(int index) const;
    void SetPlayerCount(int32_t count) { playerCount = count; }
    int32_t GetPlayerCount() const { return playerCount; }
    void SetValue(int32_t value) { this->value = value; }
    int32_t GetValue() const { return value; }

protected:
    /// Starts the front layer's fade to black, sets the mission manager's launch mode.
    static void StartLaunch(int32_t launchMode);

private:
    char playerNames[kMaxPlayers][kPlayerNameChars] = {};
    int32_t value = 0;
    int32_t playerCount = 0;
};

/// A championship: races (level index and race record) played in turn by each player; the
/// front race leaves the lists once every player has had a turn.
class ChampionshipToBePlayed : public IsToBePlayed {
public:
    static constexpr float kUnset = -1.0f;
    static constexpr int32_t kLaunchMode = 2;

    explicit ChampionshipToBePlayed(int32_t source = 0)
        : source(source)
    {
    }
    void Play() override;

    void AddRace(int32_t levelIndex, RaceRecord* record);
    /// Removes the first race with that level index.
    void RemoveLevel(int32_t levelIndex);
    /// The next player's turn; after the last player the front race goes and the round goes up.
    void Advance();
    /// The current player's result is the front race's time, added to the player's total.
    void RecordResult();
    bool IsLastRace() const { return currentPlayer + 1 >= GetPlayerCount(); }
    bool IsLastOfAll() const { return levels.size() == 1 && IsLastRace(); }
    void ResetResults();

    int32_t GetRound() const { return round; }
    int32_t GetCurrentPlayer() const { return currentPlayer; }
    size_t RaceCount() const { return levels.size(); }
    float GetLastResult(int player) const { return lastResults[player & 3]; }
    float GetTotal(int player) const { return totals[player & 3]; }
    bool IsStarted() const { return started != 0; }
    int32_t GetSource() const { return source; }

private:
    int32_t source = 0;
    int32_t round = 0;
    int32_t currentPlayer = 0;
    std::vector<int32_t> levels;
    std::vector<RaceRecord*> races;
    float lastResults[kMaxPlayers] = {kUnset, kUnset, kUnset, kUnset};
    float totals[kMaxPlayers] = {kUnset, kUnset, kUnset, kUnset};
    std::vector<int32_t> results;
    uint8_t resultPending = 0;
    uint8_t started = 0;
};

/// One entry of the module's multi-game list played by its players at once.
class MultiGameToBePlayed : public IsToBePlayed {
public:
    static constexpr int32_t kLaunchMode = 0;

    void Play() override;
    /// The menus count entries from 1.
    void SetEntry(int32_t index) { entryIndex = index - 1; }
    int32_t GetEntry() const { return entryIndex; }
    void SetRaceRecord(RaceRecord* record) { this->record = record; }
    /// The rank of every score (higher is better): equal scores share a rank and the next lower
    /// score has the next rank.
    static std::vector<int32_t> Ranks(const std::vector<int32_t>& scores);
    /// The launch line of an entry: "PlayLevel level character" for one player, else
    /// "PlayLevelMulti level" and every character name.
    static void FormatLaunchLine(const MultiGameEntry& entry, char* out, size_t size);

    std::vector<int32_t> scores;

private:
    RaceRecord* record = nullptr;
    int32_t entryIndex = -1;
};
