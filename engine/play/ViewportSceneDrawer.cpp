/*
 * Passes the renderer's scene, overlay and end-of-frame calls on to the play code, resolving
 * globals and handles at each call so that a missing game manager, overlay hook or world skips its
 * step.
 */
#include "engine/play/ViewportSceneDrawer.h"

#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/Globals.h"
#include "engine/play/GameOverlayHook.h"
#include "engine/play/PlayerPositionOverlay.h"
#include "engine/play/ViewportScene.h"
#include "engine/render/Viewport_Z.h"
#include "engine/world/World_Z.h"

void ViewportSceneDrawer::DrawScene(Viewport_Z& viewport, DrawContext& context)
{
    ViewportScene::Draw(viewport, context);
}

void ViewportSceneDrawer::DrawOverlay(Renderer_Z& renderer)
{
    if (gData.IsDebugFlagSet(kDebugFlagPosPerso) && gData.gameManager)
        PlayerPositionOverlay::Draw(renderer, *gData.gameManager);
    // Comes after the position text and does not depend on the debug flag.
    if (GameOverlayHook* game = GameOverlayHook::Current())
        game->DrawOverlay(renderer);
}

void ViewportSceneDrawer::EndFrame(Viewport_Z& viewport)
{
    if (auto* world = dynamic_cast<World_Z*>(viewport.world.Get()))
        world->ClearDebugLists();
}
