#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

class ByteReader;

/// The root of every engine and game object. Objects are made only by their class's factory
/// through the class manager, which owns them through its handle table and writes their name key
/// and handle; they live until the class manager deletes them. The virtual operations keep one
/// order for every class so that loaders and the handle check can drive any object. Main thread.
class BaseObject_Z {
public:
    /// Bits answered by GetStreamState.
    static constexpr uint32_t kStreamReady = 1;        ///< not streamed, or no stream file
    static constexpr uint32_t kStreamPresent = 2;      ///< the streamed payload is present
    static constexpr uint32_t kStreamLoading = 4;
    static constexpr uint32_t kStreamQueued = 8;
    static constexpr uint32_t kStreamAbsent = 16;
    static constexpr uint32_t kStreamStale = 32;       ///< the object's handle no longer resolves

    BaseObject_Z() = default;
    BaseObject_Z(const BaseObject_Z&) = delete;
    BaseObject_Z& operator=(const BaseObject_Z&) = delete;

    /// Called by the handle table right after the object got its handle.
    virtual void Init();
    /// Called by the handle table when it begins deleting the object.
    virtual void Release();
    virtual ~BaseObject_Z();
    /// Reads the object's payload.
    virtual bool Load(ByteReader& cursor);
    /// First post-load pass: stored name keys become handles.
    virtual void LinkHandles();
    virtual void PostLink();
    virtual void Finalize();
    /// Reads the key part of the stored object: here the first 32-bit word, into nameKey. False,
    /// with one log line and the object unchanged, when the bytes run short.
    virtual bool ReadKey(ByteReader& cursor);
    virtual void Relink();
    /// Clears run-time state.
    virtual void Reset();
    /// The object when its payload is there (at once for an object that is not streamed), else
    /// null; null too when the object's handle no longer resolves.
    virtual BaseObject_Z* RequestStream(float priority);
    /// kStream... bits; kStreamStale when the object's handle no longer resolves.
    virtual uint32_t GetStreamState();
    /// Frees memory that can be rebuilt.
    virtual void Minimize();
    /// Marks the object's own entry for the handle check; true when it was newly marked, and
    /// then classes that refer to other objects mark them too.
    virtual bool Mark();
    /// Drops the copy of the object's data held in sound memory; the sound-memory manager calls it
    /// when it evicts the block. Nothing here.
    virtual void DropSoundMemory();

    NameKey_Z GetNameKey() const { return nameKey; }
    Handle_Z GetHandle() const { return handle; }

protected:
    /// Logs why stored bytes could not be read; every ReadKey and Load failure goes through it.
    static void LogReadFailure(const char* what, const ByteReader& cursor);
    /// Lets a key reader replace the name key with the one it read from the stored object.
    void SetNameKey(NameKey_Z key) { nameKey = key; }

private:
    friend class HandleManager_Z;

    NameKey_Z nameKey = 0;
    Handle_Z handle;
};
