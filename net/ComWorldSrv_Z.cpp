/*
 * Hands out the counter's value, then raises it: 1, 2, 3.
 */
#include "net/ComWorldSrv_Z.h"

uint32_t ComWorldSrv_Z::NextObjectId()
{
    return nextObjectId++;
}
