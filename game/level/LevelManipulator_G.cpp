#include "game/level/LevelManipulator_G.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UpdateGroups.h"
#include "engine/text/TextTable.h"
#include "engine/world/WorldRef_Z.h"
#include "engine/world/World_Z.h"
#include "game/career/CareerClasses.h"
#include "game/items/ItemMovers.h"
#include "game/level/GamePause.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LoadScript.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/SaveSections.h"
#include "game/level/ScriptManager_G.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Object flag of a world reference whose load script runs when the player comes near.
constexpr uint32_t kProximityScriptFlag = 0x800000u;
constexpr uint16_t kWorldRefType = 26;
// The save block's description in the text bank.
constexpr int32_t kSaveDescriptionText = 8;
// Memory-card result states after which the save buffer is rebuilt from the progression.
constexpr int32_t kRebuildStates[] = {5, 6, 7, 8};

WorldRef_Z* ReferenceOfNode(const Node_Z& node)
{
    return dynamic_cast<WorldRef_Z*>(node.object);
}

float HorizontalDistance(const Vec3f& a, const Vec3f& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

LevelManipulator_G::LevelManipulator_G()
{
    ownRequest.heading = kDefaultHeading;
    ownRequest.wait = 1;
}

void LevelManipulator_G::Init()
{
    Manipulator_Z::Init();
    // Group 0 runs while the game is paused, as teleports and saves must.
    SetGroup(kGroupLevelManagers);
    quickTeleport = 1;
}

bool LevelManipulator_G::Mark()
{
    if (!Manipulator_Z::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager) {
        classes->MarkObjectOfHandle(owner);
        for (const ProximityScript& entry : proximityScripts)
            classes->MarkObjectOfHandle(entry.node);
    }
    return true;
}

void LevelManipulator_G::Update(float dt)
{
    UpdateTeleport(dt);
    UpdateWorldEvents();
    // The pad check and the online alerts come with the pad checker and net play; the game
    // module's own update runs the game clock.
}

void LevelManipulator_G::UpdateWorldEvents()
{
    UpdateWorldReferences();
    UpdateMovieEnd();
    UpdateSaves();
}

void LevelManipulator_G::CollectProximityScripts(Game_Z& game)
{
    const auto* world = dynamic_cast<const World_Z*>(game.GetWorld().Get());
    Node_Z* root = world != nullptr ? world->GetRoot() : nullptr;
    if (root == nullptr)
        return;
    DynArray_Z<Handle_Z, 32> nodes;
    root->CollectByType(nodes, kWorldRefType, false);
    for (const Handle_Z& handle : nodes) {
        const auto* node = dynamic_cast<const Node_Z*>(handle.Get());
        const WorldRef_Z* reference = node != nullptr ? ReferenceOfNode(*node) : nullptr;
        if (reference == nullptr || (reference->flags & kProximityScriptFlag) == 0)
            continue;
        ProximityScript entry;
        entry.node = handle;
        proximityScripts.Add(entry);
    }
}

// The list stays sorted nearest first; beyond the two nearest, loaded references go, the
// farthest first, so that memory is given back before anything new loads.
void LevelManipulator_G::UpdateWorldReferences()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    Vec3f player;
    if (game == nullptr || !game->GetFirstPlayerPosition(player) || proximityScripts.GetCount() == 0)
        return;
    for (ProximityScript& entry : proximityScripts) {
        const auto* node = dynamic_cast<const Node_Z*>(entry.node.Get());
        entry.distance = node != nullptr ? HorizontalDistance(player, node->GetWorldMatrix().Translation()) : 1e30f;
    }
    std::stable_sort(proximityScripts.begin(), proximityScripts.end(),
                     [](const ProximityScript& a, const ProximityScript& b) { return a.distance < b.distance; });
    bool unloaded = false;
    for (uint32_t i = proximityScripts.GetCount(); i > kKeptReferences; --i) {
        ProximityScript& entry = proximityScripts[i - 1];
        const auto* node = dynamic_cast<const Node_Z*>(entry.node.Get());
        WorldRef_Z* reference = node != nullptr ? ReferenceOfNode(*node) : nullptr;
        if (reference != nullptr && reference->Remove()) {
            entry.ran = 0;
            unloaded = true;
        }
    }
    ScriptManager_G* module = gData.scriptManager;
    if (unloaded && module != nullptr)
        module->PostLine("AsynchCheckHandles");
    for (ProximityScript& entry : proximityScripts) {
        if (entry.distance > kLoadDistance || entry.ran != 0)
            continue;
        const auto* node = dynamic_cast<const Node_Z*>(entry.node.Get());
        const WorldRef_Z* reference = node != nullptr ? ReferenceOfNode(*node) : nullptr;
        if (reference == nullptr || reference->GetRoot() != nullptr || reference->resources.text.empty())
            continue;
        entry.ran = 1;
        const std::string_view script(reference->resources.text.data(), reference->resources.text.size());
        // Each field is a console line as it stands, never a format; the interpreter refuses a
        // field longer than its queue's lines, and PostLine logs the refusal.
        for (const std::string_view field : SplitLoadScript(script))
            if (module != nullptr)
                module->PostLine("%.*s", static_cast<int>(field.size()), field.data());
    }
}

