#include "game/module/ModuleClasses.h"

#include "engine/kernel/Globals.h"

FadeManager_G::FadeManager_G() : stamp(gData.totalTime)
{
}
