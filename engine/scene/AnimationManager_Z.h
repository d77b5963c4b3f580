#pragma once

/// Keeps the animations and their channel names. The kernel creates it in gData.animationManager
/// at start-up; it holds nothing yet. Main thread.
class AnimationManager_Z {
public:
    AnimationManager_Z() = default;
    virtual ~AnimationManager_Z();
    AnimationManager_Z(const AnimationManager_Z&) = delete;
    AnimationManager_Z& operator=(const AnimationManager_Z&) = delete;
};
