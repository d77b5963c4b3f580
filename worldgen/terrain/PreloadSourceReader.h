#pragma once

#include "worldgen/terrain/DecorLayerPreload.h"

class BaseObject_Z;

/// Reads what preloading needs of a layer object out of the scene's objects: the object's type
/// and name key and, for a level-of-detail object (`Lod_Z`), each level with, for a mesh level,
/// one sub-mesh per draw record of its device geometry. A draw record's material is the mesh's
/// material of the same rank; its texture is the material's first bitmap layer. The indices and
/// vertices are read out of the draw record's buffers; the property text is the data of the
/// `Binary_Z` attached to the level-of-detail object, when there is one. A null object reads as an empty source of
/// type 0. Main thread.
PreloadSource ReadPreloadSource(const BaseObject_Z* object);
