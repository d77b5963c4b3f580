#pragma once

#include "engine/io/ModelI.h"

/// Order-0 model of the arithmetic packer: one adaptive table for every byte.
class ModelOrder0C final : public ModelI {
public:
    ModelOrder0C();
    void Reset() override;

    void Update(int symbol) override
    {
        current = &adaptive;
        adaptive.Add(symbol);
    }

private:
    FrequencyTable adaptive;
};
