/*
 * Does nothing, so AddText stores texts with "STR_" unchanged.
 */
#include "engine/text/TextSymbols.h"

void ExpandTextSymbols(char*, size_t)
{
}
