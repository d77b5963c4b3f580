/*
 * Settings travel one way: a volume setter clamps the value, stores it, then calls an Apply method
 * that looks up its device through gData at that moment. When the device is absent the value still
 * stays in the record, so a later Reset(false) can send it. Steps and resets go through the same
 * setters and so share their clamping. The record also tracks play time, builds the raw bytes of a
 * new career, completes the packed saves once and owns the single play queue.
 */
#include "game/level/GameMgr_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/level/SaveSections.h"
#include "game/level/ScriptManager_G.h"

#include <algorithm>
#include <cstring>

namespace {

// Volume 8 gives 0.5 and 16 gives 1.0; the casts come first because an integer division would give
// 0 for all volumes below 16.
float VolumeFactor(int32_t volume)
{
    return static_cast<float>(volume) / static_cast<float>(GameMgr_G::kMaxVolume);
}

// Null when there is no game manager, no first game, or its world is not a World_Z, so callers
// need one test only.
GenWorld_Z* FirstGameGeneratedWorld()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    if (game == nullptr)
        return nullptr;
    return GenWorld_Z::Of(dynamic_cast<World_Z*>(game->GetWorld().Get()));
}

} // namespace

int32_t GameMgr_G::ClampVolume(int32_t volume)
{
    return std::clamp(volume, 0, kMaxVolume);
}

void GameMgr_G::ApplyMusicVolume() const
{
    if (SoundManager_Z* sound = gData.soundManager)
        sound->SetMusicVolume(VolumeFactor(musicVolume));
}

// With factors, both fade factors multiply the option: volume 8 with factors 0.5 and 1.0 sends
// 0.25. Without them the option alone is sent, here 0.5.
void GameMgr_G::ApplySoundVolume(bool withFactors) const
{
    SoundManager_Z* sound = gData.soundManager;
    if (sound == nullptr)
        return;
    const float factors = withFactors ? volumeFactors[0] * volumeFactors[1] : 1.0f;
    sound->SetFxVolume(factors * VolumeFactor(soundVolume));
}

void GameMgr_G::ApplySpeechVolume() const
{
    if (SoundManager_Z* sound = gData.soundManager)
        sound->SetDialogVolume(VolumeFactor(speechVolume));
}

// The voice-chat volume goes to the online session's voice system, which this build does not
// have yet: the value is kept for it.
void GameMgr_G::ApplyVoiceChatVolume() const
{
}

// Moves the picture by a distance and leaves screenOffsetX and screenOffsetY alone; the caller
// keeps those in step.
void GameMgr_G::MoveScreen(int32_t dx, int32_t dy) const
{
    if (Renderer_Z* renderer = gData.renderer)
        renderer->SetScreenOffset(dx, dy);
}

void GameMgr_G::SetMusicVolume(int32_t volume)
{
    musicVolume = ClampVolume(volume);
    ApplyMusicVolume();
}

void GameMgr_G::SetSoundVolume(int32_t volume)
{
    soundVolume = ClampVolume(volume);
    ApplySoundVolume(false);
}

void GameMgr_G::SetSpeechVolume(int32_t volume)
{
    speechVolume = ClampVolume(volume);
    ApplySpeechVolume();
}

void GameMgr_G::SetVoiceChatVolume(int32_t volume)
{
    voiceChatVolume = ClampVolume(volume);
    ApplyVoiceChatVolume();
}

// Going through the setter clamps the sum: 15 plus a step of 3 stores 16.
void GameMgr_G::AddMusicVolume(int32_t step)
{
    SetMusicVolume(musicVolume + step);
}

void GameMgr_G::AddSoundVolume(int32_t step)
{
    SetSoundVolume(soundVolume + step);
}

void GameMgr_G::AddSpeechVolume(int32_t step)
{
    SetSpeechVolume(speechVolume + step);
}

void GameMgr_G::AddStepVolume(int32_t step)
{
    stepVolume = ClampVolume(stepVolume + step);
}

void GameMgr_G::SetVolume(int32_t index, float factor)
{
    // The mask keeps the index inside the two-element array: 2 lands on factor 0 and 3 on factor
    // 1.
    volumeFactors[index & 1] = factor;
    ApplySoundVolume(true);
}

// Both arrays are raw save bytes, so values are placed by byte offset and the offsets are part of
// the saved layout. Each array is zeroed first, and what is not written afterwards stays 0.
void GameMgr_G::NewCareerRecords()
{
    constexpr size_t kRaceModeOffset = 15;
    constexpr uint8_t kUnsetRaceMode = 255;
    // Copying bytes avoids writing an int or float through a pointer into a byte array.
    const auto put = [this](size_t offset, const void* value, size_t count) {
        std::memcpy(statistics + offset, value, count);
    };
    std::memset(statistics, 0, sizeof(statistics));
    const int32_t five = 5;
    const int32_t none = -1;
    const float one = 1.0f;
    const float quarter = 0.25f;
    put(0, &five, 4);
    // Offsets 8 to 52 in steps of 4: twelve integers of -1.
    for (size_t offset = 8; offset < 56; offset += 4)
        put(offset, &none, 4);
    std::memset(statistics + 56, 1, 5);
    put(64, &one, 4);
    put(68, &quarter, 4);
    put(72, &one, 4);
    put(76, &five, 4);
    std::memset(editedRaces, 0, sizeof(editedRaces));
    // Must follow the clearing above, which would wipe the marks. Slot 2, for example, has its
    // mark at byte 2 * 1172 + 15 = 2359.
    for (size_t slot = 0; slot < kEditedRaceSlots; ++slot)
        editedRaces[slot * kEditedRaceSlotBytes + kRaceModeOffset] = kUnsetRaceMode;
}

