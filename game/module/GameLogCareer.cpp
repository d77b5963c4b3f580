/*
 * Appends the career part of the log to a string the caller owns: the player layer, the hubs, the
 * races and the unlock rules. The race table belongs to the visible-object manager, which is
 * looked up once and shared by the hub and race sections. Hubs come from a static list and rules
 * from the module's progression, so both are written even when that manager is absent.
 */
#include "game/module/GameLogCareer.h"

#include "engine/kernel/AppendFormat.h"
#include "game/career/CareerClasses.h"
#include "game/career/HubInfo.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/module/ModuleClasses.h"
#include "game/module/ScriptManager_G.h"

#include <cstdio>
#include <vector>

namespace {

// " 3 0" for a table of races 3 and 0, " -" for an empty one.
std::string RaceIndices(const std::vector<int32_t>& races)
{
    if (races.empty())
        return " -";
    std::string text;
    for (const int32_t index : races) {
        text += ' ';
        text += std::to_string(index);
    }
    return text;
}

void AppendHubs(std::string& text, const std::vector<MissionInfo>* races)
{
    AppendFormat(text, "hubs %zu\n", HubInfo::List().size());
    for (const HubInfo& hub : HubInfo::List()) {
        // The strings made by RaceIndices are temporaries that live until the end of this whole
        // statement, so their c_str() pointers stay valid during the call. Each brings its own
        // leading space, hence no space before its %s.
        AppendFormat(text, "  hub %s uid %d score %d open %d career%s tutorial%s challenge%s\n", hub.name,
                      hub.number, hub.neededScore, hub.IsUnlocked(races) ? 1 : 0, RaceIndices(hub.careerRaces).c_str(),
                      RaceIndices(hub.tutorialRaces).c_str(), RaceIndices(hub.challengeRaces).c_str());
    }
}

void AppendRaces(std::string& text, const VisibleObjectMgr_G* visible)
{
    // No manager leaves the section out altogether, while a manager with an empty table writes
    // "races 0".
    if (visible == nullptr)
        return;
    AppendFormat(text, "races %zu\n", visible->races.size());
    for (size_t i = 0; i < visible->races.size(); ++i) {
        const MissionInfo& race = visible->races[i];
        // The precision stops reading after kNameChars characters, so a name that fills its field
        // needs no terminator.
        AppendFormat(text, "  race %zu %.*s unlocked %u medal %u order %u title %d\n", i,
                      static_cast<int>(MissionInfo::kNameChars), race.name, race.unlocked, race.medalState,
                      race.careerOrder, race.displayTextId);
    }
}

void AppendRules(std::string& text, const ScriptManager_G& module)
{
    const UnlockList& rules = module.Progression().rules;
    AppendFormat(text, "unlock rules %u\n", rules.Count());
    for (uint32_t i = 0; i < rules.Count(); ++i)
        AppendFormat(text, "  rule %s needs %s new %u\n", rules[i].target.text, rules[i].requirement.text,
                      rules[i].newMark);
}

} // namespace

void AppendCareerLog(std::string& text, const ScriptManager_G& module)
{
    const auto* layer = dynamic_cast<const InGamePlayer_G*>(module.GetPlayerLayer().Get());
    AppendFormat(text, "player layer %s race page %u\n", layer != nullptr ? "yes" : "none",
                  layer != nullptr ? layer->missionHud.present : 0u);
    const auto* visible =
        dynamic_cast<const VisibleObjectMgr_G*>(module.GetWorldManager(WorldManagerSlot::VisibleObjects).Get());
    // A null pointer tells the hubs' unlock test that there is no race table, as distinct from an
    // empty one.
    AppendHubs(text, visible != nullptr ? &visible->races : nullptr);
    AppendRaces(text, visible);
    AppendRules(text, module);
}
