#pragma once

#include "engine/kernel/ModelI.h"

#include <vector>

/// Order-1 model of the arithmetic packer: one adaptive table per preceding byte value (about
/// 265 KB, allocated with the model). The first byte is coded in the table of context 0 and
/// counted nowhere; each later byte is counted in its predecessor's table.
class ModelOrder1C : public ModelI {
public:
    ModelOrder1C();
    void Reset() override;
    void Update(int symbol) override;

private:
    std::vector<FrequencyTable> contexts;
    int previous = -1;
};
