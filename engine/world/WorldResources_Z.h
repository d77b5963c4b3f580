#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/HandleList.h"

#include <cstdint>
#include <vector>

class ByteReader;

/// The block of world-wide resources that a world (and a world reference) carries: its root node,
/// warp, generated terrain, object library, further resources and a text. Embedded in its owner and
/// driven through its owner's load, link, mark and destruction. Main thread.
class WorldResources_Z {
public:
    WorldResources_Z() = default;
    /// Takes the library out of the system data's world libraries; frees the text and the list.
    virtual ~WorldResources_Z();
    WorldResources_Z(const WorldResources_Z&) = delete;
    WorldResources_Z& operator=(const WorldResources_Z&) = delete;

    virtual void Mark();
    /// Reads the block; false, logged and unchanged when a count runs past the payload.
    virtual bool Load(ByteReader& cursor);
    virtual void LinkHandles();
    /// The root becomes the object named rootKey; the library joins the system data.
    virtual void PostLink();
    virtual void Finalize();

    Handle_Z root;
    Handle_Z warp;
    Handle_Z resource3;
    Handle_Z generatedWorld;
    Handle_Z library;
    HandleList resources;
    /// The text carried with the world, each ";" turned into CR LF and "[" and "]" dropped.
    std::vector<char> text;
    NameKey_Z rootKey = 0;

private:
    /// Set once the library is listed by the system data, which it leaves with this block.
    bool joinedSystemData = false;
};
