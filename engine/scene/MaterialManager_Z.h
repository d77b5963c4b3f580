#pragma once

#include <cstdint>

/// Keeps the materials and their animations. The kernel creates it in gData.materialManager at
/// start-up; it holds nothing yet. Main thread.
class MaterialManager_Z {
public:
    MaterialManager_Z() = default;
    virtual ~MaterialManager_Z();
    MaterialManager_Z(const MaterialManager_Z&) = delete;
    MaterialManager_Z& operator=(const MaterialManager_Z&) = delete;

    void Pause() { pause = 1; }
    void Unpause() { pause = 0; }

    uint8_t pause = 0;
};
