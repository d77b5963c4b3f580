/*
 * Keeps the list of route requests and turns their pending flags into work on the road graph. The
 * setters only record inputs and raise flags; Update first obtains a graph with the costs
 * registered, then gives each request one step. Owners know a request by its index, so a freed
 * slot in the middle stays in the list until it is reused or trimmed. The manager owns the routes
 * and lends its own height field to the process-wide terrain context, which it must withdraw
 * before it goes.
 */
#include "game/gps/GPSMgr_G.h"

#include "engine/play/Game_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/LocalPlayer.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <new>

namespace {

// Compared with squared distances, so two points closer than about 0.032 units (the root of 0.001)
// count as one.
constexpr float kSamePointSq = 0.001f;

bool SamePoint(const Vec2f& a, const Vec2f& b)
{
    return (a - b).LengthSq() < kSamePointSq;
}

} // namespace

GPSMgr_G::GPSMgr_G()
{
    // RegisteredOn tests for -1 before it uses a stored index to look up a slot.
    for (auto& profile : costIndex)
        profile[0] = profile[1] = -1;
}

GPSMgr_G::~GPSMgr_G()
{
    // The routes are raw owned pointers, so they are deleted while the array still holds them.
    EmptyRequests();
    requests.Free();
    // The context may point at this object's heights member, which is about to disappear.
    DropTerrainContext();
}

void GPSMgr_G::Init()
{
    ObjectGame_Z::Init();
    EmptyRequests();
}

void GPSMgr_G::Reinit()
{
    EmptyRequests();
}

void GPSMgr_G::EmptyRequests()
{
    // Freed slots hold a null route, on which delete does nothing.
    for (RouteRequest& request : requests)
        delete request.route;
    requests.Clear();
}

void GPSMgr_G::DropTerrainContext()
{
    // RegisterCosts accepts another field, and others can set the context too, so only this
    // manager's own field is withdrawn.
    if (GetGpsTerrainContext() == &heights)
        SetGpsTerrainContext(nullptr);
    heights.world = nullptr;
}

bool GPSMgr_G::RegisterCosts(RoadGraph& graph, GpsHeightField* field)
{
    if (!graph.IsBound())
        return false;
    SetGpsTerrainContext(field);
    const int32_t defaultFunction = graph.DefaultCostFunction();
    // Copied out first, so that nothing depends on a slot reference while new slots are being
    // added.
    const RoadCostCallback defaultCallback = graph.CostFunctionSlot(defaultFunction).callback;
    for (int32_t v = 0; v < kVariants; ++v) {
        costIndex[0][v] = static_cast<int16_t>(graph.RegisterCostFunction(0, defaultCallback, 0));
        // Profile 0 keeps the default callback with key 0 in both variants; profiles 1 to 6 share
        // one callback, which tells them apart by the key alone. Profile 3, variant 1 gets key (3
        // - 1) * 2 + 1 + 1 = 6.
        for (int32_t p = 1; p < kProfiles; ++p)
            costIndex[p][v] = static_cast<int16_t>(graph.RegisterCostFunction(gpscost::UserKey(p, v), &GPSRouteCost, 1));
    }
    registeredGraph = &graph;
    return true;
}

bool GPSMgr_G::RegisteredOn(const RoadGraph& graph, Handle_Z network) const
{
    // The stored index alone is not enough: a new graph also holds its default at index 0.
    const int32_t index = costIndex[0][0];
    // The handle is compared as well as the address, since a new network's graph could lie where
    // the old one was.
    if (index < 0 || registeredGraph != &graph || registeredNetwork != network)
        return false;
    // Profile 0, variant 0 is the only slot checked and stands for all the registrations, which
    // are made together.
    const RoadGraph::CostFunction& slot = graph.CostFunctionSlot(index);
    return slot.callback == graph.CostFunctionSlot(graph.DefaultCostFunction()).callback && slot.userKey == 0
           && slot.references != 0;
}

void GPSMgr_G::Update(float)
{
    // Without a graph the requests keep their flags, and the pending work is done once there is
    // one.
    RoadGraph* graph = PrepareGraph();
    if (graph == nullptr)
        return;
    if (ValidIndex(consoleRequest) && At(consoleRequest).route != nullptr) {
        const Vec3f player = GetLocalPlayerPosition();
        // The remembered position changes only together with the start, so slow movement adds up
        // until it passes the threshold.
        if (!SamePoint({player.x, player.z}, consolePlayerAt)) {
            consolePlayerAt = {player.x, player.z};
            SetRequestStart(consoleRequest, player.x, player.z);
        }
    }
    for (RouteRequest& request : requests)
        AdvanceRequest(*graph, request);
}

