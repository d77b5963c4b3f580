/*
 * Carries out the actions of a running cut-scene, one call per action, by turning each into orders
 * to characters, the camera, the front layer, the renderer, sound or the pads. RunAction passes
 * the action's kind to RunHandler, whose switch either acts directly or hands over to RunEffect,
 * PlayDialogue, SetDepthOfField or PlaceCharacter. The helpers look up their targets again on each
 * call and give null when a link is absent, so handlers test before acting. Fast mode drops waits,
 * smoothing and dialogue and jumps walks to their end. The blend time set by one action stays in
 * the agent for later animations.
 */
#include "game/cutscene/RtcScriptAgent_G.h"

#include "engine/anim/Animation_Z.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/World_Z.h"
#include "engine/text/TextTable.h"
#include "game/career/PaddleChecker_G.h"
#include "game/level/ModuleClasses.h"
#include "game/cutscene/RtcScripted_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/CreatureTuningTable.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The handlers of the action kinds. A queued action (kind 0 to 37) that finishes later posts the
// completion message 116 to the agent; one run at once (kind -1) posts nothing.

namespace {

constexpr float kActionFadeOutSeconds = 0.1f;
constexpr float kActionFadeInSeconds = 0.3f;
constexpr float kActionStripsOffSeconds = 0.3f;
constexpr float kActionTextWaitLimit = 60.0f;
// Taken off a text wait so that the completion comes just before the text's time is up: a wait of
// 2.5 s completes after 2.475 s.
constexpr float kActionTextWaitMargin = 0.025f;
constexpr float kActionDefaultBlend = 0.75f;
constexpr float kActionShakeAmount = 1.0f;
constexpr float kActionBlurGrey = 0.5f;
constexpr float kActionPadStrength = 255.0f;
// Scripted camera modes of the dialogue, focus, travelling and forced cameras.
constexpr int32_t kActionDialogMode = 2;
constexpr int32_t kActionFocusMode = 1;
constexpr int32_t kActionTravellingMode = 3;
constexpr int32_t kActionForcedMode = 4;

// Null when there is no script manager or when its front layer is of another class, so callers
// need just the one test.
FrontGlobalInGameData_G* ActionFrontLayer()
{
    ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<FrontGlobalInGameData_G*>(module->GetFrontLayer().Get()) : nullptr;
}

// The camera mover of player 0. The player count is tested before the camera of slot 0 is asked
// for, and a failed cast at either later step gives null as well.
CameraMove_G* ActionFirstCamera(Handle_Z gameHandle)
{
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    if (game == nullptr || game->GetPlayerCount() <= 0)
        return nullptr;
    const auto* camera = dynamic_cast<const CameraAgent_G*>(game->GetCameraAgent(0).Get());
    return camera != nullptr ? dynamic_cast<CameraMove_G*>(camera->cameraMove.Get()) : nullptr;
}

void ActionViewportFlags(uint32_t mask, bool on)
{
    if (Renderer_Z* renderer = gData.renderer)
        on ? renderer->SetViewportFlags(mask) : renderer->ClearViewportFlags(mask);
}

/// The animation at an index of the cut-scene's first reference table; null outside it.
Handle_Z CutSceneAnimation(Handle_Z rtc, float index)
{
    const auto* cutscene = dynamic_cast<const Rtc_Z*>(rtc.Get());
    // The index arrives as a float and is cut towards zero before the range test. With three
    // entries, 2.9 picks entry 2 while 3.0 gives a null handle.
    const float slot = std::trunc(index);
    if (cutscene == nullptr || slot < 0.0f || slot >= static_cast<float>(cutscene->GetPayload().firstTable.size()))
        return Handle_Z();
    return cutscene->GetPayload().firstTable[static_cast<size_t>(slot)];
}

// Accepts a node itself or an agent, whose node it then takes. It is the reverse of
// RtcAgentOfObject, which goes from a node to its owner.
Node_Z* ActionNode(Handle_Z object)
{
    if (auto* node = dynamic_cast<Node_Z*>(object.Get()))
        return node;
    const Agent_Z* agent = RtcAgentOfObject(object);
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

// Works on two levels: first the creature's mover or the plain agent, then the node's own hidden
// flag and its seads. A bare node without an agent still gets the second part, and an object with
// no node stops after the first.
void ActionSetVisible(Handle_Z object, bool visible)
{
    Agent_Z* agent = RtcAgentOfObject(object);
    // A creature goes through its mover alone; the agent calls below are for objects that have no
    // creature mover.
    if (CreaturesMove_G* move = RtcCreatureMove(object))
        visible ? move->Show() : move->Hide();
    else if (agent != nullptr && visible)
        agent->WakeUp();
    else if (agent != nullptr)
        agent->ClearFlags(0x20000);
    Node_Z* node = ActionNode(object);
    if (node == nullptr)
        return;
    if (visible) {
        node->flags &= ~Node_Z::kHidden;
        node->LinkSeads(false);
    } else {
        node->flags |= Node_Z::kHidden;
        node->UnlinkSeads();
    }
}

} // namespace

bool RtcScriptAgent_G::RunAction(const RtcAction& action, bool fastMode)
{
    return RunHandler(action.kind, action, fastMode);
}

// The kind is passed apart from the action because action.kind may be -1, which marks an action
// run at once, while the kind argument still selects the handler.
bool RtcScriptAgent_G::RunHandler(int32_t kind, const RtcAction& action, bool fastMode)
{
    const bool queued = action.kind != -1;
    // Reports the end of a queued action. A positive delay becomes a timed message; zero or a
    // negative delay posts it straight away, and an action run at once sends nothing.
    const auto complete = [this, queued](float delay) {
        if (!queued)
            return;
        if (delay > 0.0f)
            SendTimedMsg(kMsgResume, delay, kNoValue);
        else
            PostMsg(kMsgResume, GetHandle(), kNoValue);
    };
    // Given to the fades as the object to notify. It is null for an action run at once, so such a
    // fade sends this agent no completion.
    const Handle_Z notified = queued ? GetHandle() : Handle_Z();
    FrontGlobalInGameData_G* front = ActionFrontLayer();
    CameraMove_G* camera = ActionFirstCamera(world);
    // The mover belongs to the action's first object and is null for anything but a creature, so
    // each case that uses it tests it.
    CreaturesMove_G* move = RtcCreatureMove(action.a);
    switch (kind) {
    case 0:
        if (move != nullptr) {
            // When the action's c is set, the character faces the node of the current camera and b
            // is ignored; otherwise it faces b. Without a target it keeps its heading.
            const Node_Z* towards = action.c != nullptr ? nullptr : ActionNode(action.b);
            if (action.c != nullptr)
                if (const RtcScripted_G* player = Scripted())
                    towards = player->BoundNode(player->GetCurrentCamera());
            if (towards != nullptr)
                move->FaceTowards(RtcNodePosition(*towards));
        }
        return true;
    case 1:
    case 2:
        // Kind 1 hides and kind 2 shows.
        ActionSetVisible(action.a, kind == 2);
        return true;
    case 3:
    case 6:
    case 7:
    case 8:
        if (camera != nullptr) {
            ActionViewportFlags(Renderer_Z::kViewportMotionBlur, false);
            // One body serves four camera actions: kind 3 gives mode 2, kind 6 mode 1, kind 7 mode
            // 3 and kind 8 mode 4.
            const int32_t mode = kind == 3   ? kActionDialogMode
                                 : kind == 6 ? kActionFocusMode
                                 : kind == 7 ? kActionTravellingMode
                                             : kActionForcedMode;
            CameraSetup shot;
            shot.focusA = action.a;
            // A handle that no longer resolves is replaced by a null one, so the camera gets
            // either a live second focus or none.
            shot.focusB = action.b.Get() != nullptr ? action.b : Handle_Z();
            // The forced camera has a fixed size class of 1; the other modes take the action's
            // number without its fraction, so 2.7 gives 2.
            shot.sizeClass = mode == kActionForcedMode ? 1 : static_cast<int32_t>(action.f);
            camera->Command(mode, &shot);
        }
        return true;
    case 4:
        if (camera != nullptr) {
            CameraSetup shot;
            shot.focusA = action.a;
            // Zero or a negative number selects size class 1, and 3.0 gives 3.
            shot.sizeClass = action.f > 0.0f ? static_cast<int32_t>(action.f) : 1;
            camera->Command(CameraMove_G::kCommandGameCamera, &shot);
        }
        return true;
    case 10:
        if (camera != nullptr)
            camera->Command(CameraMove_G::kCommandCut, nullptr);
        return true;
    case 11:
        if (camera != nullptr && !fastMode)
            camera->Command(CameraMove_G::kCommandSmooth, nullptr);
        return true;
    case 12:
    case 32: {
        // Kinds 12 and 32 play the same way; only 32 holds the queue until the animation is over.
        // In fast mode the character's animation is stopped and none is started.
        const Handle_Z animation = CutSceneAnimation(rtc, action.f);
        if (move != nullptr && fastMode)
            move->StopAnimation();
        else if (move != nullptr)
            move->PlayCutSceneAnimation(animation, animationBlend);
        // WAITANIM_B goes on once the animation has played through (at once without one).
        if (kind == 32 && !fastMode) {
            // A missing character or animation gives a duration of 0, which complete turns into an
            // immediate message, so the queue doesn't hang on an animation that was never played.
            const auto* played = move != nullptr ? dynamic_cast<const Animation_Z*>(animation.Get()) : nullptr;
            complete(played != nullptr ? played->duration : 0.0f);
        }
        return true;
    }
    case 13:
        if (front != nullptr)
            front->StartStrips();
        return true;
    case 14:
        // The strips are taken off only from the fully shown state; in any other state this action
        // leaves them as they are.
        if (front != nullptr && front->stripState == BaseInGameDatas_G::kStripsShown)
            front->EndStrips(kActionStripsOffSeconds);
        return true;
    case kActionGoto: {
        const Node_Z* mark = ActionNode(action.b);
        // Fast mode puts the character straight on the mark with the mark's rotation. The
        // completion is sent even if the character or the mark is missing.
        if (fastMode) {
            if (move != nullptr && mark != nullptr)
                move->PlaceAt(RtcNodePosition(*mark), mark->worldRotation);
            complete(0.0f);
            return false;
        }
        if (move != nullptr) {
            // The walker is listed with the cut-scene player before it sets off. No completion is
            // sent from here, as the walk takes an unknown time.
            if (RtcScripted_G* player = Scripted())
                player->AddWalker(move->GetHandle());
            move->WalkTo(action.b, action.f);
        }
        return true;
    }
    case 17:
        SetDepthOfField(action.f);
        return true;
    case 20:
        // The animation starts only if the target has a node and the game has a world; otherwise
        // the action passes without effect.
        if (const Node_Z* target = ActionNode(action.a); target != nullptr)
            if (const auto* game = dynamic_cast<const Game_Z*>(world.Get()))
                if (auto* scene = dynamic_cast<World_Z*>(game->GetWorld().Get()))
                    World_StartNodeAnimOf(*scene, target->GetHandle());
        return true;
    case 21:
        return RunEffect(action);
    case 22:
        // Sets the blend time for the animation actions that follow, not for one already playing.
        // A negative value restores the default of 0.75.
        animationBlend = action.f < 0.0f ? kActionDefaultBlend : action.f;
        return true;
    case 24:
        // Undoes hiding in two passes: the creatures' own shared call, then Show on the mover of
        // each tracked agent that is a creature.
        Creatures_G::UnhideAll();
        if (const ScriptManager_G* module = gData.scriptManager)
            for (const ScriptManager_G::TrackedAgent& tracked : module->Agents())
                if (CreaturesMove_G* hidden = RtcCreatureMove(tracked.agent))
                    hidden->Show();
        return true;
    case 26:
        // Fast mode still has to leave the screen black, so it fades in zero time with nobody to
        // notify. Kind 28 is the same fade but is left out in fast mode.
        if (front != nullptr && fastMode)
            front->StartFadeToBlack(0.0f, Handle_Z(), 0);
        else if (front != nullptr)
            front->StartFadeToBlack(kActionFadeOutSeconds, notified, kMsgResume);
        return true;
    case 27:
        // The counterpart for fading in: fast mode clears the fade state directly, so a black
        // screen from an earlier action doesn't stay. Kind 29 leaves the screen alone in fast
        // mode.
        if (front != nullptr && fastMode)
            front->fadeState = BaseInGameDatas_G::kNoFade;
        else if (front != nullptr)
            front->StartFadeFromBlack(kActionFadeInSeconds, notified, kMsgResume);
        return true;
    case 28:
        if (front != nullptr && !fastMode)
            front->StartFadeToBlack(kActionFadeOutSeconds, notified, kMsgResume);
        return true;
    case 29:
        if (front != nullptr && !fastMode)
            front->StartFadeFromBlack(kActionFadeInSeconds, notified, kMsgResume);
        return true;
    case 30:
        if (!fastMode)
            complete(action.f);
        return true;
    case kActionTextWait:
        // A wait of 60 s or more lasts until message 118.
        if (!fastMode && action.f < kActionTextWaitLimit)
            complete(action.f - kActionTextWaitMargin);
        return true;
    case kActionDialogue:
        // Fast mode skips the line altogether, so neither the sound nor the dialogue text mark is
        // touched.
        if (!fastMode)
            PlayDialogue(action);
        return true;
    case kActionPlace:
        // Placing is done in both modes, since later actions may count on where the character
        // stands, and it finishes immediately.
        PlaceCharacter(action);
        complete(0.0f);
        return true;
    case 35:
        return false;
    case kActionWaitGoto:
        // Lists the character as a walker without giving it a new order, so this waits on a walk
        // begun by an earlier action.
        if (!fastMode && move != nullptr)
            if (RtcScripted_G* player = Scripted())
                player->AddWalker(move->GetHandle());
        return true;
    default:
        // 5, 9, 16, 18, 19, 23, 25 and 37: marks and commands with nothing to do here.
        return true;
    }
}

bool RtcScriptAgent_G::RunEffect(const RtcAction& action)
{
    // Effects need a game with at least one player, because the camera and the pad used below are
    // those of player 0.
    const auto* game = dynamic_cast<const Game_Z*>(world.Get());
    if (game == nullptr || game->GetPlayerCount() <= 0)
        return true;
    switch (action.d) {
    case 1:
        ActionViewportFlags(Renderer_Z::kViewportMotionBlur, false);
        if (CameraMove_G* camera = ActionFirstCamera(world)) {
            // The camera's shake lasts its own second.
            CameraSetup shake;
            shake.shakeAmplitude = kActionShakeAmount;
            camera->Command(CameraMove_G::kCommandShake, &shake);
        }
        return true;
    case 2:
        // The sign of f chooses between the two uses: zero or more starts a small impact on the
        // first player's pad, a negative value stops the vibration.
        if (ScriptManager_G* module = gData.scriptManager; module != nullptr && action.f >= 0.0f) {
            module->Vibrate(static_cast<int32_t>(NameKeyOf("IMPACT_SMALL")), module->GetGamePlayer(0), 0,
                            kActionPadStrength);
        } else if (module != nullptr && gData.inputManager != nullptr) {
            const PaddleChecker_G* pads = module->GetPaddleChecker();
            // Falls back to pad 0 when there is no pad checker or when its first entry holds a
            // negative index.
            const int32_t pad = pads != nullptr && pads->pads[0].padIndex >= 0 ? pads->pads[0].padIndex : 0;
            gData.inputManager->SetVibration(pad, 0, 0);
        }
        return true;
    case 3:
        if (gData.console != nullptr)
            gData.console->ExecLine(action.f > 0.0f ? "ebe on" : "ebe off");
        return true;
    case 4:
        if (Renderer_Z* renderer = gData.renderer) {
            // The flag follows the sign of f, and f is also the colour's fourth component: 0.3
            // turns the blur on with grey 0.5 and 0.3. Turning it off leaves the last colour in
            // place.
            renderer->ChangeFlags(Renderer_Z::kFlagScreenBlur, action.f > 0.0f);
            if (action.f > 0.0f)
                renderer->cutSceneColour = Float4{kActionBlurGrey, kActionBlurGrey, kActionBlurGrey, action.f};
        }
        return true;
    default:
        return true;
    }
}

// Plays a spoken line and makes sure that a queued one ends: the sound manager is given the agent
// and the completion message, and a timer takes over if no sound starts.
void RtcScriptAgent_G::PlayDialogue(const RtcAction& action)
{
    char name[32];
    std::snprintf(name, sizeof(name), "TT %d", action.d);
    SoundManager_Z* sounds = gData.soundManager;
    const bool queued = action.kind != -1;
    // A missing sound manager counts as a failed start, so the timed path below covers it too.
    const int result = sounds != nullptr
                           ? sounds->PlayDialog(name, 0, action.a, nullptr, queued ? GetHandle() : Handle_Z(),
                                                static_cast<uint32_t>(kMsgResume))
                           : -1;
    if (FrontGlobalInGameData_G* front = ActionFrontLayer())
        front->dialogueText = 1;
    // A started sound reports its own end, and an action run at once has no queue to release; in
    // both cases a timer would be one message too many.
    if (result >= 0 || !queued)
        return;
    // No sound for the line: its text stays up for the time it takes to read it twice.
    const char* text = gTextTable.GetText(action.d);
    const float length = text != nullptr ? static_cast<float>(std::strlen(text)) : 0.0f;
    const float rate = GetCreatureTuningTable().Get(CreatureTuningTable::kDialogueReadingRate);
    // With 40 characters and a rate of 0.05 s each, the wait is 2 * 40 * 0.05 + 1 = 5 s. The added
    // second also gives a missing or empty text a delay above zero.
    SendTimedMsg(kMsgResume, 2.0f * length * rate + 1.0f, kNoValue);
}

// One number carries three meanings: negative turns the effect off, zero turns it on at the
// default distance, and a positive value is the distance itself.
void RtcScriptAgent_G::SetDepthOfField(float distance)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    // Only the flag is cleared; the renderer keeps the last distance, which the next call that
    // turns the effect on overwrites.
    if (distance < 0.0f) {
        renderer->ClearViewportFlags(Renderer_Z::kViewportDepthOfField);
        return;
    }
    // Stored before the divisor is set, because the next step reads it back from the renderer.
    renderer->depthOfField = distance == 0.0f ? kDefaultDepthOfField : distance;
    // The device's smear of flag 0x10 stops at the screen-effect divisor's depth.
    renderer->SetEffectDivisor(renderer->depthOfField);
    renderer->SetViewportFlags(Renderer_Z::kViewportDepthOfField);
}
