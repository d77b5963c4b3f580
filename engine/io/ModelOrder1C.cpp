/*
 * Resets lazily: cleared ready bits make Context initialise each table again when next used.
 */
#include "engine/io/ModelOrder1C.h"

ModelOrder1C::ModelOrder1C() : contexts(std::make_unique_for_overwrite<FrequencyTable[]>(256))
{
    ModelOrder1C::Reset();
}

void ModelOrder1C::Reset()
{
    ready.reset();
    counting = nullptr;
    current = &Context(0);
}