RoadGraph* GPSMgr_G::PrepareGraph()
{
    const Game_Z* game = ResolveGame();
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    auto* generated = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
    // The world the terrain context reads is gone: the context goes with it.
    if (heights.world != nullptr && registeredWorld.Get() == nullptr)
        DropTerrainContext();
    if (generated == nullptr)
        return nullptr;
    auto* network = dynamic_cast<GwRoad_Z*>(generated->roadNetwork.Get());
    if (network == nullptr || !network->graph.IsBound())
        return nullptr;
    RoadGraph& graph = network->graph;
    if (!RegisteredOn(graph, network->GetHandle())) {
        // The height field needs its world before the costs can be evaluated. The handle beside it
        // lets a later call notice that the world behind this raw pointer is gone.
        heights.world = generated;
        registeredWorld = generated->GetHandle();
        registeredNetwork = network->GetHandle();
        RegisterCosts(graph, &heights);
    }
    return &graph;
}

void GPSMgr_G::AdvanceRequest(RoadGraph& graph, RouteRequest& request)
{
    // A profile or variant of -1 parks the request: its flags stay as they are until both are
    // chosen.
    if (request.route == nullptr || (request.state & RouteRequest::kActive) == 0 || request.profile < 0
        || request.variant < 0)
        return;
    const int32_t function = costIndex[request.profile][request.variant];
    bool found = false;
    // Tested before kMoved, because a full search also takes in a moved start.
    if ((request.state & RouteRequest::kChanged) != 0) {
        // The state is left alone, so the search is still due when points arrive.
        if (request.pointCount == 0)
            return;
        ++searches;
        if (request.pointCount > 2)
            found = graph.FindRouteThroughPoints(request.points, request.pointCount, function, *request.route);
        else
            found = graph.FindRoute(*request.route, function, request.points[0], request.points[1]);
    } else if ((request.state & RouteRequest::kMoved) != 0) {
        ++anchors;
        // Only the start is passed: the rest of the route is reused, which is why the setters
        // raise kMoved alone just for a start change on a found route.
        found = graph.UpdateRoute(*request.route, request.points[0], false);
    } else {
        return;
    }
    // Replaces the whole word instead of merging flags into it; the two results differ in bit 0
    // only.
    request.state = found ? 7 : 6;
}

int32_t GPSMgr_G::NewRequest()
{
    int32_t index = RequestCount() - 1;
    // Reuses the free slot with the highest index and grows the list only when every slot has a
    // route.
    while (index >= 0 && At(index).route != nullptr)
        --index;
    if (index < 0)
        index = static_cast<int32_t>(requests.AddSlot());
    RouteRequest& request = At(index);
    // Built in place over whatever the slot held. A reused slot's route is already null, so
    // nothing is leaked.
    new (&request) RouteRequest();
    request.route = new RoadRoute();
    request.points[0] = request.points[1] = {RouteRequest::kUnset, RouteRequest::kUnset};
    return index;
}

void GPSMgr_G::DeleteRequest(int32_t index)
{
    if (!ValidIndex(index))
        return;
    delete At(index).route;
    At(index).route = nullptr;
    // Removing a middle slot would shift the indices that other owners hold, so it only stays
    // empty.
    if (index != RequestCount() - 1)
        return;
    // Trims the whole run of empty slots at the end. With routes in 0 and 2 and slot 1 already
    // freed, deleting 2 brings the count down to 1.
    int32_t keep = RequestCount();
    while (keep > 0 && At(keep - 1).route == nullptr)
        --keep;
    requests.SetCount(static_cast<uint32_t>(keep), true);
}

void GPSMgr_G::SetRequestStart(int32_t index, float x, float z)
{
    RouteRequest& request = At(index);
    // Set even when the point is unchanged, because DeactivateRequest zeroes the count but leaves
    // the points.
    request.pointCount = 2;
    if (SamePoint({x, z}, request.points[0]))
        return;
    request.points[0] = {x, z};
    // With a found route a moved start needs only re-anchoring; without one there is nothing to
    // anchor, so a full search is asked for too.
    request.state |= (request.state & RouteRequest::kFound) != 0 ? RouteRequest::kMoved
                                                                 : RouteRequest::kMoved | RouteRequest::kChanged;
    // A result not yet taken belongs to the old start and must no longer be announced.
    request.state &= static_cast<uint16_t>(~RouteRequest::kFresh);
}

