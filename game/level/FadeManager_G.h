#pragma once

#include "engine/scene/Manipulator_Z.h"

/// Decides when the loading screen may go after a level has loaded: it counts down a delay that
/// others arm, waits until nothing is teleporting, loading, playing a movie or running in the
/// console, then ends the loading display and fades the front layer in from black. Made and
/// started by the game module; runs every frame. Main thread; seconds.
class FadeManager_G : public Manipulator_Z {
public:
    /// The countdown of an idle manager.
    static constexpr float kIdle = -1.0f;
    static constexpr float kFadeInSeconds = 0.2f;
    /// Retry delays: a busy console, loads still pending.
    static constexpr float kConsoleRetry = 0.25f;
    static constexpr float kLoadRetry = 1.0f;

    /// Stamped with the global clock.
    FadeManager_G();
    void Update(float dt) override;

    /// kIdle, or the seconds left before the fade in is due (at or below 0: due once the screen
    /// is black and quiet). Written directly by those that arm it.
    float countdown = kIdle;
    float stamp = 0.0f;
};
