/*
 * Records what the interface layers are asked to do, without animating or drawing it. A fade
 * stores its target and key and takes its end level at once; the target hears of it only when
 * KillFade or SetBlackScreen posts the key. The text and helper managers bind nothing.
 */
#include "game/level/ModuleClasses.h"

#include "engine/agents/ABC_Agent.h"
#include "engine/scene/Node_Z.h"

namespace {

void NotifyFadeTarget(Handle_Z target, int32_t key)
{
    if (auto* agent = dynamic_cast<ABC_Agent*>(target.Get()))
        agent->PostMsg(key, Handle_Z(), -1.0f);
}

} // namespace

void BaseInGameDatas_G::KillFade()
{
    if (fadeState == kNoFade)
        return;
    // The fade is cleared before the key is posted, so a fade started in answer to the message is
    // not wiped out.
    const Handle_Z target = fadeTarget;
    fadeState = kNoFade;
    fadeTarget = Handle_Z();
    NotifyFadeTarget(target, fadeKey);
}

void BaseInGameDatas_G::SetBlackScreen()
{
    blackScreen = 1;
    if (fadeState == kFadingToBlack)
        NotifyFadeTarget(fadeTarget, fadeKey);
}

void BaseInGameDatas_G::StartFadeFromBlack(float duration, Handle_Z target, int32_t key)
{
    fadeState = kFadingFromBlack;
    fadeDuration = duration;
    fadeTarget = target;
    fadeKey = key;
    fadeLevel = 0.0f;
}

void BaseInGameDatas_G::StartFadeToBlack(float duration, Handle_Z target, int32_t key)
{
    fadeState = kFadingToBlack;
    fadeDuration = duration;
    fadeTarget = target;
    fadeKey = key;
    fadeLevel = 1.0f;
}

void MenuManager_G::StartLoadMenu(const MenuParams* params, int32_t mode, int32_t kind)
{
    ++loadCount;
    lastMode = mode;
    lastKind = kind;
    lastHadParams = params != nullptr ? 1 : 0;
    // Without parameters the defaults 0, -1, -1 are stored; lastHadParams tells the two cases
    // apart.
    lastParams = params != nullptr ? *params : MenuParams{};
    active = 1;
}

bool TextGameDraw_G::BindAgent(Handle_Z, int32_t)
{
    return false;
}

void TextGameDraw_G::ScanNodeTree(Handle_Z node, int32_t mode)
{
    lastScanMode = mode;
    auto* top = dynamic_cast<Node_Z*>(node.Get());
    if (top == nullptr)
        return;
    // The top node counts itself, so a node without children adds 1; the total grows from call to
    // call.
    int32_t counter = 1;
    if (top->firstChild != nullptr)
        top->firstChild->CountNodes(counter);
    scannedNodes += counter;
}

void ActionHelper_G::BindNode(Handle_Z, int32_t)
{
}

void InGamePlayer_G::Init()
{
    BaseInGameDatas_G::Init();
    missionHud.present = 1;
    gpsArrows.present = 1;
}
