/*
 * Carries out level changes and the work around them. Three behaviours each test for their message
 * in state test 0 and act on it in state action 0, handing the level to the console or to the game
 * module. Setters fill fixed text fields and line slots ahead of time, where an empty first
 * character means "nothing here"; RunStartTasks and RunQueuedLines later consume and empty them.
 * Keyed texts sit in an array that holds one entry per key, and the respawn snap is a request flag
 * that one call uses up.
 */
#include "game/level/LevelAgent_G.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"
#include "engine/physics/MoverQueries.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "game/career/LevelData_G.h"
#include "game/level/GamePause.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Far outside any world: the spare position holds no point until something sets it.
constexpr float kNoPointCoordinate = -1.0e30f;
// The snap to the respawn point: a ray from a little above the point down to the ground under it,
// with the ground probe's test values; a shorter point counts as no point.
constexpr float kSnapRise = 0.1f;
constexpr float kSnapReach = 4.0f;
constexpr uint32_t kSnapRayValues[4] = {2, 0x6c0, 0x208, 0};
constexpr float kSnapMinimumLength = 1e-6f;

} // namespace

// With size 16, a 20-character text keeps its first 15 characters and the terminator goes to index
// 15. A null text empties the field, and size 0 writes nothing. The text must not overlap the
// field, because the copy is a memcpy.
void CopyFixedText(char* field, size_t size, const char* text)
{
    if (size == 0)
        return;
    if (text == nullptr) {
        field[0] = '\0';
        return;
    }
    const size_t length = std::strlen(text);
    const size_t taken = length < size - 1 ? length : size - 1;
    std::memcpy(field, text, taken);
    field[taken] = '\0';
}

// Null also when the module's level agent handle is empty or leads to an object of another class,
// so callers need a single null test.
LevelManipulator_G* FindLevelManipulator(const ScriptManager_G& module)
{
    const auto* level = dynamic_cast<const LevelAgent_G*>(module.GetLevelAgent().Get());
    return level != nullptr ? level->GetManipulator() : nullptr;
}

// Leaves the start character, the level index, the clock and the keyed texts as they are; a caller
// that needs them fresh must set them itself.
void LevelAgent_G::Init()
{
    ApplyBehaviorSets(0);
    // The agent has to react in a paused game too: message 125 is itself what asks for the end of
    // the pause.
    flags |= AgentFlags::RunWhilePaused;
    stateByte = 0;
    startTextFlag = 0;
    keepFadeAfterCutScene = 0;
    startCutScene[0] = '\0';
    startCutSceneFather[0] = '\0';
    startMovie[0] = '\0';
    levelText[0] = '\0';
    snapPending = 0;
    snapBytes[0] = snapBytes[1] = 0;
    sparePosition = {kNoPointCoordinate, kNoPointCoordinate, kNoPointCoordinate};
    pendingLevel = -1;
    for (int32_t i = 0; i < kLineCount; ++i) {
        queuedLines[i][0] = '\0';
        startLines[i][0] = '\0';
    }
    if (ClassManager_Z* classes = gData.classManager) {
        // A repeated Init keeps the manipulator that already exists and only renews its owner and,
        // if needed, its activation.
        if (levelManipulator.Get() == nullptr)
            levelManipulator = classes->NewObjectAutoName("LevelManipulator_G");
        if (LevelManipulator_G* manipulator = GetManipulator()) {
            manipulator->owner = GetHandle();
            if (!manipulator->IsActive())
                manipulator->Activate();
        }
    }
    startWord = 0;
}

// The start lines, queued lines, start texts and keyed texts survive a reset.
void LevelAgent_G::Reset()
{
    snapPending = 0;
    snapBytes[0] = snapBytes[1] = 0;
    stateByte = 0;
    startTextFlag = 0;
}

bool LevelAgent_G::Mark()
{
    if (!Agent_Z::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager)
        classes->MarkObjectOfHandle(levelManipulator);
    return true;
}

LevelManipulator_G* LevelAgent_G::GetManipulator() const
{
    return dynamic_cast<LevelManipulator_G*>(levelManipulator.Get());
}

