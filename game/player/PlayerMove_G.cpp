#include "game/player/PlayerClasses.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "game/agents/VolumeServices.h"

void PlayerMove_G::Update(float dt)
{
    // Every creature reads this flag through player 0 before it moves: without the game's
    // services nothing suspends play.
    VolumeServices* services = VolumeServices::Current();
    gameplaySuspended = services != nullptr && services->IsGameplaySuspended() ? 1 : 0;
    boostGauge.inUseLastFrame = boostGauge.inUse;
    boostGauge.inUse = 0;
    CreaturesMove_G::Update(dt);
    // The exposure adapts from the player's first move on; until then each frame measures anew.
    if (Renderer_Z* renderer = gData.renderer)
        for (int32_t i = 0; i < Renderer_Z::kViewportCount; ++i)
            renderer->GetViewport(i).flags &= ~Viewport_Z::kFlagFirstAdaptation;
}
