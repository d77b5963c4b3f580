/*
 * Holds the one generator, built on the first call, that callers share.
 */
#include "engine/maths/CRandom.h"

CRandom& SharedCRandom()
{
    static CRandom generator;
    return generator;
}
