/*
 * Defines WindVector, one mutable global shared through its header.
 */
#include "engine/scene/WindVector.h"

Vec3f WindVector;
