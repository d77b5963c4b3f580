#include "engine/play/GameManager_Z.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/HandleManager_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"
#include "engine/play/PlayHandles.h"
#include "engine/play/ViewportScene.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/MaterialManager_Z.h"

namespace {

Handle_Z NewViewportManipulator(ClassManager_Z& classes, const char* className)
{
    const Handle_Z handle = classes.NewObjectAutoName(className);
    if (auto* manipulator = dynamic_cast<Manipulator_Z*>(handle.Get()))
        manipulator->Activate();
    return handle;
}

} // namespace

GameManager_Z::GameManager_Z()
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    for (int32_t i = 0; i < kViewports; ++i) {
        cameraOccluders[i] = NewViewportManipulator(*classes, "CameraOccluder_Z");
        cameraStreams[i] = NewViewportManipulator(*classes, "CameraStream_Z");
        cameraUsers[i] = classes->NewObjectAutoName("CameraUser_Z");
    }
}

GameManager_Z::~GameManager_Z() = default;

Game_Z* GameManager_Z::GetGame(int32_t index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= games.GetCount())
        return nullptr;
    return dynamic_cast<Game_Z*>(games[static_cast<uint32_t>(index)].Get());
}

int32_t GameManager_Z::AddGame(Handle_Z world, const char* worldName, int32_t playerCount, bool mono,
                               NameKey_Z cameraAgentClass)
{
    const int32_t existing = FindGame(world);
    if (existing >= 0)
        return existing;
    ClassManager_Z* classes = gData.classManager;
    const BaseObject_Z* worldObject = world.Get();
    if (classes == nullptr || playerCount < 1 || playerCount > Game_Z::kMaxPlayers)
        return -1;
    const NameKey_Z worldKey = worldObject != nullptr ? worldObject->GetNameKey() : 0;
    const Handle_Z handle = classes->NewObject(NameKeyOf("Game_Z"), worldKey);
    auto* game = dynamic_cast<Game_Z*>(handle.Get());
    if (game == nullptr)
        return -1;
    games.Add(handle);
    game->SetWorld(world, worldName);
    game->Start(playerCount, mono, cameraAgentClass);
    ABC_ScriptManager* scripts = ABC_ScriptManager::Instance();
    if (scripts != nullptr)
        scripts->OnGameCreated(handle);
    // The world's own nodes that name their agent class in their text get it now; the pieces of
    // world references get theirs when they are hung in.
    game->SpawnNamedAgents();
    if (scripts != nullptr)
        scripts->StartWorld(handle);
    return static_cast<int32_t>(games.GetCount()) - 1;
}

int32_t GameManager_Z::FindGame(Handle_Z world) const
{
    for (int32_t i = 0; i < GetGameCount(); ++i)
        if (const Game_Z* game = GetGame(i); game != nullptr && game->GetWorld() == world)
            return i;
    return -1;
}

bool GameManager_Z::FindGameWithPlayer(Handle_Z world, int32_t number, int32_t& index) const
{
    for (int32_t i = 0; i < GetGameCount(); ++i) {
        const Game_Z* game = GetGame(i);
        if (game != nullptr && game->GetWorld() == world && game->GetPlayerCount() >= number) {
            index = i;
            return true;
        }
    }
    return false;
}

int32_t GameManager_Z::IndexOfGame(Handle_Z game) const
{
    for (int32_t i = 0; i < GetGameCount(); ++i)
        if (games[static_cast<uint32_t>(i)] == game)
            return i;
    return -1;
}

int32_t GameManager_Z::UsedViewports() const
{
    int32_t used = 0;
    for (int32_t i = 0; i < GetGameCount(); ++i)
        if (const Game_Z* game = GetGame(i); game != nullptr && game->IsActive())
            used += game->GetViewCount();
    return used;
}

int32_t GameManager_Z::FreeViewports() const
{
    return kViewports - UsedViewports();
}

bool GameManager_Z::ActivateGame(int32_t index, int32_t count)
{
    const Game_Z* game = GetGame(index);
    if (game == nullptr)
        return false;
    int32_t used = UsedViewports();
    if (game->IsActive())
        used -= game->GetViewCount();
    return ActivateAt(index, count, used);
}

// Activation after `used` viewports of the other games; a game that would not fit in the four
// viewports is refused rather than given viewports that do not exist.
bool GameManager_Z::ActivateAt(int32_t index, int32_t count, int32_t used)
{
    Game_Z* game = GetGame(index);
    if (game == nullptr)
        return false;
    if (count == -1)
        count = game->GetViewCount();
    if (count < 1 || used + count > kViewports) {
        LogF(kLogChannel, 0, ">? ActivateGame: game %d asks for %d viewports, %d are free", index, count,
             kViewports - used);
        return false;
    }
    if (Renderer_Z* renderer = gData.renderer) {
        renderer->SetSplitType(count + used);
        for (int32_t k = 0; k < count; ++k)
            ViewportScene::SetWorld(renderer->GetViewport(used + k), game->GetWorld());
    }
    game->Activate(used, count);
    return true;
}

