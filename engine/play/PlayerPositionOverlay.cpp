/*
 * Walks every game and player slot, and has DrawPlayer write two text lines for each player that
 * is a LodAgent_Z. One array of running vertical offsets, indexed by viewport, is passed through
 * the whole walk, so players who share a viewport stack downwards even when they belong to
 * different games. The array starts at zero in each Draw call, so nothing carries over to the next
 * one.
 */
#include "engine/play/PlayerPositionOverlay.h"

#include "engine/agents/LodAgent_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Float4.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"

#include <cstdio>

namespace {

constexpr int32_t kSplitViewports = 4;

void DrawPlayer(Renderer_Z& renderer, const LodAgent_Z& agent, float (&offsets)[kSplitViewports])
{
    int32_t index = agent.GetViewIndex();
    // An index outside 0 to 3 falls back to viewport 0, which keeps the offsets access in bounds.
    if (index < 0 || index >= kSplitViewports)
        index = 0;
    const Viewport_Z& viewport = renderer.GetViewport(index);
    // The step is added before use: the first player's position line sits 20 pixels below the
    // viewport's top and its camera line at 36, the second player's lines at 40 and 56.
    offsets[index] += PlayerPositionOverlay::kLineStep;
    const Vec2f at{static_cast<float>(viewport.x) + PlayerPositionOverlay::kLeft,
                   static_cast<float>(viewport.y) + offsets[index]};
    const Float4 white{1.0f, 1.0f, 1.0f, 1.0f};

    const auto* node = dynamic_cast<const Node_Z*>(agent.GetNode().Get());
    const Vec3f position = node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f();
    char text[96];
    std::snprintf(text, sizeof text, "(%.02f,%.02f,%.02f)", position.x, position.y, position.z);
    renderer.DrawString(at, text, white, 0.0f, PlayerPositionOverlay::kScale, 0);

    const auto* cameraNode = dynamic_cast<const Node_Z*>(viewport.camera.Get());
    const auto* camera = cameraNode != nullptr ? dynamic_cast<const Camera_Z*>(cameraNode->object) : nullptr;
    // Without a camera both distances print as 0.00, so the line still appears.
    const float nearDistance = camera != nullptr ? camera->GetNear() : 0.0f;
    const float farDistance = camera != nullptr ? camera->GetFar() : 0.0f;
    std::snprintf(text, sizeof text, "Cam (N=%.02f,F=%.02f)", nearDistance, farDistance);
    renderer.DrawString({at.x, at.y + PlayerPositionOverlay::kCameraLineOffset}, text, white, 0.0f,
                        PlayerPositionOverlay::kScale, 0);
}

} // namespace

void PlayerPositionOverlay::Draw(Renderer_Z& renderer, const GameManager_Z& games)
{
    float offsets[kSplitViewports] = {};
    for (int32_t g = 0; g < games.GetGameCount(); ++g) {
        const Game_Z* game = games.GetGame(g);
        if (game == nullptr)
            continue;
        for (int32_t slot = 0; slot < game->GetPlayerCount(); ++slot) {
            if (const auto* agent = dynamic_cast<const LodAgent_Z*>(game->GetPlayer(slot).Get()))
                DrawPlayer(renderer, *agent, offsets);
        }
    }
}
