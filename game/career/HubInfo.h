#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"
#include "game/ai/HubElement.h"
#include "game/items/MissionInfo.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

/// A vista point of a hub: shown to the player, found there, and its identifier (the text number
/// of its name; -1 in a new entry).
struct VistaPoint {
    uint8_t revealed = 0;
    uint8_t found = 0;
    int32_t id = -1;
};

/// A vehicle livery placed in a hub, in its least form: shown, obtained, the vehicle it dresses
/// and how it is won (0 "ALWAYS", 1 picked up in the world, 2 won in a race).
struct HubLivery {
    uint8_t revealed = 0;
    uint8_t unlocked = 0;
    NameKey_Z vehicleKey = 0;
    int32_t unlockKind = 0;
};

/// A hub of the career map: its name, its number (the uid that the hub script's
/// "SetHubTargetInfos" hands out; -1 until then), where a teleport to it puts the player (spawn
/// position) and the point the player then faces, the score that opens it, and its tutorial,
/// career and challenge races as indices into the level's race list. Each hub volume of the level
/// makes one record when it joins the world; the hub script then fills it.
struct HubInfo {
    static constexpr size_t kNameChars = 256;
    /// The three race tables of a hub, in the order a race's hub kind is looked up.
    enum RaceKind : int32_t { kTutorial = 0, kCareer = 1, kChallenge = 2, kNoKind = 3 };

    char name[kNameChars] = {};
    int32_t number = -1;
    /// The key of the hub's name, by which the hub commands and the unlock rules find it.
    uint32_t nameKey = 0;
    /// The hub volume that made the record; none for a record made otherwise.
    Handle_Z agent;
    Vec3f spawn{0.0f, 0.0f, 0.0f};
    Vec3f target{0.0f, 0.0f, 1.0f};
    /// The text number of the hub's name on the profile pages.
    int32_t nameTextId = -1;
    /// The career score that opens the hub (below 0 it stays closed), as the hub script set it,
    /// and the race that must have a medal first (-1: none).
    int32_t neededScore = -1;
    int32_t initialNeededScore = -1;
    int32_t prerequisiteRace = -1;
    /// Race indices of the level's race list, each at most once per table, in command order.
    std::vector<int32_t> tutorialRaces;
    std::vector<int32_t> careerRaces;
    std::vector<int32_t> challengeRaces;
    /// The hub's traffic vehicles ("AddHubTrafficVehicle"), in command order; the counts of those
    /// with a map icon (rewards 0 to 2) and of those that give a vehicle.
    std::vector<HubElement> trafficElements;
    int32_t radarIconCount = 0;
    int32_t vehicleCount = 0;
    std::vector<VistaPoint> vistaPoints;
    std::vector<HubLivery> liveries;
    /// Set by the hub unlock.
    uint8_t unlocked = 0;
    /// Kept by the save: the player has been there, and its opening was announced.
    uint8_t visited = 0;
    uint8_t openAnnounced = 0;

    /// Opens the hub for good (its opening score becomes 0) and the races of its three tables in
    /// races (the level's race list; may be null). The caller then asks for the career to be saved
    /// ("SaveGameData").
    void Unlock(std::vector<MissionInfo>* races = nullptr);
    /// Open: unlocked, or an opening score of 0, or a score above 0 that the career score reaches
    /// with the prerequisite race (when set) holding a medal. Below 0 the hub stays closed.
    bool IsUnlocked(const std::vector<MissionInfo>* races) const;
    /// The medal points (3 gold, 2 silver, 1 bronze) of the hub's career races, and of every hub's.
    int32_t GetCareerScore(const std::vector<MissionInfo>* races) const;
    static int32_t TotalCareerScore(const std::vector<MissionInfo>* races);
    /// The table of that kind; null for kNoKind.
    std::vector<int32_t>* Races(RaceKind kind);
    const std::vector<int32_t>* Races(RaceKind kind) const;
    /// Appends the race index to the table unless it holds it already; false when it did.
    bool AddRace(RaceKind kind, int32_t raceIndex);
    /// The rewards of a caught hub traffic vehicle: every vista point, every livery or every
    /// challenge race (in races, the level's race list; may be null) of the hub shown.
    void RevealVistaPoints();
    void RevealLiveries();
    void RevealAllChallenges(std::vector<MissionInfo>* races);
    /// Every livery of every hub that dresses the vehicle and is won that way becomes unlocked and
    /// shown.
    static void UnlockLiveryInHubs(NameKey_Z vehicleKey, int32_t unlockKind);
    /// Sets the name, its key and nothing else.
    void SetName(std::string_view text);

    /// The global hub list, in definition order. Main thread.
    static std::vector<HubInfo>& List();
    /// The hub at that index of the list; null when the index is out of range.
    static const HubInfo* At(int32_t index);
    /// The first hub whose number is uid; null when none.
    static const HubInfo* FindHubByUID(int32_t uid);
    /// The first hub whose name has that key; null when none.
    static const HubInfo* FindHubByNameKey(uint32_t key);
    static HubInfo* FindHubByName(std::string_view name);
    /// The kind of the race in the first hub, in list order, whose tables hold it (tutorial, then
    /// career, then challenge within a hub); kNoKind when none does.
    static RaceKind GetRaceHubKind(int32_t raceIndex);
    /// The first hub, in list order, one of whose tables holds the race; null when none does.
    static const HubInfo* FindHubOfRace(int32_t raceIndex);
    /// Sorts the list by number, ascending.
    static void SortHubListByUID();
};
