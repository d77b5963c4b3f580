/*
 * Prepares the manipulator's own teleport request and, when a teleport ends, puts its state and
 * the sound back.
 */
#include "game/module/LevelManipulator_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "game/career/CareerClasses.h"
#include "game/module/ScriptManager_G.h"

LevelManipulator_G::LevelManipulator_G()
{
    ownRequest.heading = kDefaultHeading;
    ownRequest.wait = 1;
}

void LevelManipulator_G::EndTeleport()
{
    // The state goes idle before the module is looked up, so a teleport ends even without a
    // module; only the sound is then left as it was.
    teleportState = 0;
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return;
    // The teleport muted the effects through the fade's factor; the options' level comes back.
    module->GetGameMgr().SetVolume(0, 1.0f);
    if (gData.soundManager != nullptr)
        gData.soundManager->SetMusicVolume(kTeleportMusicLevel);
    if (auto* music = dynamic_cast<MusicManager_G*>(module->GetGameManager(GameManagerSlot::Music).Get())) {
        // Clears the fade bit alone; the other flags keep their values.
        music->flags &= ~MusicManager_G::kFlagFade;
        music->volume = 1.0f;
        music->currentTrack = -1;
    }
}
