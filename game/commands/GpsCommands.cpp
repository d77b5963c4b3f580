/*
 * Plans routes on the road graph for the console and writes the state of the route, marker and
 * ground prop managers into the game log. The two console handlers and DebugGpsRoute check their
 * input, look their managers up by slot, and then go through PlanConsoleRoute. They share one
 * planner request, kept as consoleRequest in the planner, so each new plan replaces the one
 * before. An empty report means that there is no road graph; whether a route was found is a
 * separate question for HasRoute. The log functions only read the managers and append to the
 * caller's text.
 */
#include "game/commands/GpsCommands.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/agents/Agent_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/ai/IAPathBlockManager.h"
#include "game/ai/PathChainReport.h"
#include "game/gps/GPSMgr_G.h"
#include "game/gps/GpsRouteLookups.h"
#include "game/gps/GpsRouteReport.h"
#include "game/gps/VisibleObjectContainer.h"
#include "game/gps/MarkerVisibleObject.h"
#include "game/gps/ProGroundMgr_G.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMgr_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/weather/MapHUD.h"
#include "game/weather/NavigatorServices.h"
#include "worldgen/roads/RoadGraph.h"

#include <vector>


namespace {

/// The road points "GpsRouteTo" takes of a route, and the height it asks the ground under.
constexpr int32_t kRouteToPoints = 4096;
constexpr float kBelowEverything = -10000.0f;

/// The generated races that make "DeBuGGPS" plan its route: more than this many.
constexpr size_t kDebugGpsRaces = 530;

// Gives null without a script manager and also when the slot is empty or holds another type, so
// callers have one pointer to test.
template <class T>
T* WorldManager(WorldManagerSlot slot)
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<T*>(module->GetWorldManager(slot).Get()) : nullptr;
}

/// Points the planner's console request at the route and searches it at once; the report, or
/// empty when the game has no road graph.
std::string PlanConsoleRoute(GPSMgr_G& gps, const Vec2f& from, const Vec2f& to, int32_t profile, int32_t variant)
{
    RoadGraph* graph = gps.PrepareGraph();
    if (graph == nullptr)
        return {};
    // The request is made on first use and again if its route is gone; otherwise it is reused, so
    // repeated commands do not pile up requests.
    if (gps.consoleRequest < 0 || gps.GetRequestRoute(gps.consoleRequest) == nullptr)
        gps.consoleRequest = gps.NewRequest();
    const int32_t r = gps.consoleRequest;
    const Vec3f player = GetLocalPlayerPosition();
    // Kept even when the route starts elsewhere: it is the place from which a later move of the
    // player is told.
    gps.consolePlayerAt = {player.x, player.z};
    gps.SetRequestProfile(r, profile);
    gps.SetRequestVariant(r, variant);
    // As an owner does: an unchanged destination and profile with a moved start re-anchor the route.
    gps.SetRequestStart(r, from.x, from.y);
    gps.SetRequestDestination(r, to.x, to.y);
    // Profile, variant, start and destination are all set before the request is activated.
    // Advancing it here, instead of leaving it for later, lets the report below describe the
    // finished search.
    gps.ActivateRequest(r);
    gps.AdvanceRequest(*graph, r);
    return GpsRouteReport(gps, *graph, r);
}

