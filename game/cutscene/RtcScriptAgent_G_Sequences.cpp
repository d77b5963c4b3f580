/*
 * Runs a cut-scene from start to finish as a list of actions. Play prepares the state and either
 * calls Start at once or posts a delayed start message when dialogue has to be preloaded; Start
 * then builds the placement, freezes the actors, steps the cut-scene player once and enters
 * RunActions. RunActions moves currentAction along the list and returns where the cut-scene must
 * wait, to be entered again by an arriving actor, a skipped text wait or Skip. Stop goes through
 * End, which first runs what is left of the list and then undoes what the start set up. The ended
 * flag keeps that undoing from happening twice, and gameActive remembers whether the game was
 * already running.
 */
#include "game/cutscene/RtcScriptAgent_G.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/career/CareerClasses.h"
#include "game/career/LevelData_G.h"
#include "game/items/ItemMovers.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/cutscene/RtcScripted_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr float kRtcFirstStep = 0.001f;

void EvaluateRtcConditions()
{
    if (ScriptManager_G* module = gData.scriptManager)
        if (auto* conditions = module->GameManagerAs<IT_Condition>(GameManagerSlot::Condition))
            conditions->Evaluate(0);
}

void RunRtcConsoleLine(const char* line)
{
    if (gData.console != nullptr)
        gData.console->ExecLine(line);
}

FrontGlobalInGameData_G* RtcFrontLayer()
{
    ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<FrontGlobalInGameData_G*>(module->GetFrontLayer().Get()) : nullptr;
}

MissionManager_G* RtcMissions()
{
    ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission) : nullptr;
}

/// The height of the generated terrain under the point in the game's world; 0 for a world
/// that is not generated.
float RtcTerrainHeight(Handle_Z gameHandle, const Vec3f& point)
{
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    const auto* scene = game != nullptr ? dynamic_cast<const World_Z*>(game->GetWorld().Get()) : nullptr;
    // The scene is null when the game or its world is not of the expected type, and is passed on
    // as such.
    return GenWorld_Z::GetHeightAtDetail(point, scene);
}

/// The anchor at the father dummy's place on the terrain, turned as the dummy.
void PlaceOnDummy(Node_Z& anchorNode, const Node_Z& dummy, Handle_Z gameHandle)
{
    Vec3f position = RtcNodePosition(dummy);
    position.y = RtcTerrainHeight(gameHandle, position);
    // Only the height comes from the terrain; x, z and the rotation are the dummy's.
    anchorNode.SetRotation(position, dummy.worldRotation);
}

} // namespace

// Resets the state of a previous run, so the same agent can be played again. A negative viewport
// number leaves the current viewport in place.
void RtcScriptAgent_G::Play(int32_t viewportNumber)
{
    flags |= kKeepGameCamera;
    firstCameraPending = 1;
    active = 1;
    cameraOverride = 0;
    ended = 0;
    startMission = 0;
    loopCounter = 0;
    const auto* game = dynamic_cast<const Game_Z*>(world.Get());
    // Start activates the game and End deactivates it only when this is 0, so a game that was
    // already running is left running afterwards.
    gameActive = game != nullptr && game->IsActive() ? 1 : 0;
    // The start sequence binds the player under its anchor and starts it.
    if (viewportNumber >= 0)
        SetViewport(viewportNumber);
    if (RtcLoadedEntry* entry = FindRtcEntryOfAgent(GetRtcName()))
        entry->state = RtcLoadedEntry::kPlaying;
    // This hold lasts until End, which clears it unless the cut-scene is handing over.
    if (gData.console != nullptr && (RecordFlags() & kRecordHoldsConsole))
        gData.console->SetFlags(Console_Z::kFlagGameHold);
    if ((RecordFlags() & kRecordFreezes) && gData.renderer != nullptr)
        gData.renderer->ClearViewportFlags(Renderer_Z::kViewportMotionBlur);
    // The call does more than count: it also issues the early dialogue commands. If there were
    // any, the start is put off by kDialogueStartDelay to give them time.
    if (CountPreloadedDialogue() > 0) {
        StartBehavior(kStartBehavior, -1);
        if (ABC_ScriptManager* scripts = ABC_ScriptManager::Instance())
            scripts->PostTimedMsg(kMsgStart, *this, kDialogueStartDelay, kNoValue);
    } else {
        Start();
    }
    EvaluateRtcConditions();
}

