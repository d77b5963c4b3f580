/*
 * Writes a text report of the weather tanks that an effects manager holds: a summary line, the
 * voices found for the tank and its shader registers. The class-name lookup doubles as the filter,
 * since tanks it does not know return null and are skipped, and it also tells the report how many
 * registers to print. Register values are obtained by asking the tank to fill them on the spot.
 */
#include "game/weather/FxTankReport.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/render/Float4.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/weather/SpecialEffectsCloudTank_G.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsRainTank_G.h"
#include "game/weather/SpecialEffectsSnowTank_G.h"
#include "game/weather/SpecialEffectsSplashTank_G.h"
#include "game/weather/SpecialEffectsSandTank_G.h"
#include "game/weather/SpecialEffectsThunder_G.h"
#include "game/weather/SpecialEffectsTornadoDebris_G.h"
#include "game/weather/SpecialEffectsWindTank_G.h"

const char* FxTankClassName(const SpecialEffectsTank_G& tank, int& registers)
{
    // Set before the tests so that the kinds without registers, and unknown ones, report 0.
    registers = 0;
    // dynamic_cast also accepts derived classes and the first match wins, so a class derived from
    // another in this chain must be tested before it.
    if (dynamic_cast<const SpecialEffectsSnowTank_G*>(&tank) != nullptr) {
        registers = SpecialEffectsSnowTank_G::kRegisterCount;
        return "SpecialEffectsSnowTank_G";
    }
    if (dynamic_cast<const SpecialEffectsRainTank_G*>(&tank) != nullptr) {
        registers = SpecialEffectsRainTank_G::kRegisterCount;
        return "SpecialEffectsRainTank_G";
    }
    if (dynamic_cast<const SpecialEffectsSplashTank_G*>(&tank) != nullptr) {
        registers = SpecialEffectsSplashTank_G::kRegisterCount;
        return "SpecialEffectsSplashTank_G";
    }
    if (dynamic_cast<const SpecialEffectsThunder_G*>(&tank) != nullptr) {
        registers = 1;
        return "SpecialEffectsThunder_G";
    }
    if (dynamic_cast<const SpecialEffectsCloudTank_G*>(&tank) != nullptr) {
        registers = 7;
        return "SpecialEffectsCloudTank_G";
    }
    if (dynamic_cast<const SpecialEffectsWindTank_G*>(&tank) != nullptr) {
        registers = SpecialEffectsWindTank_G::kRegisterCount;
        return "SpecialEffectsWindTank_G";
    }
    if (dynamic_cast<const SpecialEffectsSandTank_G*>(&tank) != nullptr)
        return "SpecialEffectsSandTank_G";
    if (dynamic_cast<const SpecialEffectsTornadoDebris_G*>(&tank) != nullptr)
        return "SpecialEffectsTornadoDebris_G";
    return nullptr;
}

void AppendFxTankReport(std::string& out, const char* prefix, SpecialEffectsManager_G& effects, Game_SoundMgr* sounds)
{
    for (SpecialEffectsTank_G* tank : effects.tanks) {
        int registers = 0;
        const char* name = FxTankClassName(*tank, registers);
        if (name == nullptr)
            continue;
        AppendFormatLine(out, "%stank %s capacity %d active %d running %d layer %d material %d", prefix, name,
                         tank->capacity, tank->active, tank->running, tank->drawLayer, tank->fxMaterial);
        // Looks at two voice slots per tank; a null sound manager ends the loop at once, and a
        // slot without a voice prints nothing.
        for (int v = 0; v < 2 && sounds != nullptr; ++v) {
            const Game_SoundMgr::Voice* voice = sounds->GetVoice(tank->soundVoices[v]);
            if (voice != nullptr)
                AppendFormatLine(out, "%s voice %d slot %d sound %d volume %.4f", prefix, v, tank->soundVoices[v].slot,
                                 voice->request.symbol, static_cast<double>(voice->volume));
        }
        // Room for eight registers, zeroed so that any the tank leaves alone print as 0. A kind's
        // register count must not exceed eight, or the loop below reads past the array.
        Float4 c[8] = {};
        tank->FillShaderConstants(c);
        for (int i = 0; i < registers; ++i)
            AppendFormatLine(out, "%s c%d %.4f %.4f %.4f %.4f", prefix, i, static_cast<double>(c[i].x),
                             static_cast<double>(c[i].y), static_cast<double>(c[i].z), static_cast<double>(c[i].w));
    }
}