// "GpsRoute x0 z0 x1 z1 [profile [variant]]" or "GpsRoute x1 z1 [profile]": the route from the
// start (player 0 with two coordinates) to the destination, by profile 6 variant 1 unless given;
// printed on the console and in the log. Once player 0 moves, the route's start follows it.
bool CmdGpsRoute()
{
    const Console_Z& con = *gData.console;
    const int words = con.WordCount();
    // The command's own name counts as a word. Three or four words mean a destination and perhaps
    // a profile, five to seven mean both ends. So "GpsRoute 10 20 3" goes from the player to (10,
    // 20) by profile 3, and a variant can only be given in the long form.
    const bool fromPlayer = words == 3 || words == 4;
    if (words < 3 || words > 7)
        return false;
    for (int i = 1; i < words; ++i) {
        if (!con.IsNumber(i))
            return false;
    }
    const int coordinates = fromPlayer ? 2 : 4;
    // The optional words follow the coordinates. With four coordinates the profile is word 5,
    // present from six words on, and the variant is word 6, present only with seven.
    const int32_t profile = words > 1 + coordinates ? con.IntValue(1 + coordinates) : 6;
    const int32_t variant = words > 2 + coordinates ? con.IntValue(2 + coordinates) : 1;
    GPSMgr_G* gps = WorldManager<GPSMgr_G>(WorldManagerSlot::GPS);
    // Both numbers come straight from the user, so they are held to 0 up to the planner's counts,
    // exclusive, before they reach the request.
    if (gps == nullptr || profile < 0 || profile >= GPSMgr_G::kProfiles || variant < 0 || variant >= GPSMgr_G::kVariants) {
        LogF(kLogChannel, 0, ">? GpsRoute: no route planner or a wrong profile");
        return false;
    }
    const Vec3f player = GetLocalPlayerPosition();
    // Routes are planned in the ground plane: the second component of these vectors is the world's
    // z, not its height.
    const Vec2f from = fromPlayer ? Vec2f{player.x, player.z} : Vec2f{con.Value(1), con.Value(2)};
    const Vec2f to = fromPlayer ? Vec2f{con.Value(1), con.Value(2)} : Vec2f{con.Value(3), con.Value(4)};
    const std::string report = PlanConsoleRoute(*gps, from, to, profile, variant);
    if (report.empty()) {
        LogF(kLogChannel, 0, ">? GpsRoute: the world has no road graph");
        return false;
    }
    LogF(kLogChannel, 0, "GpsRoute %.2f %.2f to %.2f %.2f profile %d variant %d", static_cast<double>(from.x),
         static_cast<double>(from.y), static_cast<double>(to.x), static_cast<double>(to.y), profile, variant);
    // The report goes out one log line per text line. For "a\nb\n" the first pass prints from 0 to
    // 1, the second from 2 to 3, and the search from 4 finds nothing and ends the loop. Text after
    // the last line break would not be printed.
    size_t begin = 0;
    for (size_t end = report.find('\n'); end != std::string::npos; begin = end + 1, end = report.find('\n', begin))
        LogF(kLogChannel, 0, "%.*s", static_cast<int>(end - begin), report.c_str() + begin);
    return true;
}

// "GpsRouteTo x z": the route from player 0 to the point, by profile 6 variant 1, becomes the map
// page's GPS route, each road point at the ground under it: the route arrows follow it. A route
// that cannot be found empties the map page's route.
bool CmdGpsRouteTo()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 3 || !con.IsNumber(1) || !con.IsNumber(2))
        return false;
    GPSMgr_G* gps = WorldManager<GPSMgr_G>(WorldManagerSlot::GPS);
    MapHUD* map = GetPlayerMapHUD();
    if (gps == nullptr || map == nullptr) {
        LogF(kLogChannel, 0, ">? GpsRouteTo: no route planner or no map page");
        return false;
    }
    // Cleared before planning, so every failure from here on leaves the map page empty. A
    // malformed command or a missing manager returns earlier and keeps the old route.
    map->ClearGpsRoute();
    const Vec3f player = GetLocalPlayerPosition();
    const Vec2f to{con.Value(1), con.Value(2)};
    // The order matters: HasRoute may be asked only after planning, which is what makes
    // consoleRequest a valid index.
    if (PlanConsoleRoute(*gps, {player.x, player.z}, to, 6, 1).empty() || !gps->HasRoute(gps->consoleRequest)) {
        LogF(kLogChannel, 0, ">? GpsRouteTo: no route from %.2f %.2f to %.2f %.2f", static_cast<double>(player.x),
             static_cast<double>(player.z), static_cast<double>(to.x), static_cast<double>(to.y));
        return false;
    }
    std::vector<RoutePoint> points(kRouteToPoints);
    const int32_t count = GetGpsRoutePoints(*gps, gps->consoleRequest, points.data(), kRouteToPoints);
    float measures[RoadGraph::kMeasureCount] = {};
    const float length = MeasureGpsRoute(*gps, gps->consoleRequest, measures);
    NavigatorServices& world = NavigatorServices::Current();
    std::vector<Vec3f> route;
    route.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const RoutePoint& p = points[static_cast<size_t>(i)];
        // Only x and z are taken from the road point; the height comes from the world's ground.
        route.emplace_back(p.x, world.GetGroundHeightUnder(Vec3f(p.x, kBelowEverything, p.z)), p.z);
    }
    map->SetGpsRoute(count, route.data());
    LogF(kLogChannel, 0, "GpsRouteTo %.2f %.2f to %.2f %.2f points %d length %.2f next turn %.2f",
         static_cast<double>(player.x), static_cast<double>(player.z), static_cast<double>(to.x),
         static_cast<double>(to.y), count, static_cast<double>(length), static_cast<double>(measures[1]));
    return true;
}

