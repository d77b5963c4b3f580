/*
 * Defines the process-wide hit record, which starts empty with valid at 0.
 */
#include "engine/scene/MoveHit.h"

MoveHit SharedRayHit;
