#pragma once

#include <cstdint>

/// The sound-memory service's base: the generic manager that the kernel puts in gData.xramManager
/// when the platform gave none; it holds no extra memory. Lives from start-up to shutdown. Main
/// thread; dt in seconds.
class XRamManager_Z {
public:
    XRamManager_Z() = default;
    virtual ~XRamManager_Z();
    XRamManager_Z(const XRamManager_Z&) = delete;
    XRamManager_Z& operator=(const XRamManager_Z&) = delete;

    /// False ends start-up with this manager's fatal message.
    virtual bool Init();
    virtual void Shutdown();
    virtual void Update(float dt);
    /// Frees the extra-memory slot held by a deleted object.
    virtual void Release(uint16_t streamSlot);
    /// Frees a block with the C library.
    virtual void Free(void* block);
};
