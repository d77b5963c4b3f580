/*
 * Looks up objects in named layers, turns the tree and bush layers into preload arrays, and lends
 * the road resource's data to the generation context. FindByKey needs a layer's objects in
 * ascending key order, while FindLod scans them all. The road stores are raw pointers into the
 * resource, so they are good only while it lives; ClearRoadStores drops them.
 */
#include "engine/scene/Object_Z.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/terrain/DecorPreload.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/PreloadSourceReader.h"

namespace {

// A handle that resolves to nothing reads as key 0, which can break the ascending order FindByKey
// searches by.
NameKey_Z LayerObjectKey(Handle_Z handle)
{
    const BaseObject_Z* object = handle.Get();
    return object != nullptr ? object->GetNameKey() : 0;
}

uint16_t LayerObjectType(Handle_Z handle)
{
    const auto* object = dynamic_cast<const Object_Z*>(handle.Get());
    return object != nullptr ? object->type : 0;
}

void BuildLayerPreloads(const GenWorldTerrain_Z::ObjectLayer* layer, PreloadArray& array,
                        std::vector<uint32_t>& drawResources)
{
    if (layer == nullptr)
        return;
    std::vector<PreloadSource> sources;
    sources.reserve(layer->objects.size());
    // One source per handle, unresolved ones included, so sources[i] describes objects[i].
    for (Handle_Z object : layer->objects)
        sources.push_back(ReadPreloadSource(object.Get()));
    BuildPreloadLayer(sources, array, drawResources);
}

} // namespace

Handle_Z GenWorldTerrain_Z::ObjectLayer::FindByKey(NameKey_Z key, uint16_t type) const
{
    // Lower bound: for keys 3, 5, 5, 9 and key 5, high drops to 2, then 1, then low rises to 1,
    // the first 5.
    size_t low = 0;
    size_t high = objects.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (LayerObjectKey(objects[middle]) < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == objects.size() || LayerObjectKey(objects[low]) != key)
        return Handle_Z();
    // The search lands on the first of the keys; any neighbour with the key may be of the type.
    const size_t found = low;
    if (type == 0 || LayerObjectType(objects[found]) == type)
        return objects[found];
    // The index is tested before it is decremented, so the unsigned count stops at 0 without
    // wrapping.
    for (size_t i = found; i-- > 0 && LayerObjectKey(objects[i]) == key;) {
        if (LayerObjectType(objects[i]) == type)
            return objects[i];
    }
    for (size_t i = found + 1; i < objects.size() && LayerObjectKey(objects[i]) == key; ++i) {
        if (LayerObjectType(objects[i]) == type)
            return objects[i];
    }
    // No object with the key has the type: the first with the key is returned, so callers can
    // receive another type.
    return objects[found];
}

Handle_Z GenWorldTerrain_Z::ObjectLayer::FindLod(Handle_Z resource) const
{
    for (Handle_Z handle : objects) {
        const auto* object = dynamic_cast<const Object_Z*>(handle.Get());
        if (object != nullptr && object->datas == resource && object->type == PreloadSource::kLodType)
            return handle;
    }
    return Handle_Z();
}

void GenWorldTerrain_Z::BuildTreeLayer()
{
    BuildLayerPreloads(FindLayer("TREES"), DecorPreloads::Instance().trees, preloadDrawResources);
}

void GenWorldTerrain_Z::BuildBushLayer()
{
    BuildLayerPreloads(FindLayer("BUSHES"), DecorPreloads::Instance().bushes, preloadDrawResources);
}

void GenWorldTerrain_Z::HandRoadStores()
{
    auto* resource = dynamic_cast<GwRoad_Z*>(roadNetwork.Get());
    if (resource == nullptr)
        return;
    resource->linked = GetHandle();
    AGW_TerraRoad& road = threadContext->Road();
    road.graph = &resource->graph;
    road.roads = &resource->roads;
    road.hubs = &resource->hubs;
    road.vavParks = &resource->vavParks;
    threadContext->BigLake().lakes = &resource->lakes;
}

// Doesn't touch the road resource, so Stop can call it once the handle resolves to nothing.
void GenWorldTerrain_Z::ClearRoadStores()
{
    for (GenWorldContext* context : {threadContext.get(), mainContext.get()}) {
        context->Road().ClearRoadStores();
        context->BigLake().lakes = nullptr;
    }
}
