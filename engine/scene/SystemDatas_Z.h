#pragma once

/// Holds the engine's default resources and the resource library lists. The kernel creates it
/// in gData.systemDatas at start-up; it holds nothing yet. Main thread.
class SystemDatas_Z {
public:
    SystemDatas_Z() = default;
    virtual ~SystemDatas_Z();
    SystemDatas_Z(const SystemDatas_Z&) = delete;
    SystemDatas_Z& operator=(const SystemDatas_Z&) = delete;
};
