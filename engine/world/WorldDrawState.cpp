/*
 * Empties the four debug lists together, leaving other draw state untouched.
 */
#include "engine/world/WorldDrawState.h"

void WorldDrawState::ClearDebugLists()
{
    debugLines.Clear();
    debugTriangles.Clear();
    debugTexts3D.Clear();
    debugTexts2D.Clear();
}