// Sends the dialogue commands of the opening seconds ahead of time and returns how many there
// were; 0 also when no cut-scene is loaded.
int32_t RtcScriptAgent_G::CountPreloadedDialogue()
{
    const auto* cutscene = dynamic_cast<const Rtc_Z*>(rtc.Get());
    if (cutscene == nullptr)
        return 0;
    int32_t count = 0;
    for (const EventKey& key : cutscene->GetPayload().globalEvents) {
        // Stopping at the first later key relies on the keys being in time order; an early key
        // behind a late one would not be preloaded.
        if (key.time > kDialoguePreloadSeconds)
            break;
        for (const AnimEvent& event : key.events)
            if (event.code == RtcPlayer_Z::kCommandCode) {
                FiredEventRecord preload;
                // The changed code lets OnCommand tell this early pass from the real command,
                // which is still in the cut-scene at its own time.
                preload.code = RtcPlayer_Z::kCommandAheadCode;
                preload.a = event.a;
                preload.time = key.time;
                OnCommand(preload, false);
                ++count;
            }
    }
    return count;
}

// The order matters here: the anchor must exist before it is grounded, and the cut-scene player
// must have been stepped before the action list is run.
void RtcScriptAgent_G::Start()
{
    playing = 1;
    RunRtcConsoleLine("PrintFreeMem");
    playerPlaced = 0;
    finalPlacement = 0;
    finalPosition = Vec3f{};
    finalRotation = Quat{};
    ScriptManager_G* module = gData.scriptManager;
    if (MissionManager_G* missions = RtcMissions())
        missions->NotifyRtcStarted(GetRtcName());
    GameManager_Z* games = gData.gameManager;
    if (!gameActive && games != nullptr)
        games->ActivateGame(games->IndexOfGame(world), -1);
    // An end message still queued from an earlier run is taken out, so that it cannot arrive
    // during this one.
    if (module != nullptr)
        if (auto* owned = dynamic_cast<Agent_Z*>(module->FindAgentByOwner(world).Get()))
            owned->RemoveMessages(kMsgRtcEnded);
    BuildPlacement();
    // The flag asks for the anchor to stand on the terrain; only its height changes, and the node
    // is updated at once so that what hangs under it follows.
    if (auto* node = dynamic_cast<Node_Z*>(anchor.Get()); node != nullptr && (RecordFlags() & kRecordOnGround)) {
        Vec3f grounded = node->localPosition;
        grounded.y = RtcTerrainHeight(world, grounded);
        node->SetPosition(grounded);
        node->Invalidate();
        node->Update();
    }
    if (objectSetShown)
        InGameObjectSet::Show(objectSet, true);
    const auto* cutscene = dynamic_cast<const Rtc_Z*>(rtc.Get());
    if (cutscene != nullptr)
        for (const EventKey& key : cutscene->GetPayload().globalEvents)
            if (std::any_of(key.events.begin(), key.events.end(),
                            [](const AnimEvent& event) { return event.code == RtcPlayer_Z::kCameraCutCode; })) {
                // Time of the earliest key, in list order, that holds a camera cut. Without a cut
                // the field keeps its previous value.
                firstCutTime = key.time;
                break;
            }
    cameraState = 0;
    cameraRestored = 0;
    FreezeActors(true);
    if (FrontGlobalInGameData_G* front = RtcFrontLayer()) {
        front->textStateByte = 0;
        front->textStateFloat = 0.0f;
    }
    ApplyBehaviorSets(kPlayKey);
    // Commands that the end's jump fired are left in the list; a replay builds it anew.
    actions.clear();
    if (RtcScripted_G* player = Scripted()) {
        player->Start();
        // A tiny step rather than a full frame: it lets the events at the very beginning fire and
        // fill the action list before RunActions reads it.
        player->Update(kRtcFirstStep);
        player->ClearWalkers();
    }
    // RunActions increments before it reads, so -1 makes action 0 the first to run.
    currentAction = -1;
    fast = 0;
    RunActions(false);
    EvaluateRtcConditions();
}

