#pragma once

#include "engine/scene/Object_Z.h"
#include "engine/scene/WorldResources_Z.h"

/// A placed stand-in for another piece of world, carrying that piece's world resources. This form
/// holds what the system data's searches read (the resources block and its root); its stored
/// payload, insertion and removal come with the world references themselves. Owned by the class
/// manager; main thread.
class WorldRef_Z : public Object_Z {
public:
    WorldRef_Z();
    bool Mark() override;

    WorldResources_Z resources;
};
