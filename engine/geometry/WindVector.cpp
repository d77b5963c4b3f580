/*
 * Defines the one vector that the header declares for all users.
 */
#include "engine/geometry/WindVector.h"

Vec3f WindVector;
