/*
 * Builds the career section of the game log as plain text lines appended to the caller's string.
 * The entry point at the bottom looks up the player layer and the visible object manager, then
 * passes the text to one helper per topic: hubs, races, unlock rules, vehicles, extras and pilot
 * liveries. The helpers share no state except that string, so the order of the calls is the order
 * of the output. Game objects are read through const references and pointers, and an absent layer
 * or manager shortens the log instead of stopping it.
 */
#include "game/commands/GameLogCareer.h"

#include "engine/kernel/AppendFormat.h"
#include "game/ai/AiClasses.h"
#include "game/ai/HubElement.h"
#include "game/career/CareerClasses.h"
#include "game/career/HubInfo.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/level/LevelRaceList.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"

#include <cstdio>
#include <vector>

namespace {

// " 3 0" for a table of races 3 and 0, " -" for an empty one.
std::string RaceIndices(const std::vector<int32_t>& races)
{
    // An empty table still yields a mark, so a label such as "career" in the hub line is not left
    // with nothing after it.
    if (races.empty())
        return " -";
    std::string text;
    for (const int32_t index : races) {
        // The space goes before the number because the hub format joins label and table directly:
        // races 3 and 0 give "career 3 0".
        text += ' ';
        text += std::to_string(index);
    }
    return text;
}

// The race list may be null, when the level has no visible object manager or that manager has no
// list. It goes to IsUnlocked unchanged, and that call alone decides the open flag.
void AppendHubs(std::string& text, const std::vector<MissionInfo>* races)
{
    AppendFormat(text, "hubs %zu\n", HubInfo::List().size());
    for (const HubInfo& hub : HubInfo::List()) {
        // The strings from RaceIndices are temporaries that live until this whole call ends, so
        // their c_str() pointers stay valid while the line is formatted. Storing those pointers in
        // variables first would leave them dangling.
        AppendFormat(text, "  hub %s uid %d score %d open %d career%s tutorial%s challenge%s\n", hub.name,
                      hub.number, hub.neededScore, hub.IsUnlocked(races) ? 1 : 0, RaceIndices(hub.careerRaces).c_str(),
                      RaceIndices(hub.tutorialRaces).c_str(), RaceIndices(hub.challengeRaces).c_str());
        for (const HubElement& e : hub.trafficElements) {
            AppendFormat(text, "    traffic vehicle reward %d key 0x%08x rect %.0f %.0f %.0f %.0f colour 0x%08x caught %u reported %u\n",
                         e.rewardType, e.vehicleKey, static_cast<double>(e.rect[0]), static_cast<double>(e.rect[1]),
                         static_cast<double>(e.rect[2]), static_cast<double>(e.rect[3]), e.PackedColour(), e.caught,
                         e.reported);
        }
    }
}

// One race of the list: row and name; kind, scenario, flag byte and laps; per checkpoint its gate
// kind and width; the nearest roads of start, checkpoints and end; category, length along the
// roads and the taken flag; then its career state.
void AppendRace(std::string& text, size_t row, const MissionInfo& race, const RaceWorld& world)
{
    // The precision caps the name at kNameChars characters, so a name that fills its array without
    // a terminating zero is still read within bounds. The line stays open until the last append of
    // this function adds the newline.
    AppendFormat(text, "  race %zu %.*s kind %u scenario %d flag %u laps %d gates", row,
                 static_cast<int>(MissionInfo::kNameChars), race.name, race.KindByte(), race.raceScenario, race.shown,
                 race.lapCount);
    for (uint32_t i = 0; i < race.checkpoints.GetCount(); ++i) {
        const Vec3f& p = race.checkpoints[i];
        // The kinds are checked against their own count, because they are a separate array from
        // the checkpoints. With three checkpoints and two kinds, the third gate prints as "-1:"
        // followed by its width.
        AppendFormat(text, " %d:%.1f", i < race.checkpointKinds.GetCount() ? race.checkpointKinds[i] : -1,
                     static_cast<double>(GetRaceGateWidth(world, race, p.x, p.z)));
    }
    // Start, checkpoints and end form one run of numbers: start 4, checkpoints 7 and 9 and end 12
    // give " roads 4 7 9 12". The word "category" marks where the run stops, since its length
    // varies with the race.
    AppendFormat(text, " roads %d", race.startRoad);
    for (const int32_t road : race.checkpointRoads)
        AppendFormat(text, " %d", road);
    AppendFormat(text, " %d category %d length %.1f taken %u unlocked %u medal %u order %u title %d\n", race.endRoad,
                 GetRaceTypeCategory(race), static_cast<double>(GetRaceRoadLength(world, race)), race.taken,
                 race.unlocked, race.medalState, race.careerOrder, race.displayTextId);
}

void AppendRaces(std::string& text, const VisibleObjectMgr_G* visible)
{
    const std::vector<MissionInfo>* races = visible != nullptr ? visible->RaceList() : nullptr;
    // Without a list even the heading is left out, which tells this case apart from an empty list,
    // logged as "races 0".
    if (races == nullptr)
        return;
    // Fetched once before the loop and shared by reference, so the gate widths and road lengths of
    // all races are measured against the same world data.
    const RaceWorld world = LevelRaceWorld();
    AppendFormat(text, "races %zu\n", races->size());
    for (size_t i = 0; i < races->size(); ++i)
        AppendRace(text, i, (*races)[i], world);
}

void AppendRules(std::string& text, const ScriptManager_G& module)
{
    const UnlockList& rules = module.Progression().rules;
    AppendFormat(text, "unlock rules %u\n", rules.Count());
    for (uint32_t i = 0; i < rules.Count(); ++i)
        AppendFormat(text, "  rule %s needs %s new %u\n", rules[i].target.text, rules[i].requirement.text,
                      rules[i].newMark);
}

// "(r g b)" per colour, two decimals each.
void AppendColours(std::string& text, const float (*colours)[3], int32_t count)
{
    // The count comes from the caller and must not exceed the rows behind the pointer, as nothing
    // here checks it. One colour of 1, 0.5 and 0 gives " colours 1 (1.00 0.50 0.00)", with no
    // newline.
    AppendFormat(text, " colours %d", count);
    for (int32_t i = 0; i < count; ++i)
        AppendFormat(text, " (%.2f %.2f %.2f)", static_cast<double>(colours[i][0]), static_cast<double>(colours[i][1]),
                     static_cast<double>(colours[i][2]));
}

void AppendCatalogue(std::string& text, const VehiclesDataMgr_G& vehicles)
{
    AppendFormat(text, "catalogue %d\n", vehicles.Count());
    for (int32_t i = 0; i < vehicles.Count(); ++i) {
        // Relies on At returning an entry for every index below Count, since the pointer is
        // dereferenced straight away.
        const VehicleInfo& info = *vehicles.At(i);
        AppendFormat(text, "  vehicle %d mesh 0x%08x class %d road %d price %d unlocked %u owned %u ratings", i,
                     static_cast<unsigned>(info.meshKey), info.vehicleClass, info.roadKind, info.price, info.unlocked,
                     info.owned);
        for (const float rating : info.ratings)
            AppendFormat(text, " %.2f", static_cast<double>(rating));
        AppendColours(text, info.colours, info.colourCount);
        // AppendColours leaves the line open so that vehicles and pilot liveries can both use it;
        // the caller has to end the line.
        text += '\n';
    }
}

void AppendExtras(std::string& text, const ExtrasShop_G& shop)
{
    AppendFormat(text, "extras %d points balance %d\n", shop.Count(), shop.balance);
    for (int32_t i = 0; i < shop.Count(); ++i) {
        const CPurchase& item = *shop.At(i);
        AppendFormat(text, "  extra %d key 0x%08x type %d locked %u price %d values %d %d label %s %s\n", i,
                     static_cast<unsigned>(item.nameKey), item.typeBit, item.locked, item.price, item.firstValue,
                     item.secondValue, item.label, item.secondLabel);
    }
}

void AppendPilotLiveries(std::string& text, const PilotLiveryList& liveries)
{
    AppendFormat(text, "pilot liveries %u items %u\n", liveries.Count(), liveries.ItemCount());
    for (uint32_t i = 0; i < liveries.Count(); ++i) {
        const PilotLivery& entry = liveries[i];
        AppendFormat(text, "  pilot livery %u item 0x%08x part %d variant %d unlocked %u reward 0x%08x", i,
                     static_cast<unsigned>(entry.itemKey), entry.part, entry.variant, entry.unlocked,
                     static_cast<unsigned>(entry.rewardRaceKey));
        AppendColours(text, entry.colours, entry.colourCount);
        text += '\n';
    }
}

} // namespace

