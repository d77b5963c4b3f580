#pragma once

class Renderer_Z;

/// The game's drawing over the overlay viewport (its developers' displays): the game module, which
/// lives above the engine, installs one at start-up and takes it out at shutdown. The scene drawer
/// calls it once a frame after the engine's own overlays. Main thread.
class GameOverlayHook {
public:
    virtual ~GameOverlayHook() = default;
    virtual void DrawOverlay(Renderer_Z& renderer) = 0;

    static GameOverlayHook* Current() { return current; }
    /// Installs the hook (null takes it out).
    static void Install(GameOverlayHook* hook) { current = hook; }

private:
    static inline GameOverlayHook* current = nullptr;
};
