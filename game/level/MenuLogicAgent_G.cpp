/*
 * Starts the front end in two steps. The activation behaviour ends the loading display and sends
 * 129, at once or after a short delay; the behaviour for 129 then runs StartFrontEnd, which sets
 * started, prepares fade, music, camera, renderer and bloom, and then opens the start menu. The
 * module's firstStart links the steps: the first reads it to choose the delay and the second
 * clears it.
 */
#include "game/level/MenuLogicAgent_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "game/career/CareerClasses.h"
#include "game/level/LoadingDraw_C.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ScriptManager_G.h"

void MenuLogicAgent_G::Init()
{
    // The base goes first because it sets pausePlayer to -1, which is replaced by 0 below.
    LogicAgent_G::Init();
    kindFlags |= kKindMenu;
    flags |= AgentFlags::RunWhilePaused;
    pausePlayer = 0;
    spareWord = 0;
    StartBehavior(kActivationBehavior, -1);
    StartBehavior(kMsg129Behavior, -1);
    if (FrontGlobalInGameData_G* front = FrontLayer())
        front->menuByte = 0;
}

void MenuLogicAgent_G::Reset()
{
    LogicAgent_G::Reset();
    spareWord = 0;
}

int32_t MenuLogicAgent_G::Msg129Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<MenuLogicAgent_G&>(self).BehaviorOnMsg129(code, instance);
}

void MenuLogicAgent_G::DeclareBehaviors(ABC_Agent& prototype)
{
    // This entry is the base's, but its virtual call reaches the override in this class.
    RegisterMsgReactions(prototype, kActivationBehavior);
    RegisterMsgReactions(prototype, kMsg129Behavior);
}

// A started front end ignores 98 and 119 until it is reset.
int32_t MenuLogicAgent_G::BehaviorOnActivation(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgStartFrontEnd) || GetMsg(kMsgActivated) ? 1 : 0;
    case BehaviorCode::StateAction0: {
        if (started != 0)
            return 1;
        // Takes 98 out of the queue, whereas the base's version leaves it there.
        RemoveMessage(kMsgActivated);
        ScriptManager_G* module = Module();
        if (module != nullptr) {
            module->RemoveLevelMaterialLibs(NameKeyOf("LOADING"));
            if (auto* loading = module->GameManagerAs<LoadingDraw_C>(GameManagerSlot::LoadingDraw))
                loading->EndLoading();
        }
        // The program's first front end gives the loading of its pages one short beat.
        if (module != nullptr && module->firstStart != 0)
            SendTimedMsg(kMsgFrontEndStart, kFirstStartDelay, kNoValue);
        else
            PostMsg(kMsgFrontEndStart, GetHandle(), kNoValue);
        return 1;
    }
    default:
        return AnswerKeyZero(kActivationBehavior, code, instance);
    }
}

int32_t MenuLogicAgent_G::BehaviorOnMsg129(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgFrontEndStart) ? 1 : 0;
    case BehaviorCode::StateAction0:
        StartFrontEnd();
        return 1;
    default:
        return AnswerKeyZero(kMsg129Behavior, code, instance);
    }
}

void MenuLogicAgent_G::StartFrontEnd()
{
    // From here on the activation behaviour returns early, so a further 98 or 119 does not send
    // 129 again.
    started = 1;
    ScriptManager_G* module = Module();
    if (module != nullptr)
        module->logicStarted = 1;
    FrontGlobalInGameData_G* front = FrontLayer();
    if (front != nullptr)
        front->StartFadeFromBlack(kFrontEndFade, Handle_Z(), 0);
    auto* music = module != nullptr ? module->GameManagerAs<MusicManager_G>(GameManagerSlot::Music) : nullptr;
    if (music != nullptr)
        music->flags |= kMusicFrontEndFlag;
    // The near distance changes only if the game has a camera agent at index 0 and its view node
    // carries a Camera_Z; otherwise it is left alone.
    if (const auto* own = dynamic_cast<const Game_Z*>(game.Get()); own != nullptr && own->GetCameraAgent(0).Get()) {
        const auto* view = dynamic_cast<const Node_Z*>(own->GetViewNode(0).Get());
        if (auto* camera = view != nullptr ? dynamic_cast<Camera_Z*>(view->object) : nullptr)
            camera->SetNear(kFrontEndNear);
    }
    if (module != nullptr)
        if (auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission))
            missions->NotifyMenuStarted();
    if (Renderer_Z* renderer = gData.renderer)
        renderer->ChangeFlags(kRendererFrontEndFlag, true);
    ApplyLevelBloom();
    // The first start leaves menuByte as it is and uses up firstStart; later starts clear
    // menuByte.
    if (module != nullptr && module->firstStart != 0)
        module->firstStart = 0;
    else if (front != nullptr)
        front->menuByte = 0;
    // Read before the field is set to 1 below: a stored 3 opens the menu with kind 3, and the next
    // start uses 1 unless the field is set again.
    const int32_t kind = module != nullptr ? module->startMenuKind : 0;
    if (MenuManager_G* menus = GetMenuManager())
        menus->StartLoadMenu(nullptr, kStartMenuMode, kind);
    if (module != nullptr)
        module->startMenuKind = 1;
}
