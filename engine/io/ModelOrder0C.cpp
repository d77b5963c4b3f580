/*
 * Returns coding to a freshly reset adaptive table, even after an escape.
 */
#include "engine/io/ModelOrder0C.h"

ModelOrder0C::ModelOrder0C()
{
    ModelOrder0C::Reset();
}

void ModelOrder0C::Reset()
{
    adaptive.ResetAdaptive();
    current = &adaptive;
}
