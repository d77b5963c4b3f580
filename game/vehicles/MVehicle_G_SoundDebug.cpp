/*
 * Draws the state of the vehicle's sounds on screen: bars for load, revs, brake and each listed
 * channel, then the engine layers' volume and pitch curves with markers for the current engine
 * speed. The curves fill the left half of the screen from the bottom edge, and the markers share
 * their horizontal scale, so a marker shows where on the curves the engine is. Apart from the
 * drawing calls it reads what the sound update and the mover have left behind.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/render/Renderer_Z.h"
#include "engine/text/Fonts_Z.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/agents/GuiFont.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"

#include <algorithm>

namespace {

/// A row of channel bars: channels first..last from (x, y), each 0.022 to the right of the last.
struct DebugRow {
    int32_t first;
    int32_t last;
    float x;
    float y;
};

// Both ends of a range are inclusive and index soundChannels directly, so these rows must follow
// the channel map that arms the channels.
constexpr DebugRow kDebugRows[] = {
    {12, 28, 0.1f, 0.01f}, // drifts
    {29, 62, 0.1f, 0.12f}, // rolling
    {63, 72, 0.1f, 0.22f}, // impacts
    {84, 86, 0.8f, 0.85f}, // limiter
    {88, 95, 0.8f, 0.28f}, // gravel
    {87, 87, 0.8f, 0.4f},
    {73, 79, 0.8f, 0.7f},  // suspension
    {80, 83, 0.8f, 0.55f}, // backfires
    {0, 5, 0.1f, 0.6f},    // engine, off-load
    {6, 11, 0.1f, 0.7f},   // engine, on-load
};
constexpr float kRowStep = 0.022f;
// The layer labels on the built-in font while the big interface font is not loaded.
constexpr float kBuiltInLabelScale = 2.0f;
// Indexed by layer; a curve and its label share the colour.
constexpr Float4 kLayerColours[MVehicle_G::kEngineLayers] = {
    {0.5f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.0f, 1.0f}, {0.0f, 0.5f, 0.0f, 1.0f},
    {0.0f, 0.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.25f, 0.0f, 1.0f},
};
constexpr Float4 kSoundLabelWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Float4 kDarkGreen{0.0f, 0.5f, 0.0f, 1.0f};
constexpr Float4 kDarkBlue{0.0f, 0.0f, 0.5f, 1.0f};
constexpr Float4 kDarkRed{0.5f, 0.0f, 0.0f, 1.0f};

} // namespace

void MVehicle_G::DrawSoundDebug(Renderer_Z& renderer)
{
    // Spreads out small loads while keeping the ends: 0 stays 0, 0.1 becomes 0.55 and 1 stays 1.
    // The test avoids dividing by zero at -0.1.
    const float load = engineLoad + 0.1f != 0.0f ? engineLoad * 1.1f / (engineLoad + 0.1f) : 0.0f;
    DrawSoundBar(renderer, load, "LOAD", kSoundLabelWhite, 0.01f, 0.6f);
    DrawSoundBar(renderer, engineRpmNorm, "RPM", kSoundLabelWhite, 0.04f, 0.6f);
    DrawSoundBar(renderer, GetBrakeInput(), "BRK", kSoundLabelWhite, 0.04f, 0.45f);
    for (const DebugRow& row : kDebugRows)
        for (int32_t c = row.first; c <= row.last; ++c)
            soundChannels[c].DrawDebug(renderer, c, row.x + kRowStep * static_cast<float>(c - row.first), row.y);

    const auto width = static_cast<float>(renderer.Width());
    const auto height = static_cast<float>(renderer.Height());
    const SoundMixRecord* mix = GetSoundMix();
    // The lowest of the four entries wins, as for the player's engine level in UpdateSounds;
    // without a mix record nothing is ducked.
    const float duck = mix != nullptr ? std::min({mix->e[1], mix->e[6], mix->e[11], mix->e[16]}) : 1.0f;
    const Fonts_Z* font = FindGuiFont("BIG_FONT");
    for (int32_t layer = 0; layer < kEngineLayers; ++layer) {
        const EngineCurve& curve = engineCurves[layer];
        const Float4& colour = kLayerColours[layer];
        // Each segment joins a point to the one before it, hence the start at 1. Where the volume
        // at its right end is zero, the pitch segment is left out too.
        for (int32_t p = 1; p < kCurvePoints; ++p) {
            if (curve.volume[p] <= 0.0f)
                continue;
            const float x0 = static_cast<float>(p - 1) * 0.01f * width / 2.0f;
            const float x1 = static_cast<float>(p) * 0.01f * width / 2.0f;
            // Heights grow upward from the bottom: on a screen 1080 high, volume 1 without ducking
            // lies 216 above it. Pitch uses the same scale but is not ducked.
            renderer.DrawLine2D({x0, height - 0.2f * height * duck * curve.volume[p - 1]},
                                {x1, height - 0.2f * height * duck * curve.volume[p]}, colour, 0.0f);
            renderer.DrawLine2D({x0, height - 0.2f * height * curve.pitch[p - 1]},
                                {x1, height - 0.2f * height * curve.pitch[p]}, colour, 0.0f);
        }
        // One character holds the layer number, so this works for layers 0 to 9.
        char label[8] = {'L', static_cast<char>('0' + layer), '\0'};
        const Vec2f at(width * 0.52f, height * (0.8f + 0.03f * static_cast<float>(layer)));
        if (font != nullptr)
            font->DrawTextAt(colour, colour, label, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), 1.0f, 0.0f,
                             0.0f);
        else
            renderer.DrawString(at, label, colour, 0.0f, kBuiltInLabelScale, 0);
    }
    const float range = params[323] - params[324];
    const IT_Dyn_VehicleMove_G* mover = GetDynMove();
    // Places the mover's engine speed between the two parameters: with 1000 and 7000, a speed of
    // 4000 gives 0.5. It is not clamped, so the marker can leave the curves' half.
    const float rotating = mover != nullptr && range != 0.0f ? (mover->GetEngineRpm() - params[324]) / range : 0.0f;
    const std::pair<float, Float4> markers[] = {
        {width * engineRpmNorm / 2.0f, kDarkGreen},
        {width * MapEngineSpeed(engineRpmNorm) / 2.0f, kDarkBlue},
        {width / 2.0f * rotating, kDarkRed},
    };
    for (const auto& [x, colour] : markers)
        renderer.DrawLine2D({x, height}, {x, height - 0.8f * height}, colour, 0.0f);
}
