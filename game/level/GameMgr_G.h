#pragma once

#include "game/career/BufferPack_G.h"
#include "game/career/RecentHubHistory.h"
#include "game/level/IsToBePlayed.h"

#include <cstddef>
#include <cstdint>
#include <memory>

/// The game-state record that the game module holds by value: the player's options (volumes 0 to
/// 16, 16 being full volume, each device receiving value / 16; brightness 0.5 to 2.0; the screen
/// offset in pixels; camera inversion; vibration), the two volume factors that screen fades
/// drive, and the play time (whole hours plus seconds 0 to 3600). Setters clamp, never refuse.
/// Applying a value reaches the sound manager, the renderer and the first game's generated
/// world through gData when they exist. Main thread.
class GameMgr_G {
public:
    static constexpr int32_t kMaxVolume = 16;
    static constexpr float kMinBrightness = 0.5f;
    static constexpr float kBrightnessSpan = 1.5f;
    static constexpr float kSecondsPerHour = 3600.0f;

    /// The values of a record that no reset has touched yet (the screen offset is (16, 0)).
    GameMgr_G() { NewCareerRecords(); }

    /// With defaults: every option back to its default and applied (the brightness is stored
    /// only); without: the stored values applied.
    void Reset(bool withDefaults);

    void SetMusicVolume(int32_t volume);
    void SetSoundVolume(int32_t volume);
    void SetSpeechVolume(int32_t volume);
    void SetVoiceChatVolume(int32_t volume);
    void AddMusicVolume(int32_t step);
    void AddSoundVolume(int32_t step);
    void AddSpeechVolume(int32_t step);
    /// The fifth setting: stored only.
    void AddStepVolume(int32_t step);
    /// Volume factor 0 or 1 (0 to 1); the effects volume is applied again with both factors.
    void SetVolume(int32_t index, float factor);

    /// Stores nothing: writes the value into the first game's generated world, when there is one.
    void SetBrightness(float value);
    /// The brightness slider moved by step over an item width pixels wide; a change is stored and
    /// applied.
    void StepBrightnessSlider(float step, float width);
    /// The slider position (0 to 1) of a brightness.
    static float BrightnessSliderPosition(float brightness);

    /// Stores the switch and turns vibration on or off through the game module.
    void SetVibration(bool on);

    /// The play fields back to a new game's: the play flag set, the play word cleared, both volume
    /// factors 1.0 (not applied) and the three play values 0, -1 and 0.
    void ResetPlayFields();

    /// Once per run, after the world's scripts: the world's sections join the profile in the save
    /// buffer and the empty save; true when it ran now.
    bool ReadBackSave();
    bool IsSaveReadBack() const { return saveReadBack != 0; }

    /// Adds dt to the play time; reaching an hour moves one hour from the seconds to the hours.
    void AddPlayTime(float dt);

    // The play queue.
    /// With replace, an existing queue is deleted first. An existing queue of the same class is
    /// returned; one of the other class answers null (it is never handed out as this class);
    /// otherwise a new queue is made and kept.
    MultiGameToBePlayed* NewMultiGameQueue(bool replace);
    ChampionshipToBePlayed* NewChampionshipQueue(bool replace);
    /// Deletes the queue, if any.
    void ClearPlayQueue() { playQueue.reset(); }
    IsToBePlayed* GetPlayQueue() const { return playQueue.get(); }

    int32_t GetMusicVolume() const { return musicVolume; }
    int32_t GetSoundVolume() const { return soundVolume; }
    int32_t GetSpeechVolume() const { return speechVolume; }
    int32_t GetVoiceChatVolume() const { return voiceChatVolume; }
    int32_t GetStepVolume() const { return stepVolume; }
    float GetVolumeFactor(int32_t index) const { return volumeFactors[index & 1]; }

    float brightness = 1.0f;
    int32_t spareSettingA = 0;
    int32_t screenOffsetX = 16;
    int32_t screenOffsetY = 0;
    uint8_t flagA = 1;
    uint8_t invertCameraX = 0;
    uint8_t vibration = 1;
    int32_t modeValue = 2;
    uint8_t fourFlags[4] = {1, 1, 1, 1};
    int32_t invertCameraY = 0;
    /// The game camera's last chosen view, kept with the saved game (5 by default).
    int32_t savedView = 5;
    /// The mouse sensitivity setting that the chase camera's mouse orbit reads.
    uint32_t mouseSensitivity = 50;
    float playHours = 0.0f;
    float playSeconds = 0.0f;
    float timerPair[2] = {0.0f, 0.1f};
    /// The play fields that a new game starts from.
    uint8_t playFlag = 1;
    int32_t playWord = 0;
    int32_t playValues[3] = {0, -1, 0};
    /// Set while a return to a hub waits.
    uint8_t returnPending = 0;
    /// The save buffer, the one made empty at start and the one restarts go back to.
    BufferPack_G saveBuffer;
    BufferPack_G emptySave;
    BufferPack_G restartSave;
    /// The hub and the vehicle the save holds (-1: none).
    int32_t savedHub = -1;
    int32_t savedVehicle = -1;
    /// The vehicle choice that the player gets back when the race that lent another vehicle
    /// ("TTCsaltlake") is quit (-1: none kept).
    int32_t lentVehicleReturn = -1;
    /// The name key of the hub of the last tutorial race won (0: none), and the hubs the player
    /// came through last, by number.
    uint32_t lastTutorialHub = 0;
    RecentHubHistory recentHubs;
    /// The career statistics as the profile section stores them (184 bytes, a new career's values
    /// at start); the hub, vehicle and life fields are the live ones above and in the commands'
    /// state, laid over it when it is written.
    static constexpr size_t kStatisticsBytes = 184;
    static constexpr size_t kEditedRaceSlots = 10;
    static constexpr size_t kEditedRaceSlotBytes = 1172;
    static constexpr size_t kEditedRaceBytes = kEditedRaceSlots * kEditedRaceSlotBytes;
    uint8_t statistics[kStatisticsBytes] = {};
    /// The ten edited-race slots as the save stores them (1172 bytes each).
    uint8_t editedRaces[kEditedRaceBytes] = {};
    int32_t yurnCollected = 0;
    /// A new career's statistics and edited-race slots (every race mode unset).
    void NewCareerRecords();

private:
    static int32_t ClampVolume(int32_t volume);
    void ApplyMusicVolume() const;
    void ApplySoundVolume(bool withFactors) const;
    void ApplySpeechVolume() const;
    void ApplyVoiceChatVolume() const;
    void MoveScreen(int32_t dx, int32_t dy) const;
    void ResetWithDefaults();
    void ApplyStored();

    int32_t musicVolume = 8;
    int32_t soundVolume = 8;
    int32_t speechVolume = 8;
    int32_t voiceChatVolume = 8;
    int32_t stepVolume = 0;
    float volumeFactors[2] = {1.0f, 1.0f};
    uint8_t saveReadBack = 0;
    std::unique_ptr<IsToBePlayed> playQueue;
};
