#pragma once

#include "engine/play/GameOverlayHook.h"

/// The vehicles' part of the game's overlay: while "Debug Motor Sounds" is on, the sound display of
/// the player's vehicle (MVehicle_G::DrawSoundDebug). Installed by the game module. Main thread.
class VehicleSoundOverlay : public GameOverlayHook {
public:
    void DrawOverlay(Renderer_Z& renderer) override;
};
