#pragma once

#include "net/ComObj_Z.h"
#include "net/CompField_Z.h"
#include "net/ComWorld_Z.h"

#include <cstdint>
#include <memory>

/// A replicated object with one member of each codec: type kMasked registers the first eight
/// codecs (the mask form), type kNumbered all fourteen (the numbered form).
class AllCodecsObject : public ComObj_Z {
public:
    static constexpr uint8_t kMasked = 1;
    static constexpr uint8_t kNumbered = 2;

    explicit AllCodecsObject(uint8_t layout)
    {
        void* members[14] = {&u8,   &u16,  text16, vec31k, vec3300, vec3100k, quat,
                             &mov,  time,  vec2a,  text64, &u32,    vec2b,    &u64};
        const int count = layout == kMasked ? 8 : 14;
        for (int i = 0; i < count; ++i)
            AddField(members[i], static_cast<uint32_t>(i + 1), 0.1f * static_cast<float>(1 + i % 3));
    }

    uint8_t u8 = 0;
    uint16_t u16 = 0;
    char text16[17] = {};
    float vec31k[3] = {};
    float vec3300[3] = {};
    float vec3100k[3] = {};
    float quat[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ComMovedState mov;
    uint8_t time[5] = {};
    float vec2a[2] = {};
    char text64[64] = {};
    uint32_t u32 = 0;
    float vec2b[2] = {};
    uint64_t u64 = 0;
};

/// A world that makes AllCodecsObject for types 1 and 2 and plain objects for the others.
class AllCodecsWorld : public ComWorld_Z {
public:
    std::unique_ptr<ComObj_Z> NewObject(uint8_t type) override
    {
        if (type == AllCodecsObject::kMasked || type == AllCodecsObject::kNumbered)
            return std::make_unique<AllCodecsObject>(type);
        return ComWorld_Z::NewObject(type);
    }
};
