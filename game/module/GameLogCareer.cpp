#include "game/module/GameLogCareer.h"

#include "game/career/CareerClasses.h"
#include "game/career/HubInfo.h"
#include "game/items/ItemMovers.h"
#include "game/module/ModuleClasses.h"
#include "game/module/ScriptManager_G.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

[[gnu::format(printf, 2, 3)]] void AppendCareerF(std::string& text, const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    text += line;
}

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
    AppendCareerF(text, "hubs %zu\n", HubInfo::List().size());
    for (const HubInfo& hub : HubInfo::List()) {
        AppendCareerF(text, "  hub %s uid %d score %d open %d career%s tutorial%s challenge%s\n", hub.name,
                      hub.number, hub.neededScore, hub.IsUnlocked(races) ? 1 : 0, RaceIndices(hub.careerRaces).c_str(),
                      RaceIndices(hub.tutorialRaces).c_str(), RaceIndices(hub.challengeRaces).c_str());
    }
}

void AppendRaces(std::string& text, const VisibleObjectMgr_G* visible)
{
    if (visible == nullptr)
        return;
    AppendCareerF(text, "races %zu\n", visible->races.size());
    for (size_t i = 0; i < visible->races.size(); ++i) {
        const MissionInfo& race = visible->races[i];
        AppendCareerF(text, "  race %zu %.*s unlocked %u medal %u order %u title %d\n", i,
                      static_cast<int>(MissionInfo::kNameChars), race.name, race.unlocked, race.medalState,
                      race.careerOrder, race.displayTextId);
    }
}

void AppendRules(std::string& text, const ScriptManager_G& module)
{
    const UnlockList& rules = module.Progression().rules;
    AppendCareerF(text, "unlock rules %u\n", rules.Count());
    for (uint32_t i = 0; i < rules.Count(); ++i)
        AppendCareerF(text, "  rule %s needs %s new %u\n", rules[i].target.text, rules[i].requirement.text,
                      rules[i].newMark);
}

} // namespace

void AppendCareerLog(std::string& text, const ScriptManager_G& module)
{
    const auto* layer = dynamic_cast<const InGamePlayer_G*>(module.GetPlayerLayer().Get());
    AppendCareerF(text, "player layer %s race page %u\n", layer != nullptr ? "yes" : "none",
                  layer != nullptr ? layer->missionHud.present : 0u);
    const auto* visible =
        dynamic_cast<const VisibleObjectMgr_G*>(module.GetWorldManager(WorldManagerSlot::VisibleObjects).Get());
    AppendHubs(text, visible != nullptr ? &visible->races : nullptr);
    AppendRaces(text, visible);
    AppendRules(text, module);
}
