/*
 * Gives the two added resource operations bodies that do nothing.
 */
#include "engine/scene/ResourceObject_Z.h"

void ResourceObject_Z::SpareHook(uint32_t)
{
}

void ResourceObject_Z::SetHandleList(const DynArray_Z<Handle_Z, 32>&)
{
}
