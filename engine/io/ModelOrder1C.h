#pragma once

#include "engine/io/ModelI.h"

#include <bitset>
#include <memory>

/// Order-1 model of the arithmetic packer: one adaptive table per preceding byte value (about
/// 310 KB with their running sums, allocated with the model). The first byte is coded in the table
/// of context 0 and counted nowhere; each later byte is counted in its predecessor's table.
class ModelOrder1C final : public ModelI {
public:
    ModelOrder1C();
    void Reset() override;

    void Update(int symbol) override
    {
        if (symbol == FrequencyTable::kEndSymbol) {
            // The uniform table never changes; the end symbol only reaches it from a damaged stream.
            if (!current->uniform)
                current->Add(symbol);
            return;
        }
        if (counting != nullptr)
            counting->Add(symbol);
        counting = &Context(symbol);
        current = counting;
    }

private:
    /// The table of a context, put in its initial state the first time the context comes up: most
    /// jobs meet only a few of the 256, and short ones would otherwise spend their time clearing.
    FrequencyTable& Context(int byte)
    {
        if (!ready[byte]) {
            contexts[byte].ResetAdaptive();
            ready[byte] = true;
        }
        return contexts[byte];
    }

    std::unique_ptr<FrequencyTable[]> contexts;
    std::bitset<256> ready;
    /// The table of the byte before, which counts the next one; none before the first byte. A pointer,
    /// not the byte: the counts' stores cannot change it, so the coder's loops keep it in a register.
    FrequencyTable* counting = nullptr;
};