// Chooses where the cut-scene stands and binds its objects there. The father dummy named by the
// script module goes first, then event 233, then event 234 with its own object set; with none of
// these the objects are bound without an anchor. A second run only moves the existing anchor.
void RtcScriptAgent_G::BuildPlacement()
{
    ScriptManager_G* module = gData.scriptManager;
    ClassManager_Z* classes = gData.classManager;
    const auto* game = dynamic_cast<const Game_Z*>(world.Get());
    const auto* scene = game != nullptr ? dynamic_cast<const World_Z*>(game->GetWorld().Get()) : nullptr;
    Node_Z* root = scene != nullptr ? scene->GetRoot() : nullptr;
    const bool hasName = module != nullptr && module->rtcFatherDummy[0] != '\0';
    const Handle_Z dummy = hasName && classes != nullptr
                               ? classes->FindObjectByName(NameKeyOf(module->rtcFatherDummy))
                               : Handle_Z();
    // The name is used up by this one placement, so it does not carry over to the next cut-scene.
    if (hasName)
        module->rtcFatherDummy[0] = '\0';
    auto* dummyNode = dynamic_cast<Node_Z*>(dummy.Get());
    // Objects are bound once per agent. On a replay the anchor goes to the event's target first
    // and then to the dummy, if there is one, so the dummy has the last word.
    if (flags & kFlagBound) {
        MoveAnchorToEvent(233);
        if (auto* node = dynamic_cast<Node_Z*>(anchor.Get()); node != nullptr && dummyNode != nullptr)
            PlaceOnDummy(*node, *dummyNode, world);
        return;
    }
    anchor = Handle_Z();
    fatherDummy = Handle_Z();
    if (dummyNode != nullptr && root != nullptr && classes != nullptr) {
        fatherDummy = dummy;
        anchor = classes->NewObjectAutoName("Node_Z");
        if (auto* node = dynamic_cast<Node_Z*>(anchor.Get())) {
            Node_Z::AttachTo(anchor, *root, false);
            PlaceOnDummy(*node, *dummyNode, world);
        }
    } else if (!hasName && HoldsEvent(233, false) && root != nullptr && classes != nullptr) {
        anchor = classes->NewObjectAutoName("Node_Z");
        if (anchor.Get() != nullptr)
            Node_Z::AttachTo(anchor, *root, false);
        MoveAnchorToEvent(233);
    } else if (!hasName && HoldsEvent(234, false) && classes != nullptr) {
        BuildObjectSet();
    }
    // Comes after the anchor is made, since the anchor is passed in as the parent of the bound
    // objects.
    if (RtcScripted_G* player = Scripted())
        player->BindObjects(game != nullptr ? game->GetWorld() : Handle_Z(), rtc, GetHandle(), anchor, GetViewport());
    // End makes the matching call with 1 for the same anchor.
    if (anchor.Get() != nullptr && module != nullptr)
        if (auto* texts = module->GameManagerAs<TextGameDraw_G>(GameManagerSlot::TextGameDraw))
            texts->ScanNodeTree(anchor, 0);
    flags |= kFlagBound;
    if (auto* setRoot = dynamic_cast<Node_Z*>(objectSet.root.Get()); setRoot != nullptr && objectSetShown)
        setRoot->Update();
}

