/*
 * Returns at once, so callers keep their buffer exactly as passed.
 */
#include "engine/scene/TextSymbols.h"

void ExpandTextSymbols(char*, size_t)
{
}
