#pragma once

#include "engine/agents/InGameDatas_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

/// The trail layer of a creature: the two bones between which a trail runs and, while the trail
/// is on, the positions of both bones recorded each update (the newest last, at most kMaxPoints
/// pairs). Drawing the ribbon comes with the in-game display. Made by its creature on the first
/// trail message; main thread.
class InGameCreatures_G : public InGameDatas_Z {
public:
    static constexpr int32_t kNoBone = -1;
    static constexpr size_t kMaxPoints = 64;

    /// Starts with no bone, the trail off and nothing recorded.
    void Setup();
    /// Records the bones' world positions while the trail is on.
    void Update(float dt) override;
    void Hide() { Deactivate(); }
    void SetFirstBone(int32_t bone, uint32_t parameter);
    void SetSecondBone(int32_t bone);
    /// The trail goes off and the bone is cleared.
    void ClearFirstBone();
    void ClearSecondBone();

    Handle_Z ownerAgent;
    int32_t firstBone = kNoBone;
    int32_t secondBone = kNoBone;
    uint32_t trailParameter = 0;
    uint8_t trailOn = 0;
    /// Recorded pairs: first bone, second bone.
    std::vector<Vec3f> points;
};
