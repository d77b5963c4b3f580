#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <vector>

class ByteWriter;
class Material_Z;

/// One group of a material library: its key and the name keys of its materials.
struct MaterialGroupContent {
    uint32_t key = 0;
    std::vector<NameKey_Z> materials;
};

/// Writes the 172-byte material payload from a material's values; its layer handles are written
/// as they are (the name keys of the layer bitmaps, 0 for none).
void WriteMaterialPayload(ByteWriter& w, const Material_Z& values);

/// Writes a material library payload; each group's keys are written in ascending unsigned order,
/// as the library's search needs them.
void WriteMaterialLibraryPayload(ByteWriter& w, const std::vector<MaterialGroupContent>& groups);
