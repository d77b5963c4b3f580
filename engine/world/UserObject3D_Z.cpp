/*
 * Gives the interface's virtual destructor its one out-of-line definition.
 */
#include "engine/world/UserObject3D_Z.h"

UserObject3D_Z::~UserObject3D_Z() = default;
