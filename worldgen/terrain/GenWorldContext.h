#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Vec3f.h"
#include "worldgen/terrain/AGW_TerraCache.h"
#include "worldgen/terrain/AltitudeCache.h"
#include "worldgen/terrain/ContainerDecorStructure.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/DecorRocks.h"
#include "worldgen/terrain/DecorSandDunes.h"
#include "worldgen/terrain/DrawCommandQueue.h"
#include "worldgen/terrain/GenWorldParams.h"
#include "worldgen/terrain/SeededPermutation.h"
#include "worldgen/terrain/TerrainFormHooks.h"

#include <cstdint>

struct NoiseImage;
class AGW_TerraForms;

/// One view of the generated world: what generation needs around one focus point. Holds the
/// seed and its permutation, the focus point, the cache switch, the altitude cache with the
/// terrain height and its lattices, the world-generation parameter block, the rock and dune
/// records, the terrain-form hooks, the form list, the draw command queue and the two surface
/// mirror queues. Large: keep it on the heap. Used by one thread at a time;
/// neither copyable nor movable (its members point back at it).
class GenWorldContext {
public:
    static constexpr int kBaseSlot = 0;
    static constexpr int kLastSlot = 30;
    /// Height scale of the base image (over its divisor); the other images use 1.
    static constexpr float kBaseHeightScale = 10000.0f;
    static constexpr float kStartDecorReach = 40.0f;

    /// The generation settings (the detail set when detail), the decor structure reserved by
    /// them and bound to the context, the draw queue's command limit.
    explicit GenWorldContext(bool detail = false);
    ~GenWorldContext();
    GenWorldContext(const GenWorldContext&) = delete;
    GenWorldContext& operator=(const GenWorldContext&) = delete;

    /// The seed's permutation, the altitude source, the parameter block, the rocks and dunes set
    /// up on it, and every table and cache allocated afresh by the cache switch. The seed is
    /// stored before; Start may run again (a new seed or switch): it releases what it held.
    void Start();

    /// Binds slot's fractal machine to image by the world's rule (image.WorldScale() samples per
    /// unit, format 6): slot 0 is the base field of the height, height scale 10000 / divisor;
    /// slots 1 to 30 the parameter block's machines, 1 / divisor. False, with one log line, for
    /// a slot out of range or samples that do not hold the grid; the machine is then unbound.
    bool BindNoiseImage(int slot, const NoiseImage& image);

    /// Moves the focus point; the altitude cache's window follows it.
    void MoveFocus(const Vec3f& position);

    /// A value in [0, 1] from the permutation at the position's floored scaled coordinates: the
    /// same wherever their sum is the same modulo 256.
    float PositionHash(const Vec3f& position) const;

    void SetSeed(int32_t value) { seed = value; }
    int32_t Seed() const { return seed; }
    /// Off in the world's main context: small altitude table, no lattice tables, no rock lattice.
    void SetCacheSwitch(int32_t value) { cacheSwitch = value; }
    bool CacheSwitch() const { return cacheSwitch != 0; }
    /// Decor and terrain forms run only where they are on (the thread context); the main
    /// context answers queries without them. Mirror requests go from the thread context only.
    void SetDecorEnabled(bool on) { decorEnabled = on; }
    void SetFormsEnabled(bool on) { formsEnabled = on; }
    void SetMirrorRequests(bool on) { mirrorRequests = on; }
    bool DecorEnabled() const { return decorEnabled; }
    bool FormsEnabled() const { return formsEnabled; }
    bool MirrorRequests() const { return mirrorRequests; }
    const Permutation256& Permutation() const { return permutation; }
    const Vec3f& Focus() const { return focus; }
    float DecorReach() const { return decorReach; }

    AltitudeCache& Altitude() { return altitudeCache; }
    DecorObjectParameters& Parameters() { return parameters; }
    DecorRocks& Rocks() { return rocks; }
    DecorSandDunes& Dunes() { return dunes; }
    TerrainFormHooks& Forms() { return forms; }
    GenWorldParams& Params() { return params; }
    cA_ContainerDecorStructure& DecorStructure() { return decorStructure; }
    DrawCommandQueue& DrawQueue() { return drawQueue; }
    /// The forms the context steps, in the order they were registered.
    DynArray_Z<AGW_TerraForms*>& FormList() { return formList; }
    /// The queue the forms mirror their surfaces through, and the context's second one.
    AGW_TerraCache& MirrorQueue() { return mirrorQueue; }
    AGW_TerraCache& SecondMirrorQueue() { return secondMirrorQueue; }

private:
    Vec3f focus;
    cA_ContainerDecorStructure decorStructure;
    DynArray_Z<AGW_TerraForms*> formList;
    GenWorldParams params;
    int32_t seed = -1;
    Permutation256 permutation{};
    float decorReach = kStartDecorReach;
    int32_t cacheSwitch = 1;
    bool decorEnabled = true;
    bool formsEnabled = true;
    bool mirrorRequests = false;
    AltitudeCache altitudeCache;
    DecorObjectParameters parameters;
    DecorRocks rocks;
    DecorSandDunes dunes;
    TerrainFormHooks forms;
    DrawCommandQueue drawQueue;
    AGW_TerraCache mirrorQueue;
    AGW_TerraCache secondMirrorQueue;
};
