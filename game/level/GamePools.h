#pragma once

#include "engine/geometry/SuperSpray_Z.h"
#include "engine/kernel/ClassPool.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

// The pools of the four engine classes that the game creates in large numbers.
using PooledNodes = PooledClass<Node_Z, 1024>;
using PooledBitmaps = PooledClass<Bitmap_Z, 512>;
using PooledMaterials = PooledClass<Material_Z, 512>;
using PooledSprays = PooledClass<SuperSpray_Z, 128>;