void GameManager_Z::DeactivateGame(int32_t index)
{
    Game_Z* game = GetGame(index);
    if (game == nullptr)
        return;
    game->Deactivate(false);
    if (Renderer_Z* renderer = gData.renderer) {
        renderer->SetSplitType(1);
        ViewportScene::SetWorld(renderer->GetViewport(0), Handle_Z());
    }
    // The games still active take their viewports again one after the other from viewport 0.
    int32_t used = 0;
    for (int32_t i = 0; i < GetGameCount(); ++i) {
        const Game_Z* other = GetGame(i);
        if (other == nullptr || !other->IsActive())
            continue;
        if (ActivateAt(i, -1, used))
            used += other->GetViewCount();
    }
}

void GameManager_Z::RemoveGame(int32_t index, bool flush)
{
    Game_Z* game = GetGame(index);
    if (game == nullptr)
        return;
    const Handle_Z handle = game->GetHandle();
    if (gData.renderer != nullptr)
        gData.renderer->FlushFrame();
    if (gData.soundManager != nullptr)
        gData.soundManager->StopAllSounds();
    ABC_ScriptManager* scripts = ABC_ScriptManager::Instance();
    if (scripts != nullptr)
        scripts->EndWorld(handle);
    for (int32_t slot = 0; slot < game->GetPlayerCount(); ++slot)
        game->RemovePlayer(slot, false);
    game->Deactivate(true);
    game->ReleaseGeneratedWorld();
    games.RemoveAt(static_cast<uint32_t>(index));
    GameWorld::Remove(game->GetWorld(), flush);
    if (scripts != nullptr)
        scripts->AfterEndWorld();
}

void GameManager_Z::ResetGame(int32_t index)
{
    if (Game_Z* game = GetGame(index))
        game->Reset();
}

int32_t GameManager_Z::FindGameOfViewport(int32_t viewport) const
{
    for (int32_t i = 0; i < GetGameCount(); ++i) {
        const Game_Z* game = GetGame(i);
        if (game == nullptr)
            continue;
        for (int32_t slot = 0; slot < game->GetPlayerCount(); ++slot)
            if (Game_Z::FollowedViewIndex(game->GetCameraAgent(slot)) == viewport)
                return i;
    }
    return -1;
}

Handle_Z GameManager_Z::LoadRtcInWorld(int32_t index, Handle_Z rtc, NameKey_Z agentClass)
{
    Game_Z* game = GetGame(index);
    return game != nullptr ? game->LoadRtc(rtc, agentClass) : Handle_Z();
}

void GameManager_Z::PlayRtcInWorld(int32_t index, NameKey_Z name, int32_t start)
{
    if (Game_Z* game = GetGame(index))
        game->PlayRtc(name, start);
}

void GameManager_Z::ShutRtcInWorld(int32_t index, NameKey_Z name)
{
    if (Game_Z* game = GetGame(index))
        game->StopRtc(name);
}

// Games may be added or removed by what a game's update runs: the walk re-reads the count.
void GameManager_Z::Update(float dt)
{
    if (pause == 0 && gData.materialManager != nullptr)
        gData.materialManager->Advance(dt);
    for (int32_t i = 0; i < GetGameCount(); ++i) {
        Game_Z* game = GetGame(i);
        if (game == nullptr)
            continue;
        if (pause == 0)
            game->Update(dt);
        game->UpdatePools(dt);
    }
}

void GameManager_Z::Mark()
{
    for (const Handle_Z& handle : games)
        MarkIfLive(handle);
    for (int32_t i = 0; i < kViewports; ++i) {
        MarkIfLive(cameraUsers[i]);
        MarkIfLive(cameraOccluders[i]);
        MarkIfLive(cameraStreams[i]);
    }
}

void GameManager_Z::JoinHandleCheck(HandleManager_Z& handles)
{
    handles.SetMarker(HandleCheckStage::Game, [](HandleManager_Z&) {
        if (GameManager_Z* games = gData.gameManager)
            games->Mark();
    });
}

bool IsCameraUserOn(int32_t viewport)
{
    const GameManager_Z* games = gData.gameManager;
    return games != nullptr && viewport >= 0 && viewport < GameManager_Z::kViewports &&
           games->cameraUserFlags[viewport] != 0;
}
