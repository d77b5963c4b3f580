#pragma once

#include <cstdint>

/// Keeps the games and gives the renderer's viewports to the active ones. The kernel creates it in
/// gData.gameManager at start-up; it has no games yet. Main thread; dt in seconds.
class GameManager_Z {
public:
    GameManager_Z() = default;
    virtual ~GameManager_Z();
    GameManager_Z(const GameManager_Z&) = delete;
    GameManager_Z& operator=(const GameManager_Z&) = delete;

    /// Once per frame, after the game module.
    virtual void Update(float dt);
    void Pause() { pause = 1; }
    void Unpause() { pause = 0; }

    uint8_t pause = 0;
};
