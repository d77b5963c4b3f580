/*
 * Shared helpers of the weather tanks: writing a quad's vertices, reading parameters and texture
 * rectangles, finding the current camera and working out how loud ambient weather should be.
 * Absent objects are ordinary input to the lookups, which fall back to a neutral result instead of
 * failing. The ambient gain combines the sound manager's level with a factor that depends on the
 * local player's speed.
 */
#include "game/weather/FxTankSupport.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/SceneObjectLink.h"
#include "engine/render/VertexFormat.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/SpecialEffectsManager_G.h"

void WriteFxTankQuad(FxTankVertex* out, const float (&data)[4], const FxTankQuadUv& uv, const float* extra)
{
    static constexpr float kCornerX[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    static constexpr float kCornerY[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
    for (int k = 0; k < 4; ++k) {
        FxTankVertex& v = out[k];
        for (int i = 0; i < 4; ++i)
            v.data[i] = data[i];
        // The corner sign selects the texture side, so u and v follow the corner whatever the
        // order of the four vertices.
        v.uv[0] = FloatToHalf(kCornerX[k] < 0.0f ? uv.uLeft : uv.uRight);
        v.uv[1] = FloatToHalf(kCornerY[k] < 0.0f ? uv.vFirst : uv.vSecond);
        v.corner[0] = FloatToHalf(kCornerX[k]);
        v.corner[1] = FloatToHalf(kCornerY[k]);
        if (extra != nullptr)
            for (int i = 0; i < 4; ++i)
                v.extra[i] = FloatToHalf(extra[i]);
    }
}

float FxTankParameter(int32_t index)
{
    const ParameterStore* table = GetParameterStore();
    return table != nullptr ? table->Get(index) : 0.0f;
}

void FxMaterialRectangle(const SpecialEffectsManager_G* effects, int32_t material, float (&out)[4])
{
    // The full texture goes in first, so the early return below leaves a usable rectangle.
    out[0] = out[1] = 0.0f;
    out[2] = out[3] = 1.0f;
    if (effects == nullptr || material < 0 || static_cast<size_t>(material) >= effects->fxMaterials.size())
        return;
    for (int i = 0; i < 4; ++i)
        out[i] = effects->fxMaterials[static_cast<size_t>(material)].rect[i];
}

bool CurrentFxTankCamera(FxTankCamera& out)
{
    out = FxTankCamera{};
    Renderer_Z* renderer = gData.renderer;
    const SceneObjectLink* link = renderer != nullptr ? renderer->GetSceneObjectLink() : nullptr;
    ViewportCamera camera;
    if (link == nullptr || !link->ViewportCameraOf(renderer->GetViewport(renderer->GetCurrentViewportIndex()), camera))
        return false;
    out.position = camera.eye;
    out.placement = camera.cameraMatrix;
    return true;
}

float WeatherSpeedFactor(bool hasVehicle, float speed, float parameterValue)
{
    if (!hasVehicle || speed <= 1.0f)
        return 1.0f;
    if (speed > 30.0f)
        return parameterValue;
    // Runs linearly and meets both limits: 1 at speed 1, parameterValue at 30. With parameterValue
    // 0.4 and speed 15.5, the inner ratio is 14.5 / 29 = 0.5 and the result 1 - 0.6 * 0.5 = 0.7.
    return 1.0f - (1.0f - parameterValue) * (1.0f - (30.0f - speed) / 29.0f);
}

float AmbientWeatherGain(const Game_SoundMgr* sounds, float kindFactor, int32_t speedParameter)
{
    if (sounds == nullptr)
        return 0.0f;
    float speed = 0.0f;
    const bool hasVehicle = GetLocalPlayerSpeed(speed);
    const WeatherVolumeRecord& record = sounds->weatherVolume;
    return sounds->GetPlayerGatedLevel(record) * record.common * kindFactor *
           WeatherSpeedFactor(hasVehicle, speed, FxTankParameter(speedParameter));
}
