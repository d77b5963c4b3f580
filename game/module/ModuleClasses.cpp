/*
 * Holds the small bodies of the module's classes: fades are only recorded as fields, and the two
 * binding calls do nothing.
 */
#include "game/module/ModuleClasses.h"

#include "engine/kernel/Globals.h"

FadeManager_G::FadeManager_G() : stamp(gData.totalTime)
{
}

// A later request of either direction overwrites all four fields, so an earlier target and key are
// lost.
void BaseInGameDatas_G::StartFadeFromBlack(float duration, Handle_Z target, int32_t key)
{
    fadeState = kFadingFromBlack;
    fadeDuration = duration;
    fadeTarget = target;
    fadeKey = key;
}

void BaseInGameDatas_G::StartFadeToBlack(float duration, Handle_Z target, int32_t key)
{
    fadeState = kFadingToBlack;
    fadeDuration = duration;
    fadeTarget = target;
    fadeKey = key;
}

bool TextGameDraw_G::BindAgent(Handle_Z, int32_t)
{
    return false;
}

void ActionHelper_G::BindNode(Handle_Z, int32_t)
{
}
