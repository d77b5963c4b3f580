#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/gps/GPSRouteCost.h"
#include "game/gps/RouteRequest.h"

#include <cstdint>

class RoadGraph;
struct RoadRoute;

/// The game-wide route planner: a list of route requests that it advances once a frame on the
/// road graph of its game's generated world, searching again when a request's inputs changed and
/// re-anchoring its route when only the start moved. Its seven cost profiles, each in two
/// variants, are registered on that graph as cost functions. Created by the class manager with the
/// game's managers; main thread.
class GPSMgr_G : public ObjectGame_Z {
public:
    static constexpr int32_t kProfiles = 7;
    static constexpr int32_t kVariants = 2;

    GPSMgr_G();
    ~GPSMgr_G() override;
    void Init() override;
    void Reinit() override;
    /// Registers the costs on the world's road graph when needed, then advances every request.
    void Update(float dt) override;
    /// The bound road graph of the game's generated world with the costs registered on it;
    /// null without game, world, generated world or bound graph.
    RoadGraph* PrepareGraph();

    /// Registers the fourteen cost functions on graph in their fixed order and makes heights the
    /// terrain context; false when the graph is not bound.
    bool RegisterCosts(RoadGraph& graph, GpsHeightField* heights);
    /// The graph's cost-function index of a profile and variant; -1 before registration.
    int32_t CostFunction(int32_t profile, int32_t variant) const { return costIndex[profile][variant]; }

    // Requests, by index in the list. The setters take valid indices from their owners.
    int32_t NewRequest();
    void DeleteRequest(int32_t index);
    void SetRequestStart(int32_t index, float x, float z);
    void SetRequestDestination(int32_t index, float x, float z);
    /// False, the request unchanged, for a count outside 0 to 128.
    bool SetRequestPoints(int32_t index, int32_t count, const Vec2f* points);
    void SetRequestProfile(int32_t index, int32_t profile);
    void SetRequestVariant(int32_t index, int32_t variant);
    void ResetRequestRoute(int32_t index);
    void ActivateRequest(int32_t index);
    void DeactivateRequest(int32_t index);
    bool TakeRequestUpdate(int32_t index, bool clear);
    bool HasRoute(int32_t index) const;
    bool GetRequestDestination(int32_t index, Vec2f& out) const;
    RoadRoute* GetRequestRoute(int32_t index) const;
    /// One step of one request's state machine on graph.
    void AdvanceRequest(RoadGraph& graph, RouteRequest& request);
    void AdvanceRequest(RoadGraph& graph, int32_t index) { AdvanceRequest(graph, At(index)); }

    int32_t RequestCount() const { return static_cast<int32_t>(requests.GetCount()); }
    const RouteRequest& Request(int32_t index) const { return requests[static_cast<uint32_t>(index)]; }
    /// Searches from scratch and re-anchorings made so far, for the logs.
    int32_t SearchCount() const { return searches; }
    int32_t AnchorCount() const { return anchors; }

    /// The request of the "GpsRoute" console command (-1 until it asks): once player 0 moves
    /// from where it stood at the command, the request's start follows it each frame.
    int32_t consoleRequest = -1;
    Vec2f consolePlayerAt;

private:
    bool ValidIndex(int32_t index) const { return index >= 0 && index < RequestCount(); }
    RouteRequest& At(int32_t index) { return requests[static_cast<uint32_t>(index)]; }
    void EmptyRequests();
    /// Whether the registrations still stand on graph, the road network whose handle is given.
    bool RegisteredOn(const RoadGraph& graph, Handle_Z network) const;
    void DropTerrainContext();

    int16_t costIndex[kProfiles][kVariants];
    DynArray_Z<RouteRequest, 8> requests;
    /// The road network and world the costs were registered for; a new graph registers again.
    Handle_Z registeredNetwork;
    const RoadGraph* registeredGraph = nullptr;
    Handle_Z registeredWorld;
    GpsWorldHeights heights;
    int32_t searches = 0;
    int32_t anchors = 0;
};
