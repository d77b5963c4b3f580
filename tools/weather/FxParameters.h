#pragma once
// A tool scene's parameter table: the values its "param" lines give, 0 for every other entry,
// installed as the kernel's parameter store while it lives.

#include "engine/kernel/ParameterStore.h"

#include <cstdint>
#include <cstring>
#include <map>

class FxParameters final : public ParameterStore {
public:
    FxParameters() : previous(GetParameterStore()) { SetParameterStore(this); }
    ~FxParameters() override { SetParameterStore(previous); }
    FxParameters(const FxParameters&) = delete;
    FxParameters& operator=(const FxParameters&) = delete;

    void Set(int32_t index, float value) { values[index] = value; }
    bool Put(int32_t index, uint32_t bits) override
    {
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        values[index] = value;
        return true;
    }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = values.find(index);
        return found != values.end() ? found->second : 0.0f;
    }

private:
    std::map<int32_t, float> values;
    ParameterStore* previous;
};
