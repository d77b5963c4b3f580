#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"
#include "game/agents/GameAgentClass.h"
#include "game/level/KeyedText.h"

#include <cstddef>
#include <cstdint>

struct LevelRtcEntry;
class LevelManipulator_G;
class Player_G;
class ScriptManager_G;

/// The one agent that outlives levels: message 124 plays a level by index, 125 the level that a
/// change-level volume chose, 126 goes back to the menu. It runs each level's start tasks when the
/// game logic agent starts the world, keeps the keyed texts that the interface expands, and owns
/// the level manipulator. Made once by the game module's initialisation; runs while the game is
/// paused. Main thread; seconds.
class LevelAgent_G : public GameAgentClass<LevelAgent_G, Agent_Z> {
public:
    static constexpr int32_t kMsgPlayLevel = 124;
    static constexpr int32_t kMsgChangeLevel = 125;
    static constexpr int32_t kMsgBackToMenu = 126;
    static constexpr size_t kNameChars = 16;
    static constexpr size_t kFatherChars = 32;
    static constexpr size_t kLineChars = 256;
    static constexpr int32_t kLineCount = 4;
    /// The front layer's fade hold while a level change keeps the screen black (seconds).
    static constexpr float kBlackHold = 1e12f;

    void Init() override;
    /// Clears the snap byte, the two bytes after it and the state byte; messages stay.
    void Reset() override;
    /// As Agent_Z, then the manipulator.
    bool Mark() override;

    virtual int32_t BehaviorOnMsg124(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorOnMsg125(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorOnMsg126(BehaviorCode code, BehaviorInstance* instance);
    static int32_t Msg124Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t Msg125Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t Msg126Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kMsg124Behavior{&Msg124Entry};
    static constexpr BehaviorEntry kMsg125Behavior{&Msg125Entry};
    static constexpr BehaviorEntry kMsg126Behavior{&Msg126Entry};
    static void DeclareBehaviors(ABC_Agent& prototype);

    /// The start of a level, from the game logic agent: the start movie, where player 0 starts,
    /// the clock, the start lines and the start cut-scene.
    void RunStartTasks();
    /// Posts the queued lines (the menus call it).
    void RunQueuedLines();
    /// The third word of the change-level line; cut to fit.
    void SetLevelText(const char* text);
    /// The start character of the next level (the change-level volume writes it); cut to fit.
    void SetStartCharacter(const char* name);
    void SetStartMovie(const char* name);
    void SetStartCutScene(const char* name, const char* father);
    /// Adds a start line (cut to fit) in the first free slot; false when all four are taken.
    bool AddStartLine(const char* line);
    bool AddQueuedLine(const char* line);
    /// Writes the first queued line over whatever it held (the play queue's launch line).
    void SetFirstQueuedLine(const char* line);
    /// Keeps the screen black and posts "PlayLevel" with the level at that index; nothing for an
    /// index outside the level list.
    void PlayLevelByIndex(int32_t index);
    /// "PlayLevel" of "MENU" without character, then "UnPauseFade".
    void BackToMenu();
    /// Once per snap request (snap pending, then cleared): unless the game module keeps no
    /// respawn point or the mission manager is in its alternate launch mode, places the player's
    /// creature on the ground under the respawn point (a ray 4 units down from 0.1 above it; the
    /// point itself when the ray hits nothing) with the respawn rotation. True when it placed
    /// the player.
    bool SnapPlayerToRespawn(Player_G& player);
    /// Raises the snap request: the player's next vehicle relink puts it on the respawn point.
    void RequestSnapToRespawn() { snapPending = 1; }

    // Keyed texts.
    /// A text makes the entry a literal (cut to fit); null stores the text id.
    void SetKeyedText(const char* text, int32_t key, int32_t textId);
    const KeyedText* FindKeyedText(int32_t key) const;
    void RemoveKeyedText(int32_t key);
    bool ExpandKeyedText(const char* source, char* destination, size_t size) const;
    const DynArray_Z<KeyedText>& KeyedTexts() const { return keyedTexts; }

    LevelManipulator_G* GetManipulator() const;
    const char* GetLevelText() const { return levelText; }
    const char* GetStartCharacter() const { return startCharacter; }
    const char* GetStartLine(int32_t index) const { return startLines[index & 3]; }
    const char* GetQueuedLine(int32_t index) const { return queuedLines[index & 3]; }

    /// Seconds since the level started; the game module adds the frame time, paused or not.
    float clock = 0.0f;
    /// The index of the one level the career offers ("SetAutoCompletion level ONLY"); -1: all.
    int32_t onlyLevel = -1;
    Vec3f startPosition{0.0f, 0.0f, 0.0f};
    float startOrientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t startLevelValue = 0;
    uint8_t stateByte = 0;
    uint8_t startTextFlag = 0;
    /// Set by "BlindageFadeAfterRTC": the screen stays black after the next cut-scene.
    uint8_t keepFadeAfterCutScene = 0;
    Vec3f sparePosition{0.0f, 0.0f, 0.0f};
    /// The index in the level list of the level that message 125 plays.
    int32_t levelIndex = 0;
    int32_t pendingLevel = -1;
    /// The level record of the cut-scene the level plays now; its end clears it.
    const LevelRtcEntry* currentRtcRecord = nullptr;
    uint8_t snapPending = 0;
    uint8_t snapBytes[2] = {};
    int32_t startWord = 0;

private:
    static int32_t AnswerLevelCode(ABC_Agent& self, BehaviorEntry entry, BehaviorCode code, BehaviorInstance* instance);

    char startCutScene[kNameChars] = {};
    char startCutSceneFather[kFatherChars] = {};
    char startMovie[kNameChars] = {};
    char levelText[kNameChars] = {};
    char startCharacter[kNameChars] = {};
    char queuedLines[kLineCount][kLineChars] = {};
    char startLines[kLineCount][kLineChars] = {};
    Handle_Z levelManipulator;
    DynArray_Z<KeyedText> keyedTexts;
};

/// The level agent's manipulator, or null.
LevelManipulator_G* FindLevelManipulator(const ScriptManager_G& module);

/// Whether play must not react now: true in the first 0.25 s of a level whatever else holds, and
/// while there is no game, a race starts, a menu or teleport or load or script or movie or fade
/// or pause holds the game, or a cut-scene that holds play runs.
bool IsGameplaySuspended(const LevelAgent_G* level);
/// Whether the pause menu may open now.
bool IsGamePausable();

/// Copies text into a fixed field of size bytes, cut to fit, always terminated.
void CopyFixedText(char* field, size_t size, const char* text);
