/*
 * Builds the game's effect material table from a constant list of names and rectangles, then fills
 * in its handles from the loaded materials. Building stores name keys and no handles, so a table
 * can be made before its materials are loaded. Resolving looks up only entries without a handle,
 * so it can be repeated to pick up those still absent.
 */
#include "game/weather/FxMaterialTable.h"

#include "engine/kernel/Globals.h"
#include "engine/world/SystemDatas_Z.h"

namespace {

// A row's position is its table index and its id is that index plus one, so a row inserted in the
// middle renumbers all later ones.
struct GameFxEntry {
    const char* name;
    // u, v, width and height. A negative width runs backwards: {1, 0, -1, 1} goes from u 1 to u 0.
    float rect[4];
};

// Screen splashes and the shared atlas cut one texture into parts; the navigator line shows its
// texture mirrored in u.
const GameFxEntry kGameFx[kFxTableSize] = {
    {"FX_SPARKLE", {0, 0, 1, 1}},
    {"FX_DEBRIS", {0, 0, 1, 1}},
    {"FX_CAILLOUX", {0, 0, 1, 1}},
    {"FX_PNEU", {0, 0, 1, 1}},
    {"Mat_13", {0, 0, 1, 1}},
    {"FX_WATER", {0, 0, 1, 1}},
    {"Mat_10", {0, 0, 1, 1}},
    {"FX_ECLAIR", {0, 0, 1, 1}},
    {"FX_WIND", {0, 0, 1, 1}},
    {"FX_SPLASH", {0, 0, 1, 1}},
    {"FX_TORNADE", {0, 0, 1, 1}},
    {"FX_TORNADE_SURCOUCHE1", {0, 0, 1, 1}},
    {"FX_TORNADE_SURCOUCHE2", {0, 0, 1, 1}},
    {"FX_FLAMMES", {0, 0, 1, 1}},
    {"FX_BILLBOARD_CLOUDS", {0, 0, 1, 1}},
    {"FX_PNEU", {0, 0, 1, 1}},
    {"FX_PROJECTION_EAU", {0, 0, 1, 1}},
    {"FX_TRAINEEEAU", {0, 0, 1, 1}},
    {"FX_GOUTTESEAU", {0, 0, 1, 1}},
    {"FX_TORNADO_SMOKE_TOP", {0, 0, 1, 1}},
    {"FX_TORNADO_SMOKE_BOTTOM", {0, 0, 1, 1}},
    {"FX_GPS_ARROW", {0, 0, 1, 1}},
    {"FX_GPS_ARROW2", {0, 0, 1, 1}},
    {"FX_SABLE_TOURBILLON", {0, 0, 1, 1}},
    {"FX_SABLE_TEMPETE", {0, 0, 1, 1}},
    {"ECLAIR01", {0, 0, 1, 1}},
    {"FX_VENTHERBE", {0, 0, 1, 1}},
    {"FX_TERRE", {0, 0, 1, 1}},
    {"FX_WIND_TORNADO", {0, 0, 1, 1}},
    {"FX_NAVIGATOR3D_LINE", {1, 0, -1, 1}},
    {"FX_SCREEN_DIRT01", {0, 0, 1, 1}},
    {"FX_SCREEN_DIRT02", {0, 0, 1, 1}},
    {"FX_SCREEN_TERRE01", {0, 0, 1, 1}},
    {"FX_SCREEN_TERRE02", {0, 0, 1, 1}},
    {"FX_SCREEN_TERRE03", {0, 0, 1, 1}},
    {"FX_SCREEN_SPLASH01", {0, 0, 1, 1}},
    {"FX_SCREEN_SPLASH01", {0, 0, 1, 1}},
    {"FX_SCREEN_SPLASH01", {0, 0, 1, 1}},
    {"FX_SCREEN_SPLASH02", {0, 0, 0.5f, 0.5f}},
    {"FX_SCREEN_SPLASH02", {0.5f, 0, 0.5f, 0.5f}},
    {"FX_SCREEN_SPLASH02", {0, 0.5f, 0.5f, 0.5f}},
    {"FX_SCREEN_SPLASH02", {0.5f, 0.5f, 0.5f, 0.5f}},
    {"FX_ATLAS_0", {0, 0, 0.5f, 0.5f}},
    {"FX_ATLAS_0", {0.5f, 0, 0.5f, 0.5f}},
    {"FX_ATLAS_0", {0, 0.5f, 0.5f, 0.5f}},
    {"FX_ATLAS_0", {0.5f, 0.5f, 0.25f, 0.25f}},
    {"FX_ATLAS_0", {0.75f, 0.5f, 0.25f, 0.25f}},
    {"FX_ATLAS_0", {0.5f, 0.75f, 0.25f, 0.25f}},
    {"FX_ATLAS_0", {0.75f, 0.75f, 0.25f, 0.125f}},
    {"FX_ATLAS_0", {0.75f, 0.875f, 0.0625f, 0.0625f}},
    {"FX_ATLAS_0", {0.8125f, 0.875f, 0.03125f, 0.03125f}},
};

} // namespace

FxMaterialTable MakeGameFxTable()
{

    FxMaterialTable table(kFxTableSize);
    for (int32_t i = 0; i < kFxTableSize; ++i) {
        FxMaterialEntry& entry = table[static_cast<size_t>(i)];
        for (int c = 0; c < 4; ++c)
            entry.rect[c] = kGameFx[i].rect[c];
        // The key, not the name, is kept: ResolveFxTable looks materials up by it and treats key 0
        // as unnamed.
        entry.nameKey = NameKeyOf(kGameFx[i].name);
        entry.id = i + 1;
    }
    return table;
}

const char* GameFxMaterialName(int32_t index)
{
    return index >= 0 && index < kFxTableSize ? kGameFx[index].name : nullptr;
}

int32_t ResolveFxTable(FxMaterialTable& table)
{
    const SystemDatas_Z* system = gData.systemDatas;
    int32_t resolved = 0;
    for (FxMaterialEntry& entry : table) {
        // Without system data nothing is looked up, but handles already present still count below.
        if (entry.material.Get() == nullptr && entry.nameKey != 0 && system != nullptr)
            entry.material = system->FindMaterial(entry.nameKey);
        // Tested again because the lookup may have found nothing.
        if (entry.material.Get() != nullptr)
            ++resolved;
    }
    return resolved;
}
