#pragma once

/// The pool of particle elements shared by every particle system. The kernel creates it in
/// gData.particlesManager at start-up; the pool is empty yet. Main thread; dt in seconds.
class ParticlesManager_Z {
public:
    ParticlesManager_Z() = default;
    virtual ~ParticlesManager_Z();
    ParticlesManager_Z(const ParticlesManager_Z&) = delete;
    ParticlesManager_Z& operator=(const ParticlesManager_Z&) = delete;

    /// Once per frame, after the renderer's draw.
    virtual void Update(float dt);
};