void GPSMgr_G::SetRequestDestination(int32_t index, float x, float z)
{
    RouteRequest& request = At(index);
    request.pointCount = 2;
    if (SamePoint({x, z}, request.points[1]))
        return;
    request.points[1] = {x, z};
    request.state &= static_cast<uint16_t>(~RouteRequest::kFresh);
    // A found route makes no difference here: a new destination needs a full search.
    request.state |= RouteRequest::kMoved | RouteRequest::kChanged;
}

bool GPSMgr_G::SetRequestPoints(int32_t index, int32_t count, const Vec2f* points)
{
    if (count < 0 || count > RouteRequest::kMaxPoints || (count > 0 && points == nullptr))
        return false;
    RouteRequest& request = At(index);
    bool same = count == request.pointCount;
    // Stops at the first difference. An unchanged list, even an empty one, returns true without
    // costing a new search.
    for (int32_t i = 0; same && i < count; ++i)
        same = SamePoint(points[i], request.points[i]);
    if (same)
        return true;
    request.pointCount = static_cast<uint16_t>(count);
    for (int32_t i = 0; i < count; ++i)
        request.points[i] = points[i];
    request.state &= static_cast<uint16_t>(~RouteRequest::kFresh);
    request.state |= RouteRequest::kChanged;
    return true;
}

void GPSMgr_G::SetRequestProfile(int32_t index, int32_t profile)
{
    RouteRequest& request = At(index);
    // -1 is accepted as "none"; an out-of-range value is ignored and leaves the request as it was.
    if (request.profile == profile || profile < -1 || profile >= kProfiles)
        return;
    request.profile = profile;
    request.state &= static_cast<uint16_t>(~RouteRequest::kFresh);
    request.state |= RouteRequest::kChanged;
}

void GPSMgr_G::SetRequestVariant(int32_t index, int32_t variant)
{
    RouteRequest& request = At(index);
    if (request.variant == variant || variant < -1 || variant >= kVariants)
        return;
    request.variant = variant;
    request.state &= static_cast<uint16_t>(~RouteRequest::kFresh);
    request.state |= RouteRequest::kChanged;
}

void GPSMgr_G::ResetRequestRoute(int32_t index)
{
    RouteRequest& request = At(index);
    // Empties the route but keeps the object, so pointers from GetRequestRoute stay good; points,
    // profile and variant remain for the new search.
    if (request.route != nullptr)
        request.route->Clear();
    request.state &= static_cast<uint16_t>(~RouteRequest::kFresh);
    request.state |= RouteRequest::kChanged;
}

void GPSMgr_G::ActivateRequest(int32_t index)
{
    At(index).state |= RouteRequest::kActive;
}

void GPSMgr_G::DeactivateRequest(int32_t index)
{
    At(index).state &= static_cast<uint16_t>(~RouteRequest::kActive);
    // The old route and points stay; a zero count only holds back a full search until points are
    // set again.
    At(index).pointCount = 0;
}

bool GPSMgr_G::TakeRequestUpdate(int32_t index, bool clear)
{
    if (!ValidIndex(index))
        return false;
    RouteRequest& request = At(index);
    // With clear false this is a peek, and the same result is reported again on the next call.
    const bool fresh = (request.state & RouteRequest::kFresh) != 0;
    if (fresh && clear)
        request.state &= static_cast<uint16_t>(~RouteRequest::kFresh);
    return fresh;
}

bool GPSMgr_G::HasRoute(int32_t index) const
{
    if (!ValidIndex(index))
        return false;
    const RouteRequest& request = Request(index);
    // Either flag is enough here, but the route must also exist and be marked valid.
    return (request.state & (RouteRequest::kFound | RouteRequest::kActive)) != 0 && request.route != nullptr
           && request.route->valid != 0;
}

bool GPSMgr_G::GetRequestDestination(int32_t index, Vec2f& out) const
{
    if (!HasRoute(index))
        return false;
    out = Request(index).points[1];
    return true;
}

RoadRoute* GPSMgr_G::GetRequestRoute(int32_t index) const
{
    return ValidIndex(index) ? Request(index).route : nullptr;
}
