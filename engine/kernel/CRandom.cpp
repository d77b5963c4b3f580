/*
 * Gives every caller the same generator, held in a function-local static.
 */
#include "engine/kernel/CRandom.h"

CRandom& SharedCRandom()
{
    static CRandom generator;
    return generator;
}
