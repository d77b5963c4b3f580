#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/career/LevelData_G.h"
#include "game/career/UnlockList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The career's, the save's and the game services' managers and data in their least form.
// Created by the class manager; main thread.

class CareerModeManager_G : public ObjectGame_Z {};

class MemoryCardManager_C : public Manipulator_Z {
public:
    /// A collectible of the world whose state the save keeps, with its saved value.
    struct Collectible {
        Handle_Z handle;
        int32_t value = 0;
    };
    void Update(float) override {}
    /// Prepares the texts of the save device; nothing to prepare in the least form.
    void PrepareDeviceTexts() {}
    /// Writes the save block (the description is a text of the text bank); in the least form the
    /// write ends at once.
    void WriteSaveBlock(bool, const char*) { ++saveBlocksWritten; }
    void SaveGame() { ++gamesSaved; }
    /// Chooses the text language from the saved profile; with no profile read yet it keeps the
    /// language as it is and only counts the request.
    void ChooseLanguageFromProfile() { ++languageChoices; }
    int32_t languageChoices = 0;
    /// Rebuilds the save buffer from the progression.
    void RebuildSaveBuffer() { ++buffersRebuilt; }
    /// Starts loading the profile's save data; in the least form the load ends at once.
    void StartLoadingProfile() { ++profileLoads; }
    bool IsBusy() const { return busy != 0; }
    bool IsWriting() const { return writing != 0; }
    bool IsSaving() const { return busy != 0 || writing != 0; }

    DynArray_Z<Collectible> collectibles;
    uint8_t busy = 0;
    uint8_t writing = 0;
    /// The state of the last operation (one of the device's 29 states).
    int32_t resultState = 0;
    int32_t saveBlocksWritten = 0;
    int32_t gamesSaved = 0;
    int32_t buffersRebuilt = 0;
    int32_t profileLoads = 0;
};
class VibrationManager_C : public Manipulator_Z {
public:
    void Update(float) override {}
    /// Starts an effect on a pad for target; in its least form it counts the effect as running
    /// and answers true.
    bool Start(int32_t effect, Handle_Z, int32_t, float strength)
    {
        ++running;
        lastEffect = effect;
        lastStrength = strength;
        return true;
    }
    /// The effect (the name key of its curve, as a word) and strength last started.
    int32_t lastEffect = 0;
    float lastStrength = 0.0f;
    bool IsVibrating(Handle_Z) const { return running != 0; }
    void Stop(int32_t, Handle_Z) { running = running > 0 ? running - 1 : 0; }
    /// Stops every running vibration.
    void StopAll()
    {
        running = 0;
        ++stopAllCount;
    }
    /// Vibration is allowed (the player's option).
    uint8_t on = 1;
    int32_t running = 0;
    int32_t stopAllCount = 0;
};
/// A music track of the music manager's table (66 bytes as stored): its name and two bytes.
struct MusicTrack {
    static constexpr size_t kNameChars = 64;
    char name[kNameChars] = {};
    uint8_t a = 3;
    uint8_t b = 3;
};
static_assert(sizeof(MusicTrack) == 66);

/// Plays the game's music; in its least form its flag word, volume and track table.
class MusicManager_G : public Manipulator_Z {
public:
    /// Flag 8: set while the level's music waits for the level to load.
    static constexpr uint32_t kFlagLevelLoading = 8u;
    /// Flag 4: set while the music fades.
    static constexpr uint32_t kFlagFade = 4u;
    void Update(float) override {}
    /// The track's index in the table, -1 when absent.
    int32_t FindTrack(std::string_view name) const;
    /// Plays the track of the table at that index; an index outside the table plays none.
    void PlayTrack(int32_t index)
    {
        currentTrack = index >= 0 && static_cast<uint32_t>(index) < tracks.GetCount() ? index : -1;
    }
    /// Makes the manager choose its music afresh: the music fades out over 0.5 s, the fade flag
    /// clears, the level factor returns to 1 and both track selections to none.
    void ResetMusic();
    /// The track that the front end plays, by its index in the table.
    void SetMenuTrack(int32_t index) { menuTrack = index; }
    uint32_t flags = 0;
    int32_t menuTrack = 0;
    float volume = 1.0f;
    int32_t currentTrack = -1;
    int32_t nextTrack = -1; ///< the second track selection
    DynArray_Z<MusicTrack> tracks;
};

/// A reward of the trophies: its number and whether it is unlocked.
struct RewardEntry {
    int32_t number = 0;
    uint8_t unlocked = 0;
};

/// A character the player can drive as; its name names its object library.
class CharsData_G : public BaseObject_Z {
public:
    static constexpr size_t kNameChars = 32;
    char name[kNameChars] = {};
    uint8_t flag = 0;
};
/// The progression: the unlock rules, the state they open besides the levels' own records (the
/// ability mask and the difficulty modes) and the pass that applies them.
class LevelAdvancement_G : public BaseObject_Z {
public:
    static constexpr int kDifficultyModes = 4;
    /// Applies the rules over the view; a flag other than 0 acknowledges the new marks. Counts
    /// the passes.
    void ApplyUnlocks(int32_t flag, const ProgressionView& view)
    {
        lastUnlockFlag = flag;
        ++unlockPasses;
        rules.ApplyUnlocks(view, flag != 0);
    }
    /// The display name of a mission record: "level GROUP_n" with the name of the level whose
    /// records hold it, "GROUP_n" when no level of the list holds it (n counts from 1).
    static std::string FormatMissionName(const DynArray_Z<Handle_Z, 32>& levels, const LevelMissionEntry& mission);
    /// "PlayLevel level player" for one player, "PlayLevelMulti level player..." for more (the
    /// names up to the first empty one). False, out empty, when a name may not go into a console
    /// line (">?" logged).
    static bool FormatLaunchCommand(const LevelLaunchEntry& entry, std::string& out);
    /// The per-level progress lists start empty again.
    void ClearLevelProgress() { ++progressResets; }
    /// The view's state pointers aimed at this record's ability mask and difficulty bytes.
    void BindView(ProgressionView& view)
    {
        view.abilityMask = &abilityMask;
        view.difficultyUnlocked = difficultyUnlocked;
    }

    UnlockList rules;
    uint32_t abilityMask = 0;
    uint8_t difficultyUnlocked[kDifficultyModes] = {};
    int32_t lastUnlockFlag = -1;
    int32_t unlockPasses = 0;
    int32_t progressResets = 0;
};