// Writes a line of totals, then one line per request slot. Free slots are listed too, so the
// printed numbers stay the planner's own indices.
void AppendRequests(std::string& text, const GPSMgr_G& gps)
{
    const Vec3f player = GetLocalPlayerPosition();
    AppendFormat(text, "gps requests %d searches %d anchors %d player %.2f %.2f\n", gps.RequestCount(),
                 gps.SearchCount(), gps.AnchorCount(), static_cast<double>(player.x), static_cast<double>(player.z));
    for (int32_t i = 0; i < gps.RequestCount(); ++i) {
        const RouteRequest& r = gps.Request(i);
        if (r.route == nullptr) {
            AppendFormat(text, "  request %d free\n", i);
            continue;
        }
        AppendFormat(text, "  request %d state %u points %u profile %d variant %d found %d", i, r.state, r.pointCount,
                     r.profile, r.variant, r.route->valid);
        // The line was left open above, so both branches must end it. The road list is added only
        // for a route that was found.
        text += r.route->valid != 0 ? " roads " + RouteRoadList(*r.route) + "\n" : "\n";
    }
}

void AppendEntries(std::string& text, const VisibleObjectMgr_G& visible)
{
    const VisibleObjectMgr_G::VisibleEntryList& list = visible.Entries();
    AppendFormat(text, "visible entries %u\n", list.Count());
    // The entries are chained by index and 0 ends the chain, so an empty list has head 0 and
    // prints only its count.
    for (uint16_t i = list.Head(); i != 0; i = list.At(i).next) {
        const VisibleObjectMgr_G::VisibleEntryList::Node& node = list.At(i);
        const VisibleObjectMgr_G::VisibleEntry& e = *node.entry;
        // The four flag digits are near, far, placed and spawned, in that order: 1010 is an entry
        // with placedNear and placed set. An entry without a container shows "-".
        AppendFormat(text, "  entry %08X kind %d container %s at %.2f %.2f %.2f placed %.2f %.2f %.2f flags %u%u%u%u "
                     "instance %08X name \"%s\" offset %.2f yaw %u\n",
                     node.key, e.kind, node.container != nullptr ? node.container->Name() : "-",
                     static_cast<double>(e.position.x), static_cast<double>(e.position.y),
                     static_cast<double>(e.position.z), static_cast<double>(e.placedPosition.x),
                     static_cast<double>(e.placedPosition.y), static_cast<double>(e.placedPosition.z), e.placedNear,
                     e.placedFar, e.placed, e.spawned, e.instance.Value(), e.name, static_cast<double>(e.heightOffset),
                     e.yawOnly);
    }
    if (const MarkerVisibleObject* markers = visible.markers)
        AppendFormat(text, "marker stopwatch %s started %u split %.2f s total %.2f s recording %u points %d\n",
                     markers->chronometerOn != 0 ? "on" : "off", markers->chronometerStarted,
                     static_cast<double>(markers->splitTime), static_cast<double>(markers->totalTime),
                     markers->recording, markers->recordedPoints);
}

} // namespace

// The handlers take no arguments and read their words from gData.console, so that must be the
// console running them.
void RegisterGpsCommands(Console_Z& console)
{
    console.RegisterCommand("GpsRoute", &console, &CmdGpsRoute);
    console.RegisterCommand("GpsRouteTo", &console, &CmdGpsRouteTo);
}

