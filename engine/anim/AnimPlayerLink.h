#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"

#include <cstdint>

class Skel_Z;
struct PlayerBoneRecord;

/// What an animated agent asks of the manipulator that plays key-frame animations on its node
/// ("PlayAnim_Z", "PlayBlendAnim_Z"): its node binding, its play entry, its reset and two value
/// entries, and the per-bone records of the skeleton it drives. The players derive from this;
/// the agents reach them only through these operations. Main thread.
class AnimPlayerLink : public ManipulatorSceneDraw_Z {
public:
    /// Binds the player to a node tree; false when the node cannot be animated.
    virtual bool BindNode(Handle_Z node) = 0;
    /// Plays an animation at once with that blend time; loops when asked.
    virtual void Play(Handle_Z animation, float blend, bool loop) = 0;
    /// Back to the first frame with nothing playing.
    virtual void ResetPlayer() = 0;
    virtual void SetSpeed(float speed, int32_t argument) = 0;
    virtual void SetTime(float time, int32_t argument) = 0;
    /// The skeleton the player drives; null while it drives none.
    virtual Skel_Z* GetSkeleton() const { return nullptr; }
    /// The player's record of a bone of that skeleton; null when it keeps none.
    virtual PlayerBoneRecord* GetBoneRecord(int32_t) { return nullptr; }
};
