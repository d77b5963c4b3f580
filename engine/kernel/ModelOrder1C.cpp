#include "engine/kernel/ModelOrder1C.h"

ModelOrder1C::ModelOrder1C() : contexts(256)
{
    ModelOrder1C::Reset();
}

void ModelOrder1C::Reset()
{
    for (FrequencyTable& table : contexts)
        table.ResetAdaptive();
    previous = -1;
    current = &contexts[0];
}

void ModelOrder1C::Update(int symbol)
{
    if (symbol == FrequencyTable::kEndSymbol) {
        // The uniform table never changes; the end symbol only reaches it from a damaged stream.
        if (!current->uniform) {
            ++current->count[symbol];
            ++current->total;
        }
        return;
    }
    if (previous >= 0) {
        FrequencyTable& table = contexts[previous];
        ++table.count[symbol];
        ++table.total;
    }
    previous = symbol;
    current = &contexts[symbol];
}