// Gives the cut-scene a root of its own instead of the world's. The caller has checked the class
// manager, which is used here without a test.
void RtcScriptAgent_G::BuildObjectSet()
{
    ClassManager_Z* classes = gData.classManager;
    InGameObjectSet::InitRecord(objectSet);
    InGameObjectSet::Description description;
    static constexpr float kRect[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr float kScales[3] = {1.0f, 0.8f, 0.1f};
    std::copy(std::begin(kRect), std::end(kRect), description.drawRect);
    std::copy(std::begin(kScales), std::end(kScales), description.drawScales);
    // The set names no object: only its root and draw manipulator are made, and the cut-scene's
    // objects are bound under the anchor on that root.
    InGameObjectSet::Load(description, objectSet);
    auto* setRoot = dynamic_cast<Node_Z*>(objectSet.root.Get());
    anchor = classes->NewObjectAutoName("Node_Z");
    auto* node = dynamic_cast<Node_Z*>(anchor.Get());
    // Leaving here keeps objectSetShown from being set, so Start and Stop do not show or hide a
    // set that was not completed.
    if (setRoot == nullptr || node == nullptr)
        return;
    Node_Z::AttachTo(anchor, *setRoot, false);
    // The anchor sits one unit along z from the set's root.
    node->SetPosition(Vec3f{0.0f, 0.0f, 1.0f});
    node->Invalidate();
    node->Update();
    objectSetShown = 1;
}

// Puts the anchor on the node of the agent that the event names in its d value. It needs an anchor
// and a loaded cut-scene, and otherwise does nothing.
void RtcScriptAgent_G::MoveAnchorToEvent(int32_t code)
{
    auto* node = dynamic_cast<Node_Z*>(anchor.Get());
    const auto* cutscene = dynamic_cast<const Rtc_Z*>(rtc.Get());
    if (node == nullptr || cutscene == nullptr)
        return;
    for (const EventKey& key : cutscene->GetPayload().globalEvents)
        for (const AnimEvent& event : key.events)
            if (event.code == code) {
                const auto* agent = dynamic_cast<const Agent_Z*>(ResolveRtcTarget(event.d).Get());
                const auto* target = agent != nullptr ? dynamic_cast<const Node_Z*>(agent->GetNode().Get()) : nullptr;
                if (target != nullptr)
                    node->SetRotation(target->localPosition, target->worldRotation);
                // Only the first event with the code counts: the search ends there even when its
                // target does not resolve, and the anchor then stays where it was.
                return;
            }
}

// Called with true by Start and with false by End, and without effect in both cases when the
// record lacks kRecordFreezes.
void RtcScriptAgent_G::FreezeActors(bool freeze)
{
    if (!(RecordFlags() & kRecordFreezes))
        return;
    ScriptManager_G* module = gData.scriptManager;
    if (freeze && module != nullptr)
        if (auto* vibrations = module->GameManagerAs<VibrationManager_C>(GameManagerSlot::Vibration))
            vibrations->StopAll();
    if (FrontGlobalInGameData_G* front = RtcFrontLayer(); front != nullptr && freeze)
        front->cutSceneByte = 1;
    // Slot 0 is not visited, and objects without a creature mover are passed over. Player agents
    // are left out because the game's first player has its own handling further down.
    for (int32_t slot = 1; slot < kDefinedObjects; ++slot) {
        Agent_Z* agent = RtcAgentOfObject(defined[slot]);
        CreaturesMove_G* move = RtcCreatureMove(defined[slot]);
        if (move == nullptr || dynamic_cast<Player_G*>(agent) != nullptr)
            continue;
        if (freeze) {
            move->ShowModelNode();
        } else {
            move->StopAnimation();
            const auto* node = dynamic_cast<const Node_Z*>(agent->GetNode().Get());
            // A creature that the cut-scene left hidden is stopped but not set going again.
            if (node == nullptr || !(node->flags & Node_Z::kHidden))
                move->Resume();
        }
    }
    // Runs after the loop, so the hidden test above still sees the nodes as the cut-scene left
    // them.
    if (!freeze)
        ReleaseScreenAtEnd();
    const auto* game = dynamic_cast<const Game_Z*>(world.Get());
    auto* player = game != nullptr ? dynamic_cast<Player_G*>(game->GetPlayer(0).Get()) : nullptr;
    // A cut-scene that holds the kEndCode event leaves the player alone, both when freezing and
    // when releasing.
    if (player == nullptr || HoldsEvent(kEndCode, false))
        return;
    if (auto* node = dynamic_cast<Node_Z*>(player->GetNode().Get()))
        node->LinkSeads(false);
    CreaturesMove_G* move = RtcCreatureMove(player->GetHandle());
    if (freeze) {
        player->EnableVehicleControl();
        if (move != nullptr)
            move->ShowModelNode();
    } else {
        player->DisableVehicleControl();
        if (move != nullptr) {
            move->Resume();
            move->StopAnimation();
        }
    }
}

// Shows the tracked agents that have a creature mover again, and puts depth of field back to its
// default unless the record keeps the cut-scene's camera.
void RtcScriptAgent_G::ReleaseScreenAtEnd()
{
    if (const ScriptManager_G* module = gData.scriptManager)
        for (const ScriptManager_G::TrackedAgent& tracked : module->Agents())
            if (CreaturesMove_G* hidden = RtcCreatureMove(tracked.agent))
                hidden->Show();
    if (Renderer_Z* renderer = gData.renderer; renderer != nullptr && !(RecordFlags() & kRecordKeepsCamera)) {
        renderer->depthOfField = kDefaultDepthOfField;
        renderer->SetEffectDivisor(kDefaultDepthOfField);
        renderer->ClearViewportFlags(Renderer_Z::kViewportDepthOfField);
    }
}

// Advances through the list until an action has to be waited for. With runToEnd set, as End calls
// it, waits and end actions do not stop it, and it goes on until the list is used up or the
// cut-scene has ended.
void RtcScriptAgent_G::RunActions(bool runToEnd)
{
    if (ended || actions.empty())
        return;
    // Moving on from a dialogue action takes its text off the screen first.
    if (currentAction >= 0 && static_cast<size_t>(currentAction) < actions.size() &&
        actions[static_cast<size_t>(currentAction)].kind == kActionDialogue)
        if (FrontGlobalInGameData_G* front = RtcFrontLayer())
            front->dialogueText = 0;
    while (true) {
        ++currentAction;
        if (static_cast<size_t>(currentAction) >= actions.size())
            return;
        // Taken by value, so it stays valid if running it changes the list.
        const RtcAction action = actions[static_cast<size_t>(currentAction)];
        const bool done = RunAction(action, fast != 0);
        const bool last = static_cast<size_t>(currentAction) + 1 == actions.size();
        // At normal speed, kinds up to kLastInstantAction run on in the same call and later kinds
        // stop it; in fast mode only an action that reports itself unfinished does. Two instant
        // actions followed by a wait are thus run in one call, which returns with currentAction at
        // 2, and the next call goes on from 3.
        const bool stops = (action.kind > kLastInstantAction && !fast) || (!done && fast) ||
                           action.kind == kActionEnd || last;
        // The end sequence runs the rest to the end itself: stopping again from there would run
        // a second end inside the first.
        if (action.kind == kActionEnd && !runToEnd) {
            Stop();
            return;
        }
        if (stops && !runToEnd)
            return;
        // The action just run may itself have ended the cut-scene.
        if (ended)
            return;
    }
}

// True while an action lies after the current one: with three actions it holds for currentAction
// -1 to 1 and fails at 2. The size is cast to signed so that the comparison also works for
// negative indices.
bool RtcScriptAgent_G::ActionsRemain() const
{
    return currentAction + 1 < static_cast<int32_t>(actions.size());
}

// Has an effect only while the current action is a text wait; at other times the call is ignored.
void RtcScriptAgent_G::SkipTextWait()
{
    if (currentAction < 0 || static_cast<size_t>(currentAction) >= actions.size() ||
        actions[static_cast<size_t>(currentAction)].kind != kActionTextWait)
        return;
    // The resume message may still be on its timer or already queued, so both are cleared. One
    // left behind would move the list on a second time.
    if (ABC_ScriptManager* scripts = ABC_ScriptManager::Instance())
        scripts->CancelTimedMsgs(*this, kMsgResume);
    RemoveMessages(kMsgResume);
    RunActions(false);
}

// The walker is an index into the cut-scene player's walker list. The list of actions goes on only
// if the current action waits for this very actor; another actor's arrival changes nothing and
// leaves its walker entry in place.
void RtcScriptAgent_G::OnActorArrived(int32_t walker)
{
    RtcScripted_G* player = Scripted();
    if (player == nullptr || walker < 0 || static_cast<size_t>(walker) >= player->Walkers().size())
        return;
    const Handle_Z move = player->Walkers()[static_cast<size_t>(walker)];
    if (currentAction < 0 || static_cast<size_t>(currentAction) >= actions.size())
        return;
    const RtcAction& waiting = actions[static_cast<size_t>(currentAction)];
    if (waiting.kind != kActionWaitGoto)
        return;
    CreaturesMove_G* walkerMove = RtcCreatureMove(waiting.a);
    if (walkerMove == nullptr || walkerMove->GetHandle() != move)
        return;
    walkerMove->ShowModelNode();
    // The entry is removed before the list moves on, because the actions that follow may send the
    // same actor walking again.
    player->RemoveWalker(move);
    RunActions(false);
}

// Brings the cut-scene to the state it would have at its end, then stops it. Ignored when there
// are no players, when it has already ended or when skipping is not allowed.
void RtcScriptAgent_G::Skip()
{
    const auto* game = dynamic_cast<const Game_Z*>(world.Get());
    if (game == nullptr || game->GetPlayerCount() <= 0 || ended || !skipAllowed)
        return;
    RtcScripted_G* player = Scripted();
    if (player != nullptr) {
        player->SkipToEnd();
        player->Manipulator_Z::Deactivate();
        player->RemoveFromViewport();
    }
    // Set before any further action runs, so that RunActions no longer halts at a wait that
    // reports itself done.
    fast = 1;
    if (const auto* camera = dynamic_cast<const CameraAgent_G*>(game->GetCameraAgent(0).Get()))
        if (auto* move = dynamic_cast<CameraMove_G*>(camera->cameraMove.Get()))
            move->Command(CameraMove_G::kCommandCut, nullptr);
    if (gData.soundManager != nullptr)
        gData.soundManager->StopDialog(nullptr);
    if (player != nullptr) {
        // For an actor still walking, the list is searched backwards for its latest order. With a
        // goto at 2, a place at 4 and the current action at 5, the place is met first and nothing
        // is redone; without that place, the goto at 2 is run again in fast mode.
        for (const Handle_Z walker : player->Walkers())
            for (int32_t i = currentAction; i >= 0; --i) {
                const RtcAction& past = actions[static_cast<size_t>(i)];
                CreaturesMove_G* move = RtcCreatureMove(past.a);
                if (move == nullptr || move->GetHandle() != walker)
                    continue;
                if (past.kind == kActionPlace)
                    break;
                if (past.kind == kActionGoto) {
                    move->ShowModelNode();
                    RunAction(past, true);
                    break;
                }
            }
        player->ClearWalkers();
    }
    if (!actions.empty()) {
        if (currentAction < 0)
            currentAction = 0;
        // End runs the remaining actions itself, so a list that closes with an end action only
        // needs Stop.
        if (actions.back().kind == kActionEnd) {
            Stop();
            return;
        }
        // The action that was being waited for is run again in fast mode before the rest, since
        // RunActions starts with the one after it.
        if (static_cast<size_t>(currentAction) < actions.size())
            RunAction(actions[static_cast<size_t>(currentAction)], true);
        RunActions(false);
    }
    Stop();
}

void RtcScriptAgent_G::Stop()
{
    End(false, true);
    // Hidden only after End, whose remaining actions may still work on the set's objects.
    if (objectSetShown)
        InGameObjectSet::Show(objectSet, false);
}

// With handOver set, the console keeps its hold. With release unset, the agent is wound down but
// the mission manager is not told, no pending level is started and the agent stays registered.
void RtcScriptAgent_G::End(bool handOver, bool release)
{
    ScriptManager_G* module = gData.scriptManager;
    if (RtcLoadedEntry* entry = FindRtcEntryOfAgent(GetRtcName()))
        entry->state = RtcLoadedEntry::kEnded;
    finalPlacement = 0;
    active = 0;
    playing = 0;
    loopCounter = -1;
    EvaluateRtcConditions();
    // A repeated call gets no further than the state resets above, which can be done again without
    // harm.
    if (ended)
        return;
    // Has to come before ended is set, because RunActions returns at once when it is.
    if (ActionsRemain())
        RunActions(true);
    if (!handOver && gData.console != nullptr)
        gData.console->ClearFlags(Console_Z::kFlagGameHold);
    ended = 1;
    StopBehaviorsOnKey(kPlayKey);
    // A cut-scene that was never bound has no placement or actors to give back.
    if (!(flags & kFlagBound))
        return;
    FreezeActors(false);
    actions.clear();
    // Nodes that the cut-scene took off the display grid are returned to it.
    for (const Handle_Z released : releasedNodes)
        if (auto* node = dynamic_cast<Node_Z*>(released.Get()))
            node->flags &= ~Node_Z::kNoDisplayGrid;
    ReleasePosedCreatures();
    const auto* game = dynamic_cast<const Game_Z*>(world.Get());
    // The camera's two holds are lifted only if this cut-scene had overridden the camera.
    if (cameraOverride && game != nullptr)
        if (const auto* camera = dynamic_cast<const CameraAgent_G*>(game->GetCameraAgent(0).Get()))
            if (auto* move = dynamic_cast<CameraMove_G*>(camera->cameraMove.Get())) {
                move->SetHold(0, false);
                move->SetHold(1, false);
            }
    RtcAgent_Z::Stop();
    if (gData.soundManager != nullptr)
        gData.soundManager->StopDialog(nullptr);
    if (FrontGlobalInGameData_G* front = RtcFrontLayer())
        front->dialogueText = 0;
    if (!handOver && gData.console != nullptr)
        gData.console->ClearFlags(Console_Z::kFlagGameHold);
    if (RtcScripted_G* player = Scripted(); player != nullptr && player->IsActive())
        player->Manipulator_Z::Deactivate();
    // Messages are flushed before the skip and resume messages are removed, so neither can reach
    // an agent that has already ended.
    FlushMessages(true);
    RemoveMessages(kMsgSkip);
    RemoveMessages(kMsgResume);
    HandPlayersBack();
    if (RtcScripted_G* player = Scripted())
        player->Reinit();
    for (const Handle_Z notified : notifyList)
        if (auto* agent = dynamic_cast<ABC_Agent*>(notified.Get()))
            agent->PostMsg(kMsgNotify, GetHandle(), kNoValue);
    ReleaseEffects();
    GameManager_Z* games = gData.gameManager;
    if (!gameActive && games != nullptr)
        games->DeactivateGame(games->IndexOfGame(world));
    if (anchor.Get() != nullptr && module != nullptr)
        if (auto* texts = module->GameManagerAs<TextGameDraw_G>(GameManagerSlot::TextGameDraw))
            texts->ScanNodeTree(anchor, 1);
    // Kept in a local because it is needed again after the level's cut-scene has been shut.
    const uint32_t recordFlags = RecordFlags();
    if ((recordFlags & kRecordShuts) && module != nullptr && levelRecord != nullptr)
        if (const auto* level = dynamic_cast<const LevelData_G*>(module->GetCurrentLevel().Get()))
            module->rtcTable.ShutLevelRtcByName(*level, levelRecord->name, (recordFlags & kRecordAsyncCheck) != 0);
    if (!release)
        return;
    if (MissionManager_G* missions = RtcMissions())
        missions->NotifyRtcEnded(GetRtcName());
    auto* level = module != nullptr ? dynamic_cast<LevelAgent_G*>(module->GetLevelAgent().Get()) : nullptr;
    if (level != nullptr && level->pendingLevel >= 0) {
        const int32_t index = level->pendingLevel;
        // Cleared before the level is played, so that another end reached from inside that call
        // does not start the same level again.
        level->pendingLevel = -1;
        level->PlayLevelByIndex(index);
    }
    if (level != nullptr && levelRecord != nullptr && level->currentRtcRecord == levelRecord)
        level->currentRtcRecord = nullptr;
    // Left to the very end, after the last use of this agent's own fields.
    if (recordFlags & kRecordShuts)
        UnregisterRtcAgent(this);
}

// Goes over the game's players and does two separate things: it resumes their movement if all
// listed cut-scenes freeze, and resets them if the camera was not kept or restored.
void RtcScriptAgent_G::HandPlayersBack()
{
    // Every other listed agent must freeze the players too; one whose record lacks the bit, or
    // that has no record at all, leaves the players as they are.
    const bool freezes = (RecordFlags() & kRecordFreezes) != 0;
    bool allFreeze = freezes;
    for (const RtcScriptAgent_G* other : RtcAgentList())
        if (other != this && !(other->RecordFlags() & kRecordFreezes))
            allFreeze = false;
    const auto* game = dynamic_cast<const Game_Z*>(world.Get());
    if (game == nullptr)
        return;
    for (int32_t slot = 0; slot < game->GetPlayerCount(); ++slot) {
        auto* player = dynamic_cast<Agent_Z*>(game->GetPlayer(slot).Get());
        if (player == nullptr)
            continue;
        if (allFreeze)
            if (CreaturesMove_G* move = RtcCreatureMove(player->GetHandle()))
                move->Resume();
        // Play sets kKeepGameCamera, so a reset happens only if that flag has been cleared since,
        // the record does not keep the camera and it has not been restored yet.
        if (!cameraRestored && !(RecordFlags() & kRecordKeepsCamera) && !(flags & kKeepGameCamera))
            player->Reset();
    }
}
