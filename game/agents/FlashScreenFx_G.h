#pragma once

#include "engine/render/Float4.h"

#include <cstdint>

/// A player's full-screen flash (least form of the HUD's flash layer): the colour (RGBA) laid
/// over a screen rectangle at a scale, its timer (seconds since it was lit) and whether it is on.
/// One per game player, reached through OfPlayer; nothing draws it yet. Main thread.
struct FlashScreenFx_G {
    static constexpr int32_t kPlayers = 4;

    Float4 colour{1.0f, 1.0f, 1.0f, 0.0f};
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float scale = 1.0f;
    float time = 0.0f;
    uint8_t on = 0;
    /// Times it was lit.
    int32_t flashes = 0;

    /// Sets the colour, the rectangle and scale 1, resets the timer and switches it on.
    void Flash(const Float4& newColour, float left, float top, float w, float h);

    /// The flash of that game player (0 to 3; others read player 0's).
    static FlashScreenFx_G& OfPlayer(int32_t player);
};
