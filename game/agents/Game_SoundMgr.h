#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"

#include <cstdint>
#include <vector>

/// A sound asked of the game sound manager: the symbol found in its default bank, the request's
/// kind (64 for loops), where it plays (range 0: not placed) and its volume.
struct SoundRequest {
    static constexpr uint32_t kLoop = 64;
    int32_t symbol = -1;
    uint32_t kind = 0;
    Vec3f position;
    float range = 0.0f;
    float volume = 1.0f;
};

/// A reference to a voice of the game sound manager: its slot and the stamp it was played with,
/// so that a reference to a voice that ended and was reused reads as not playing.
struct SoundVoiceRef {
    int32_t slot = -1;
    int32_t stamp = -1;
};

/// The weather's volume record: the level that the player gates, then the common weather factor
/// and the thunder and rain factors.
struct WeatherVolumeRecord {
    float level = 1.0f;
    float common = 1.0f;
    float thunder = 1.0f;
    float rain = 1.0f;
};

/// The mix record of the game sound manager: levels and group volumes read by the vehicles'
/// sounds, and the duck requests they write. Least form: every entry 1, nothing applies the ducks
/// yet. Entry 0 is the level the player gates.
struct SoundMixRecord {
    static constexpr int32_t kEntries = 40;
    float e[kEntries] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                         1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

/// The game sound manager of a world (least form): it records what it is asked. Its 32 voices
/// hold the requests played on them with their live volumes; one-shot sounds are counted and the
/// last ones kept; nothing reaches the engine's sound manager yet. The game module creates one
/// per world by class name; the weather reaches the one made last through Current(). Main thread.
class Game_SoundMgr : public ObjectGame_Z {
public:
    static constexpr int32_t kVoiceCount = 32;
    static constexpr size_t kKeptShots = 16;

    struct Voice {
        SoundRequest request;
        float volume = 0.0f;
        int32_t stamp = 0;
        uint8_t live = 0;
    };

    ~Game_SoundMgr() override;
    /// Becomes the current manager.
    void Init() override;
    void MakeCurrent() { current = this; }

    /// Resolves the symbol of the default bank into the request; false for a negative symbol.
    bool FindSound(SoundRequest& request, int32_t symbol) const;
    /// Plays the request on a free voice and fills the reference; false (the reference reset)
    /// when all voices are busy.
    bool PlayVoice(const SoundRequest& request, SoundVoiceRef* reference);
    /// Plays a sound that no reference keeps (it ends by itself).
    void PlaySound(const SoundRequest& request);
    bool IsVoicePlaying(const SoundVoiceRef& reference) const;
    /// The live voice of the reference; null when it does not play.
    Voice* GetVoice(const SoundVoiceRef& reference);
    /// Stops the voice unless it ended, and resets the reference to {-1, -1}.
    void StopVoice(SoundVoiceRef& reference);
    /// The weather record's level as the player hears it; 0 while gated.
    float GetPlayerGatedLevel(const WeatherVolumeRecord& record) const;
    /// The mix record's level as the player hears it; 0 while gated.
    float GetPlayerGatedLevel(const SoundMixRecord& record) const;
    /// The music manager's terrain test at a point (least form: no terrain asks for it).
    bool IsMusicTerrainAt(const Vec3f&) const { return false; }
    SoundMixRecord mix;

    const Voice* GetVoices() const { return voices; }
    /// The one-shot sounds played, the last kKeptShots of them kept in order.
    int32_t shotCount = 0;
    std::vector<SoundRequest> lastShots;
    WeatherVolumeRecord weatherVolume;
    /// Set while the player's vehicle is in the state that silences the weather.
    uint8_t weatherGated = 0;
    /// The game camera's view preset: the row of the preset table that the camera's view chose
    /// (2050 inside, 2080 the near chase view, 2020 any other). The table's 15 values per row
    /// come with the game sounds; until then the row is what the manager keeps.
    void SelectViewPreset(int32_t row) { viewPresetRow = row; }
    int32_t viewPresetRow = 0;

    /// A decor's looping ambient sound: the agent whose bank's first sound plays on its node while
    /// the listener is within the far distance (the near distance is where it is heard fully).
    struct AmbientEmitter {
        Handle_Z agent;
        Handle_Z node;
        float nearDistance = 0.0f;
        float farDistance = 0.0f;
        uint8_t playing = 0;
    };
    /// Adds the node's emitter, not playing; once per node.
    void AddEmitter(Handle_Z agent, Handle_Z node, float nearDistance, float farDistance);
    /// Removes the node's emitter, its sound stopped first when it plays.
    void RemoveEmitter(Handle_Z node);
    /// Starts the loop of every emitter that the listener is within reach of and stops the others.
    void UpdateEmitters(const Vec3f& listener);
    const std::vector<AmbientEmitter>& GetEmitters() const { return emitters; }
    /// The emitters, heard from the local player's position.
    void Update(float dt) override;

    /// The manager created last and still alive, or null.
    static Game_SoundMgr* Current();

private:
    Voice voices[kVoiceCount];
    int32_t nextStamp = 0;
    std::vector<AmbientEmitter> emitters;
    static inline Game_SoundMgr* current = nullptr;
};
