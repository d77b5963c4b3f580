/*
 * Codes from one adaptive table whatever came before; Update returns to it after an escape and
 * counts the symbol there.
 */
#include "engine/kernel/ModelOrder0C.h"

ModelOrder0C::ModelOrder0C()
{
    ModelOrder0C::Reset();
}

void ModelOrder0C::Reset()
{
    adaptive.ResetAdaptive();
    current = &adaptive;
}

void ModelOrder0C::Update(int symbol)
{
    current = &adaptive;
    ++adaptive.count[symbol];
    ++adaptive.total;
}