bool GameMgr_G::ReadBackSave()
{
    if (saveReadBack != 0)
        return false;
    // The world's sections join the profile of the saves once the world's scripts have run.
    if (ScriptManager_G* module = gData.scriptManager) {
        // Each buffer is handled by itself: one with nothing packed, or one that fails to unpack,
        // is skipped and the other still gets its sections.
        for (BufferPack_G* buffer : {&saveBuffer, &emptySave}) {
            if (!buffer->HasPacked() || !buffer->Unpack(static_cast<int32_t>(BufferPack_G::kWorkBytes), true))
                continue;
            SaveSections::WriteWorldGroup(*buffer, *module);
            // The position after the write is where the data now ends, so the size is taken from
            // it before packing; the buffer is freed only after it has been packed.
            buffer->SetSize(buffer->GetPosition());
            buffer->Pack();
            buffer->Free();
        }
    }
    saveReadBack = 1;
    return true;
}

void GameMgr_G::SetBrightness(float value)
{
    if (GenWorld_Z* generated = FirstGameGeneratedWorld())
        generated->brightness = value;
}

// Maps 0.5 to 0, 1.25 to 0.5 and 2.0 to 1. The factor 2/3 is the inverse of kBrightnessSpan, so
// the two must change together.
float GameMgr_G::BrightnessSliderPosition(float value)
{
    return (value - kMinBrightness) * (2.0f / 3.0f);
}

void GameMgr_G::StepBrightnessSlider(float step, float width)
{
    // Written as a negated test so that a NaN width is turned away along with zero and negative
    // ones, before the division.
    if (!(width > 0.0f))
        return;
    // Brightness 1.25 with a step of 20 over a width of 200 goes from position 0.5 to 0.6, which
    // the next line turns into 1.4.
    const float position = std::clamp(BrightnessSliderPosition(brightness) + step / width, 0.0f, 1.0f);
    const float value = kMinBrightness + kBrightnessSpan * position;
    if (value == brightness)
        return;
    // Stored here because SetBrightness writes to the generated world only.
    brightness = value;
    SetBrightness(value);
}

void GameMgr_G::SetVibration(bool on)
{
    // Stored before the module is looked up, so the choice is kept even when there is no module to
    // act on it.
    vibration = on ? 1 : 0;
    if (ScriptManager_G* module = gData.scriptManager) {
        if (on)
            module->EnableVibration();
        else
            module->DisableVibration();
    }
}

void GameMgr_G::AddPlayTime(float dt)
{
    playSeconds += dt;
    // One subtraction is enough as long as dt is at most an hour: 3599.5 plus 1.0 leaves 0.5
    // seconds and adds one hour.
    if (playSeconds >= kSecondsPerHour) {
        playSeconds -= kSecondsPerHour;
        playHours += 1.0f;
    }
}

void GameMgr_G::ResetPlayFields()
{
    playFlag = 1;
    playWord = 0;
    volumeFactors[0] = 1.0f;
    volumeFactors[1] = 1.0f;
    playValues[0] = 0;
    playValues[1] = -1;
    playValues[2] = 0;
}

void GameMgr_G::Reset(bool withDefaults)
{
    if (withDefaults)
        ResetWithDefaults();
    else
        ApplyStored();
}

// The order is the one the devices see.
void GameMgr_G::ResetWithDefaults()
{
    spareSettingA = 0;
    SetMusicVolume(8);
    SetSoundVolume(8);
    SetSpeechVolume(8);
    SetVoiceChatVolume(8);
    stepVolume = 8;
    // The renderer's offset is relative: the picture goes back by what the record had moved it.
    MoveScreen(-screenOffsetX, 0);
    MoveScreen(0, -screenOffsetY);
    // Cleared only after both moves, which need the old offsets: a stored (16, 0) moves the
    // picture by -16 and then by 0.
    screenOffsetX = 0;
    screenOffsetY = 0;
    invertCameraX = 0;
    SetVibration(true);
    timerPair[0] = 0.0f;
    timerPair[1] = 0.1f;
    std::fill(std::begin(fourFlags), std::end(fourFlags), uint8_t{1});
    brightness = 1.0f;
    flagA = 1;
    modeValue = 2;
}

void GameMgr_G::ApplyStored()
{
    // Feeding each stored value back through its setter also brings it into range: a stored 20
    // becomes 16.
    SetMusicVolume(musicVolume);
    SetSoundVolume(soundVolume);
    SetSpeechVolume(speechVolume);
    SetVoiceChatVolume(voiceChatVolume);
    MoveScreen(0, 0);
    MoveScreen(0, 0);
    // Any nonzero value becomes 1.
    invertCameraY = invertCameraY != 0 ? 1 : 0;
    SetVibration(vibration != 0);
    timerPair[0] = 0.0f;
    timerPair[1] = 0.1f;
    SetBrightness(brightness);
}

namespace {

// The returned pointer does not own the queue; it holds until the queue is replaced or cleared.
template <class Queue>
Queue* NewPlayQueue(std::unique_ptr<IsToBePlayed>& queue, bool replace)
{
    if (replace)
        queue.reset();
    // The cast gives null when the kept queue is of the other class, so callers must test the
    // result.
    if (queue != nullptr)
        return dynamic_cast<Queue*>(queue.get());
    auto made = std::make_unique<Queue>();
    // Taken before the move, which leaves made empty.
    Queue* kept = made.get();
    queue = std::move(made);
    return kept;
}

} // namespace

MultiGameToBePlayed* GameMgr_G::NewMultiGameQueue(bool replace)
{
    return NewPlayQueue<MultiGameToBePlayed>(playQueue, replace);
}

ChampionshipToBePlayed* GameMgr_G::NewChampionshipQueue(bool replace)
{
    return NewPlayQueue<ChampionshipToBePlayed>(playQueue, replace);
}
