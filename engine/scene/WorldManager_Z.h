#pragma once

/// Keeps the worlds, one slot per world index. The kernel creates it in gData.worldManager at
/// start-up with every field zero; it holds no world yet. Main thread.
class WorldManager_Z {
public:
    WorldManager_Z() = default;
    virtual ~WorldManager_Z();
    WorldManager_Z(const WorldManager_Z&) = delete;
    WorldManager_Z& operator=(const WorldManager_Z&) = delete;

    /// Stops the terrain generation of every listed world whose handle carries no check mark.
    void SweepGenerated();
};
