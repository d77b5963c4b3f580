#pragma once

class GameManager_Z;
class Renderer_Z;

/// The player position overlay that "PosPersoDebug 1" asks for: for every player of every game,
/// its position and the near and far distances of its viewport's camera, drawn at the top left
/// of that viewport, one player under the other. The renderer calls it while it draws its
/// viewports and the debug flag is set. Main thread; pixels.
class PlayerPositionOverlay {
public:
    static constexpr float kLeft = 80.0f;
    static constexpr float kLineStep = 20.0f;
    static constexpr float kCameraLineOffset = 16.0f;
    static constexpr float kScale = 1.5f;

    static void Draw(Renderer_Z& renderer, const GameManager_Z& games);
};
