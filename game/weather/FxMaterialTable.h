#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <vector>

/// One entry of the effect material table: the material handle and the texture rectangle
/// (u, v, width, height) that particles of that entry take; the name key of the material the
/// entry resolves to and its id (index + 1). Entries made by a test scene carry no name key and
/// are never resolved. Main thread.
struct FxMaterialEntry {
    Handle_Z material;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    NameKey_Z nameKey = 0;
    int32_t id = 0;
};

using FxMaterialTable = std::vector<FxMaterialEntry>;

/// The game's effect table: 51 entries, each with its material name and rectangle, no handles.
inline constexpr int32_t kFxTableSize = 51;
FxMaterialTable MakeGameFxTable();

/// The material name of game table entry index; null outside the table.
const char* GameFxMaterialName(int32_t index);

/// Looks every named entry that has no handle up in the loaded material libraries and stores the
/// handle it finds; returns the number of entries that hold a handle afterwards.
int32_t ResolveFxTable(FxMaterialTable& table);