void LevelManipulator_G::UpdateMovieEnd()
{
    const bool playing = gData.movieManager != nullptr && gData.movieManager->IsPlaying(0);
    if (playing) {
        movieSeen = 1;
        return;
    }
    if (movieSeen == 0)
        return;
    movieSeen = 0;
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    const ScriptManager_G* module = gData.scriptManager;
    if (game != nullptr && module != nullptr) {
        const auto* logic = dynamic_cast<const LogicAgent_G*>(module->FindAgentByOwner(game->GetHandle()).Get());
        if (MenuManager_G* menus = logic != nullptr ? logic->GetMenuManager() : nullptr)
            menus->OnMovieEnded();
        if (auto* world = dynamic_cast<World_Z*>(game->GetWorld().Get()))
            world->flags &= ~1u;
    }
}

void LevelManipulator_G::QueueSaveRequest(int32_t request)
{
    const uint32_t count = saveQueue.GetCount();
    if (request == kSaveProgress && count > 0 && saveQueue[count - 1] == kSaveProgress)
        return;
    saveQueue.Add(request);
}

// No save starts while a movie plays: the device's dialogs would show over it.
void LevelManipulator_G::UpdateSaves()
{
    if (gData.movieManager != nullptr && gData.movieManager->IsPlaying(0))
        return;
    ScriptManager_G* module = gData.scriptManager;
    auto* cards = module != nullptr ? module->GameManagerAs<MemoryCardManager_C>(GameManagerSlot::MemoryCard) : nullptr;
    if (cards == nullptr)
        return;
    if (currentSave == 0 && saveQueue.GetCount() > 0) {
        currentSave = saveQueue[0];
        saveQueue.RemoveAt(0);
        if (currentSave == kSaveProgress) {
            module->ApplyUnlocks();
            // The save of kind 0 stores the whole career into the save buffer first; the least
            // memory-card manager cannot reach the module's sections, so its caller does.
            SaveSections::StoreGame(module->GetGameMgr().saveBuffer, *module);
            cards->WriteSaveBlock(false, gTextTable.GetText(kSaveDescriptionText));
        } else if (currentSave == kSaveGame) {
            cards->SaveGame();
        }
    }
    if (currentSave == kSaveGame && !cards->IsBusy()) {
        if (std::find(std::begin(kRebuildStates), std::end(kRebuildStates), cards->resultState) !=
            std::end(kRebuildStates))
            cards->RebuildSaveBuffer();
        currentSave = 0;
        module->ApplyUnlocks();
    } else if (currentSave == kSaveProgress && !cards->IsWriting()) {
        currentSave = 0;
    }
}