// A behaviour entry holds a plain function address, so this static function forwards to the
// virtual one, and a derived class can change the reaction without registering another entry. The
// cast is unchecked: self must be a LevelAgent_G. The two entries below work the same way.
int32_t LevelAgent_G::Msg124Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<LevelAgent_G&>(self).BehaviorOnMsg124(code, instance);
}

int32_t LevelAgent_G::Msg125Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<LevelAgent_G&>(self).BehaviorOnMsg125(code, instance);
}

int32_t LevelAgent_G::Msg126Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<LevelAgent_G&>(self).BehaviorOnMsg126(code, instance);
}

void LevelAgent_G::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kMsg124Behavior);
    RegisterMsgReactions(prototype, kMsg125Behavior);
    RegisterMsgReactions(prototype, kMsg126Behavior);
}

// Shared by the three behaviours for the codes they do not handle themselves. The key declaration
// dereferences instance, so that code needs a non-null one.
int32_t LevelAgent_G::AnswerLevelCode(ABC_Agent& self, BehaviorEntry entry, BehaviorCode code,
                                      BehaviorInstance* instance)
{
    if (code == BehaviorCode::DeclareKeys) {
        self.DeclareKey(*instance, 0, 1);
        return 1;
    }
    return self.AnswerCommonCode(entry, code, instance);
}

int32_t LevelAgent_G::BehaviorOnMsg124(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgPlayLevel) ? 1 : 0;
    // A value of 2.9999 gives trunc(3.4999) = 3, so a small float error does not pick the
    // neighbouring level.
    case BehaviorCode::StateAction0:
        // The value carries the index as a float: rounded to the nearest.
        PlayLevelByIndex(static_cast<int32_t>(std::trunc(GetMsgValue() + 0.5f)));
        return 1;
    default:
        return AnswerLevelCode(*this, kMsg124Behavior, code, instance);
    }
}

// "PlayLevel" takes the level and the start character only; the longer form with "NONE" and the
// level text would be refused, and the change-level volumes would never change level.
int32_t LevelAgent_G::BehaviorOnMsg125(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgChangeLevel) ? 1 : 0;
    case BehaviorCode::StateAction0: {
        RequestEndOfPause();
        const ScriptManager_G* module = gData.scriptManager;
        // levelIndex is a public field, so both ends are checked before it indexes the list. A bad
        // index, or an entry that is not a LevelData_G, leaves level null; the message then still
        // counts as handled, but no line is run.
        const auto* level = module != nullptr && levelIndex >= 0 &&
                                    static_cast<uint32_t>(levelIndex) < module->Levels().GetCount()
                                ? dynamic_cast<const LevelData_G*>(module->Levels()[static_cast<uint32_t>(levelIndex)].Get())
                                : nullptr;
        if (level != nullptr && gData.console != nullptr) {
            char line[128];
            if (startCharacter[0] != '\0')
                std::snprintf(line, sizeof(line), "PlayLevel %s %s", level->gameName, startCharacter);
            else
                std::snprintf(line, sizeof(line), "PlayLevel %s", level->gameName);
            gData.console->ExecLine(line);
        }
        // The text belongs to this one change and is emptied even when no level was found, so it
        // cannot carry over to the next. The start character is kept.
        levelText[0] = '\0';
        return 1;
    }
    default:
        return AnswerLevelCode(*this, kMsg125Behavior, code, instance);
    }
}

int32_t LevelAgent_G::BehaviorOnMsg126(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgBackToMenu) ? 1 : 0;
    case BehaviorCode::StateAction0:
        BackToMenu();
        return 1;
    default:
        return AnswerLevelCode(*this, kMsg126Behavior, code, instance);
    }
}

void LevelAgent_G::PlayLevelByIndex(int32_t index)
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return;
    if (auto* front = dynamic_cast<FrontGlobalInGameData_G*>(module->GetFrontLayer().Get()))
        front->fadeHold = kBlackHold;
    if (index < 0 || static_cast<uint32_t>(index) >= module->Levels().GetCount()) {
        LogF(kLogChannel, 0, ">? PlayLevelByIndex: no level %d", index);
        return;
    }
    if (const auto* level = dynamic_cast<const LevelData_G*>(module->Levels()[static_cast<uint32_t>(index)].Get()))
        module->PostLine("PlayLevel %s", level->gameName);
}

