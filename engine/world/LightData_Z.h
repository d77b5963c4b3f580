#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/scene/ObjectDatas_Z.h"

#include <cstdint>

/// A small light description: direction (towards the light), colours, position, light flags and
/// parameters. The system data's default sun and sky are two; a light node's data is another.
/// Owned by the class manager; main thread.
class LightData_Z : public ObjectDatas_Z {
public:
    /// Bytes read after the flags word: direction to parameters.
    static constexpr size_t kStoredBytes = 52;

    /// Reads the flags word, then direction, colour, position, light flags and parameters; false,
    /// logged and unchanged when the payload runs short.
    bool Load(ByteReader& cursor) override;
    /// Makes a "LightData_Z" of the same name holding direction to parameters; its handle goes
    /// to out (null when it could not be made).
    void Clone(Handle_Z& out, Handle_Z owner) override;

    Vec3f direction;
    float colour[3] = {1.0f, 1.0f, 1.0f};
    /// For a directional light (the default sun and sky) its second colour.
    Vec3f position;
    uint32_t lightFlags = 0x400000;
    float parameters[3] = {0.0f, 0.0f, 0.0f};
    float factor = 1.0f;
};
