#pragma once

/// One module of the net-play manager (sessions, leaderboards, achievements, voice, ...): made and
/// run by the platform's net-play manager on its thread. The base does nothing and succeeds.
class NetPlayModule_Z {
public:
    NetPlayModule_Z() = default;
    virtual ~NetPlayModule_Z();
    NetPlayModule_Z(const NetPlayModule_Z&) = delete;
    NetPlayModule_Z& operator=(const NetPlayModule_Z&) = delete;

    virtual bool Init();
    /// Seconds.
    virtual void Update(float dt);
    virtual bool Shutdown();
};