void AppendCareerLog(std::string& text, const ScriptManager_G& module)
{
    // The cast gives null both for an empty slot and for a layer of another class, and the log
    // shows "none" for either.
    const auto* layer = dynamic_cast<const InGamePlayer_G*>(module.GetPlayerLayer().Get());
    AppendFormat(text, "player layer %s race page %u\n", layer != nullptr ? "yes" : "none",
                  layer != nullptr ? layer->missionHud.present : 0u);
    if (layer != nullptr) {
        const InGamePlayer_G::MissionHud::RaceUnlocks& unlocks = layer->missionHud.unlocks;
        AppendFormat(text, "race unlocks vehicle %d list %d kinds %d %d %d %d notices %u %u pilot liveries %zu\n",
                     unlocks.vehicle, unlocks.listEntry, unlocks.kinds[0], unlocks.kinds[1], unlocks.kinds[2],
                     unlocks.kinds[3], unlocks.vehicleNotice, unlocks.listNotice, unlocks.pilotLiveries.size());
        AppendFormat(text, "map notice %d %.2f open %u fog circles %u all %u unlock %d\n", layer->mapHud.notice,
                     static_cast<double>(layer->mapHud.noticeTime), layer->mapHud.open, layer->fog.circles.GetCount(),
                     layer->fog.allOpen, layer->fog.unlockMode);
        AppendFormat(text, "pause online ranked %u edited %u added %u kept vehicle %d\n", layer->pauseHud.rankedRace,
                     layer->pauseHud.editedRace, layer->pauseHud.raceAdded, layer->pauseHud.keptVehicle);
    }
    // Looked up once for two uses: its race list feeds the open flag of the hubs and then the race
    // section itself.
    const auto* visible =
        dynamic_cast<const VisibleObjectMgr_G*>(module.GetWorldManager(WorldManagerSlot::VisibleObjects).Get());
    AppendHubs(text, visible != nullptr ? visible->RaceList() : nullptr);
    // The traffic manager writes its own lines, placed between hubs and races; if the slot holds
    // no such manager, nothing marks the gap.
    if (const auto* traffic = dynamic_cast<const TrafficManipulator_G*>(module.GetWorldManager(WorldManagerSlot::Traffic).Get()))
        traffic->hubTraffic.AppendLog(text);
    AppendRaces(text, visible);
    AppendRules(text, module);
    AppendCatalogue(text, module.vehicles);
    AppendExtras(text, module.extrasShop);
    AppendPilotLiveries(text, module.pilotLiveries);
}
