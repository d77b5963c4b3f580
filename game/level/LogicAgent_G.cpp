/*
 * Turns queued messages into the start and end of play: a behaviour's state test looks for its
 * message and its state action reacts on the front layer or the renderer. The static entries only
 * cast the agent and call a virtual method, so a derived kind answers through the same entry. Init
 * makes the menu manager that AttachToGame ties to the game, so it has to run first.
 * ApplyLevelBloom needs no agent.
 */
#include "game/level/LogicAgent_G.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/career/CareerClasses.h"
#include "game/level/ScriptManager_G.h"

namespace {

constexpr float kDefaultBloomGrey = 0.35f;
constexpr float kDefaultBloomIntensity = 1.0f;

} // namespace

ScriptManager_G* LogicAgent_G::Module()
{
    return gData.scriptManager;
}

// Null without a module and also when the handle gives an object of another class, so callers test
// the result before use.
FrontGlobalInGameData_G* LogicAgent_G::FrontLayer()
{
    const ScriptManager_G* module = Module();
    return module != nullptr ? dynamic_cast<FrontGlobalInGameData_G*>(module->GetFrontLayer().Get()) : nullptr;
}

MenuManager_G* LogicAgent_G::GetMenuManager() const
{
    return dynamic_cast<MenuManager_G*>(menuManager.Get());
}

void LogicAgent_G::Init()
{
    // Key 0 is the key that AnswerKeyZero declares for the behaviours, so applying it is what
    // starts them.
    ApplyBehaviorSets(0);
    flags |= AgentFlags::RunWhilePaused;
    pausePlayer = -1;
    pauseSecond = -1;
    started = 0;
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    menuManager = classes->NewObjectAutoName("MenuManager_G");
    if (MenuManager_G* menus = GetMenuManager())
        menus->ownerAgent = GetHandle();
}

void LogicAgent_G::Reset()
{
    Agent_Z::Reset();
}

bool LogicAgent_G::Mark()
{
    // When the base answers false, the menu manager is not marked either; otherwise its mark
    // follows the agent's, since the agent holds it only by handle.
    if (!Agent_Z::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager)
        classes->MarkObjectOfHandle(menuManager);
    return true;
}

void LogicAgent_G::AttachToGame(Handle_Z gameHandle)
{
    game = gameHandle;
    if (MenuManager_G* menus = GetMenuManager())
        menus->currentGame = gameHandle;
    const ScriptManager_G* module = Module();
    if (auto* cards = module != nullptr ? module->GameManagerAs<MemoryCardManager_C>(GameManagerSlot::MemoryCard)
                                        : nullptr)
        cards->PrepareDeviceTexts();
}

bool LogicAgent_G::OpenPauseMenu(int32_t, int32_t, const MenuManager_G::MenuParams*)
{
    return true;
}

bool LogicAgent_G::ClosePauseMenu()
{
    return true;
}

// DeclareKeys is the one code answered here, and it dereferences instance, so it must come with
// one; other codes go on to AnswerCommonCode.
int32_t LogicAgent_G::AnswerKeyZero(BehaviorEntry entry, BehaviorCode code, BehaviorInstance* instance)
{
    if (code == BehaviorCode::DeclareKeys) {
        DeclareKey(*instance, 0, 1);
        return 1;
    }
    return AnswerCommonCode(entry, code, instance);
}

// The cast is unchecked, so this entry may be registered only on prototypes of LogicAgent_G or a
// kind derived from it.
int32_t LogicAgent_G::ActivationEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<LogicAgent_G&>(self).BehaviorOnActivation(code, instance);
}

int32_t LogicAgent_G::Msg173Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<LogicAgent_G&>(self).BehaviorOnMsg173(code, instance);
}

void LogicAgent_G::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kActivationBehavior);
    RegisterMsgReactions(prototype, kMsg173Behavior);
}

// The plain agent leaves both messages in the queue: a kind that derives from it may read them.
int32_t LogicAgent_G::BehaviorOnActivation(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgDeactivated) || GetMsg(kMsgActivated) ? 1 : 0;
    case BehaviorCode::StateAction0:
        // Activation is tested first: with 98 and 99 both waiting, the overlay is switched off and
        // Restart is not called.
        if (GetMsg(kMsgActivated)) {
            if (FrontGlobalInGameData_G* front = FrontLayer())
                front->SetOverlay(0.0f, 0.0f);
        } else {
            Restart();
            if (gData.renderer != nullptr)
                gData.renderer->ClearViewportFlags(kViewportCutScene);
        }
        return 1;
    default:
        return AnswerKeyZero(kActivationBehavior, code, instance);
    }
}

// "BlocFader" locked the fader with a hold of 1e12 s; this message gives the screen back.
int32_t LogicAgent_G::BehaviorOnMsg173(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgReleaseFader) ? 1 : 0;
    case BehaviorCode::StateAction0:
        if (FrontGlobalInGameData_G* front = FrontLayer()) {
            front->faderLock = 0;
            front->fadeHold = 0.0f;
        }
        // One release ends this behaviour, whether or not a front layer was there to unlock.
        StopBehavior(kMsg173Behavior);
        return 1;
    default:
        return AnswerKeyZero(kMsg173Behavior, code, instance);
    }
}

void ApplyLevelBloom()
{
    SystemDatas_Z* system = gData.systemDatas;
    auto* bloom = system != nullptr ? dynamic_cast<Material_Z*>(system->BloomMaterial.Get()) : nullptr;
    if (bloom == nullptr)
        return;
    float colour[3] = {kDefaultBloomGrey, kDefaultBloomGrey, kDefaultBloomGrey};
    float intensity = kDefaultBloomIntensity;
    bool on = true;
    if (const auto* level = dynamic_cast<const Material_Z*>(system->FindMaterial(NameKeyOf("BLOOM")).Get())) {
        for (int i = 0; i < 3; ++i)
            colour[i] = level->colour[i];
        intensity = level->opacity;
        // A level opacity of 0.6 gives intensity 0.6 and bloom on; 0 clears the viewport flag, yet
        // colour and opacity are still copied below.
        on = intensity > 0.0f;
    }
    if (Renderer_Z* renderer = gData.renderer) {
        if (on)
            renderer->SetViewportFlags(LogicAgent_G::kViewportBloom);
        else
            renderer->ClearViewportFlags(LogicAgent_G::kViewportBloom);
    }
    for (int i = 0; i < 3; ++i)
        bloom->colour[i] = colour[i];
    bloom->opacity = intensity;
    // Comes after the colour and opacity are written, so that it works from the new values.
    bloom->UpdateFlags();
}

// Reads three values from arguments, so the pointer must not be null and must have three integers
// behind it.
bool LogicAgent_G::RunPlayerCommand(int32_t slot, int32_t command, const int32_t* arguments)
{
    lastCommandSlot = slot;
    lastPlayerCommand = command;
    for (int i = 0; i < 3; ++i)
        lastPlayerArguments[i] = arguments[i];
    return true;
}