void LevelAgent_G::BackToMenu()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return;
    module->PlayLevel("MENU", {});
    module->PostLine("UnPauseFade");
}

bool LevelAgent_G::SnapPlayerToRespawn(Player_G& player)
{
    // The request is used up before the other conditions are tested. A call that then finds no
    // respawn point, or the alternate launch mode, returns false, and later calls do nothing until
    // RequestSnapToRespawn raises the flag again.
    if (snapPending == 0)
        return false;
    snapPending = 0;
    const ScriptManager_G* module = gData.scriptManager;
    // The test is the point's distance from the world origin, so an all-zero respawn point stands
    // for "none".
    if (module == nullptr || module->respawnPoint.Length() <= kSnapMinimumLength)
        return false;
    const auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    if (missions != nullptr && missions->launchMode != 0)
        return false;
    Vec3f placed = module->respawnPoint;
    // A player stands in its game, whose world holds the ground; an agent put straight into a
    // world stands in that world.
    Handle_Z worldHandle = player.GetWorld();
    if (const auto* game = dynamic_cast<const Game_Z*>(worldHandle.Get()))
        worldHandle = game->GetWorld();
    if (NodeWorld* world = GameWorld::AsNodeWorld(worldHandle)) {
        // For a point at y = 10 the ray runs from 10.1 down to 6.1. Starting a little higher lets
        // it meet ground that lies exactly at the point's height. Only y is taken from the hit; x
        // and z stay those of the respawn point.
        const Vec3f from = placed + Vec3f(0.0f, kSnapRise, 0.0f);
        MoveHit hit;
        if (CastMoverRay(*world, from, from - Vec3f(0.0f, kSnapReach, 0.0f), hit, kSnapRayValues))
            placed.y = hit.ray.point.y;
    }
    auto* move = dynamic_cast<CreaturesMove_G*>(player.GetMove().Get());
    if (move == nullptr)
        return false;
    move->PlaceAt(placed, module->respawnRotation);
    return true;
}

// The movie, the start lines and the cut-scene are one-shot: each field is emptied even when the
// console or the module is absent or cut-scenes are off, so that nothing runs again at the next
// level's start.
void LevelAgent_G::RunStartTasks()
{
    startWord = 0;
    ScriptManager_G* module = gData.scriptManager;
    if (startMovie[0] != '\0') {
        if (gData.console != nullptr) {
            const std::string line = std::string("ChoosePlayMovie ") + startMovie;
            gData.console->ExecLine(line.c_str());
        }
        startMovie[0] = '\0';
    }
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    const auto* player = game != nullptr ? dynamic_cast<const Agent_Z*>(game->GetPlayer(0).Get()) : nullptr;
    // Without a game, a player agent or a node, the start position and orientation keep their
    // previous values.
    if (const auto* node = player != nullptr ? dynamic_cast<const Node_Z*>(player->GetNode().Get()) : nullptr) {
        startPosition = node->GetWorldMatrix().Translation();
        const Quat& rotation = node->worldRotation;
        startOrientation[0] = rotation.x;
        startOrientation[1] = rotation.y;
        startOrientation[2] = rotation.z;
        startOrientation[3] = rotation.w;
    }
    // Zeroing the clock also opens the first 0.25 s, during which IsGameplaySuspended answers
    // true.
    clock = 0.0f;
    for (char* line : startLines) {
        if (line[0] == '\0')
            continue;
        // The line goes in as an argument and not as the format, so a percent sign in it is not
        // read as a conversion.
        if (module != nullptr)
            module->PostLine("%s", line);
        line[0] = '\0';
    }
    const auto* level = module != nullptr ? dynamic_cast<const LevelData_G*>(module->GetCurrentLevel().Get()) : nullptr;
    // A non-null level implies a non-null module, which is why module is used here without its own
    // test.
    if (startCutScene[0] != '\0' && level != nullptr && module->cutScenesOff == 0)
        module->rtcTable.PlayLevelRtcByName(*level, startCutScene, startCutSceneFather);
    startCutScene[0] = '\0';
    startCutSceneFather[0] = '\0';
}

