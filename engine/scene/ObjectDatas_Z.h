#pragma once

#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>

class Node_Z;
class Object_Z;

/// The data half that placeable objects share between nodes (light data, fog data...). Owned by
/// the class manager; main thread.
class ObjectDatas_Z : public ResourceObject_Z {
public:
    static constexpr uint32_t kFlagFromFile = 0x1u;     ///< read from a file; cleared on copies
    static constexpr uint32_t kFlagsOwner = 0x6u;       ///< set and cleared together by the owners
    /// Bit 12 + n: light n does not light the nodes that use this data.
    static constexpr uint32_t kFirstUnlitBit = 12;

    /// Reads the 32-bit flags word; false, logged and unchanged when the bytes run short.
    bool Load(ByteReader& cursor) override;

    /// Called when a node takes this data as its own copy (index -1).
    virtual void AttachToNode(Node_Z* node, Object_Z* object, int32_t index);
    virtual void SetOwner(Object_Z* object, uint32_t value);
    /// Copies flags (without kFlagFromFile) and the name key into the ObjectDatas_Z of out; the
    /// data classes first create their own copy under this name key and store its handle in out.
    virtual void Clone(Handle_Z& out, Handle_Z owner);
    /// Whether the object's RequestStream gives it.
    virtual bool RequestStreamOf(BaseObject_Z& object, float priority);
    virtual uint32_t GetStreamStateOf(BaseObject_Z& object);

    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t word) { flags = word; }
    void AddFlags(uint32_t bits) { flags |= bits; }
    void RemoveFlags(uint32_t bits) { flags &= ~bits; }
    void SetOwnerFlags() { flags |= kFlagsOwner; }
    void ClearOwnerFlags() { flags &= ~kFlagsOwner; }

private:
    uint32_t flags = kFlagFromFile;
};
