#pragma once

#include "engine/agents/InGameDatas_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

class Renderer_Z;

/// The trail layer of a creature: a fading ribbon spanned between the recent positions of two of
/// the creature's bones (a swung limb, a carried object). While the trail is on, both bones' world
/// positions are sampled every update; the history kept is twice the trail length, which grows to
/// 0.2 s while on and shrinks to nothing once off. The ribbon is drawn with the "FX_TRAINEE"
/// material, smoothed by a cubic B-spline. Made by its creature on the first trail message and
/// shown on viewport 0; main thread; seconds and world units.
class InGameCreatures_G : public InGameDatas_Z {
public:
    static constexpr int32_t kNoBone = -1;
    static constexpr float kLongestTrail = 0.2f;
    /// A ribbon needs this many samples before it is drawn.
    static constexpr size_t kLeastDrawnSamples = 4;

    /// Starts with no bone, the trail off and nothing recorded.
    void Setup();
    /// Both bones forgotten, nothing recorded, no trail length.
    void Reinit() override;
    /// Samples the bones while the trail is on and drops what is older than the history kept.
    void Update(float dt) override;
    /// The ribbon of the current samples, with the trail's material.
    void Draw(Viewport_Z& viewport) override;
    /// Looks the trail's material up once it is found ("FX_TRAINEE"), starting its animation.
    virtual void CreateEffect();
    void Hide() { Deactivate(); }
    void SetFirstBone(int32_t bone, uint32_t parameter);
    void SetSecondBone(int32_t bone);
    /// The trail goes off and the bone is cleared.
    void ClearFirstBone();
    void ClearSecondBone();

    /// The ribbon's points along both tracks, paired: the smoothed samples with extra spline points
    /// on long segments. Empty below kLeastDrawnSamples samples.
    void BuildRibbonPoints(std::vector<Vec3f>& first, std::vector<Vec3f>& second) const;
    /// Draws the ribbon through those points (no material set here).
    static void DrawRibbon(Renderer_Z& renderer, const std::vector<Vec3f>& first, const std::vector<Vec3f>& second);

    Handle_Z ownerAgent;
    int32_t firstBone = kNoBone;
    int32_t secondBone = kNoBone;
    uint32_t trailParameter = 0;
    uint8_t trailOn = 0;
    /// The bones' world positions, oldest first, one of each per sample.
    std::vector<Vec3f> firstTrack;
    std::vector<Vec3f> secondTrack;
    /// The layer's clock at each sample.
    std::vector<float> sampleTimes;
    float clock = 0.0f;
    /// Seconds of trail; the history kept is twice as long.
    float trailLength = 0.0f;
    /// The "FX_TRAINEE" material, once found.
    Handle_Z effect;

private:
    void Forget();
};
