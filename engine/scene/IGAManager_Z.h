#pragma once

/// The in-game advertising manager. The kernel creates it in gData.igaManager at start-up; it
/// shows no cell yet. Main thread; dt in seconds.
class IGAManager_Z {
public:
    IGAManager_Z() = default;
    virtual ~IGAManager_Z();
    IGAManager_Z(const IGAManager_Z&) = delete;
    IGAManager_Z& operator=(const IGAManager_Z&) = delete;

    /// False ends start-up with this manager's fatal message.
    virtual bool Init();
    virtual void Shutdown();
    virtual void Update(float dt);
};
