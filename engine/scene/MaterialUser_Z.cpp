/*
 * Gives user objects a Release that does nothing unless overridden.
 */
#include "engine/scene/MaterialUser_Z.h"

MaterialUser_Z::~MaterialUser_Z() = default;

void MaterialUser_Z::Release()
{
}