// Slots are posted in index order, so the one SetFirstQueuedLine writes goes first. Each is
// emptied afterwards, which makes a second call post nothing until new lines are added; without a
// module the lines are dropped.
void LevelAgent_G::RunQueuedLines()
{
    ScriptManager_G* module = gData.scriptManager;
    for (char* line : queuedLines) {
        if (line[0] == '\0')
            continue;
        if (module != nullptr)
            module->PostLine("%s", line);
        line[0] = '\0';
    }
}

void LevelAgent_G::SetLevelText(const char* text)
{
    CopyFixedText(levelText, sizeof(levelText), text);
    // Raised for a null or empty text as well, so the flag records that the call was made, not
    // that there is a text. Init and Reset lower it.
    startTextFlag = 1;
}

void LevelAgent_G::SetStartCharacter(const char* name)
{
    CopyFixedText(startCharacter, sizeof(startCharacter), name);
}

void LevelAgent_G::SetStartMovie(const char* name)
{
    CopyFixedText(startMovie, sizeof(startMovie), name);
}

void LevelAgent_G::SetStartCutScene(const char* name, const char* father)
{
    CopyFixedText(startCutScene, sizeof(startCutScene), name);
    CopyFixedText(startCutSceneFather, sizeof(startCutSceneFather), father);
}

namespace {

// Takes the array by reference, so a table of other dimensions does not compile. A null or empty
// line answers true when a slot is free but leaves that slot free, since emptiness is what marks
// it.
bool AddLevelLine(char (&lines)[LevelAgent_G::kLineCount][LevelAgent_G::kLineChars], const char* line)
{
    for (char* slot : lines) {
        if (slot[0] != '\0')
            continue;
        CopyFixedText(slot, LevelAgent_G::kLineChars, line);
        return true;
    }
    return false;
}

} // namespace

bool LevelAgent_G::AddStartLine(const char* line)
{
    return AddLevelLine(startLines, line);
}

bool LevelAgent_G::AddQueuedLine(const char* line)
{
    return AddLevelLine(queuedLines, line);
}

// The other three slots are untouched; a null or empty line frees the first one.
void LevelAgent_G::SetFirstQueuedLine(const char* line)
{
    CopyFixedText(queuedLines[0], kLineChars, line);
}

void LevelAgent_G::SetKeyedText(const char* text, int32_t key, int32_t textId)
{
    KeyedText* entry = nullptr;
    for (KeyedText& existing : keyedTexts)
        if (existing.key == key)
            entry = &existing;
    // An entry is added only when no existing one has the key, which keeps keys unique. The
    // pointer is taken from the array after Add, so the writes below reach the stored entry and
    // not the local one.
    if (entry == nullptr) {
        KeyedText added;
        added.key = key;
        keyedTexts.Add(added);
        entry = &keyedTexts[keyedTexts.GetCount() - 1];
    }
    // A text id of -1 marks a literal, so a given text overrides textId. SetKeyedText("Go", key,
    // 42) stores -1 and "Go"; with null it stores 42 and an empty literal.
    entry->textId = text != nullptr ? -1 : textId;
    CopyFixedText(entry->literal, sizeof(entry->literal), text != nullptr ? text : "");
}

// The result points into the array, so use it before the next SetKeyedText or RemoveKeyedText,
// which may move the entries.
const KeyedText* LevelAgent_G::FindKeyedText(int32_t key) const
{
    for (const KeyedText& entry : keyedTexts)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// Stopping at the first match is enough because SetKeyedText never adds a key twice; it also
// avoids going on with an index that the removal has shifted.
void LevelAgent_G::RemoveKeyedText(int32_t key)
{
    for (uint32_t i = 0; i < keyedTexts.GetCount(); ++i) {
        if (keyedTexts[i].key == key) {
            keyedTexts.RemoveAt(i);
            return;
        }
    }
}

bool LevelAgent_G::ExpandKeyedText(const char* source, char* destination, size_t size) const
{
    // The leading "::" picks the free function. Without it the name would find this three-argument
    // member and the call would not compile.
    return ::ExpandKeyedText(keyedTexts, source, destination, size);
}