namespace {

/// The ground props placed around the camera: their count, then each shown one with its kind,
/// where it stands and its opacity.
void AppendGroundProps(std::string& text, const ProGroundMgr_G& props)
{
    // Makes the widening to double for the variadic format calls explicit.
    const auto d = [](float value) { return static_cast<double>(value); };
    const Vec3f& camera = props.GetCameraPosition();
    AppendFormat(text, "ground props %u active %d camera %.3f %.3f %.3f\n", props.Props().GetCount(),
                 props.ActiveCount(), d(camera.x), d(camera.y), d(camera.z));
    for (const ProGroundMgr_G::Prop& prop : props.Props()) {
        if (prop.active == 0)
            continue;
        // A row with a null name ends the table. The scan does not stop at a match, so the last
        // matching row would win, and a code without a row prints "?".
        const char* kind = "?";
        for (const ProGroundKind* row = kProGroundKinds; row->name != nullptr; ++row)
            kind = row->groundCode == prop.groundCode ? row->name : kind;
        const auto* node = dynamic_cast<const Node_Z*>(prop.node.Get());
        // The opacity is the node's fourth extra factor; a prop whose handle gives no node prints
        // 0.
        AppendFormat(text, "  ground prop %s at %.3f %.3f %.3f opacity %.3f\n", kind, d(prop.position.x),
                     d(prop.position.y), d(prop.position.z), d(node != nullptr ? node->extraFactors[3] : 0.0f));
    }
}

} // namespace

// Appends the sections in a fixed order: ground props, path chains, route requests, visible
// entries. A manager that is absent from its slot just leaves its section out.
void AppendGpsLog(std::string& text, const ScriptManager_G& module)
{
    if (const auto* props =
            dynamic_cast<const ProGroundMgr_G*>(module.GetWorldManager(WorldManagerSlot::ProGround).Get()))
        AppendGroundProps(text, *props);
    if (const auto* blocks =
            dynamic_cast<const IAPathBlockManager*>(module.GetWorldManager(WorldManagerSlot::IAPathBlock).Get()))
        text += PathChainsText(*blocks);
    if (const auto* gps = dynamic_cast<const GPSMgr_G*>(module.GetWorldManager(WorldManagerSlot::GPS).Get()))
        AppendRequests(text, *gps);
    if (const auto* visible =
            dynamic_cast<const VisibleObjectMgr_G*>(module.GetWorldManager(WorldManagerSlot::VisibleObjects).Get()))
        AppendEntries(text, *visible);
}

// Spawns the named object and moves its node to player 0. True means that the item manager was
// asked; it is returned even when the spawned handle leads to no agent or node, and then nothing
// is moved.
bool AddNewItemAtPlayer(const char* objectName)
{
    ItemMgr_G* items = WorldManager<ItemMgr_G>(WorldManagerSlot::Items);
    if (items == nullptr || objectName == nullptr)
        return false;
    const Handle_Z instance = items->SpawnNodeUnderObject(NameKeyOf(objectName));
    const auto* agent = dynamic_cast<const Agent_Z*>(instance.Get());
    if (auto* node = agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr) {
        node->flags &= ~Node_Z::kQueryable;   // flag 0x08000000: the new item stays out of the queries
        // This call sets the position together with the rotation. Update comes last so that it
        // works on the new flag and placement.
        node->SetRotation(GetLocalPlayerPosition(), Quat());
        node->Update();
    }
    return true;
}

// True only when the race list is long enough and a route was found: 530 races are refused, 531
// pass. That test also guarantees that the first race read below exists.
bool DebugGpsRoute()
{
    const VisibleObjectMgr_G* visible = WorldManager<VisibleObjectMgr_G>(WorldManagerSlot::VisibleObjects);
    GPSMgr_G* gps = WorldManager<GPSMgr_G>(WorldManagerSlot::GPS);
    const std::vector<MissionInfo>* races = visible != nullptr ? visible->RaceList() : nullptr;
    if (races == nullptr || gps == nullptr || races->size() <= kDebugGpsRaces)
        return false;
    // From the player to the first generated race's start.
    const Vec3f player = GetLocalPlayerPosition();
    const Vec3f& start = races->front().startPosition;
    const std::string report = PlanConsoleRoute(*gps, {player.x, player.z}, {start.x, start.z}, 6, 1);
    return !report.empty() && gps->HasRoute(gps->consoleRequest);
}
