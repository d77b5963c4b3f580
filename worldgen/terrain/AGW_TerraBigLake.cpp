/*
 * Turns the lakes of a lake store into pooled surfaces and answers water depth from them. Prepare
 * makes the surfaces, files them in the cell grid and queues their mirror copies; AddToForms and
 * RemoveFromForms are the receiving end of that queue in the target context. A depth lookup first
 * gathers surfaces by rectangle, from the query window if it covers the point and otherwise from
 * the grid, then tests the lake's real shape. The store has to be set after Init, which clears it,
 * and before the Prepare that is to build the surfaces.
 */
#include "worldgen/terrain/AGW_TerraBigLake.h"

#include "worldgen/roads/LakeHeightSampler.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/terrain/AGW_TerraCache.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/TerraFormSettings.h"

#include <algorithm>

namespace {

// The prototype that mirrors big lakes.
const cA_BigLake kBigLakePrototype;

// The standard lakes are flood-filled over the base field of the context's height.
class BaseFieldSampler final : public LakeHeightSampler {
public:
    explicit BaseFieldSampler(FractalMachine& machine) : base(&machine) {}
    float SampleBaseHeight(float x, float z) const override { return base->Evaluate(x, z); }

private:
    FractalMachine* base;
};

} // namespace

std::unique_ptr<cA_BaseSurface> cA_BigLake::Clone() const
{
    return std::make_unique<cA_BigLake>(*this);
}

uint16_t cA_BigLake::AddToForms(const MirrorTarget& target, uint32_t) const
{
    // An id of 0 stands for no copy, which is also the answer when the target has no context.
    return target.context != nullptr ? target.context->BigLake().AddCopy(*this) : 0;
}

void cA_BigLake::RemoveFromForms(const MirrorTarget& target, uint16_t id) const
{
    if (target.context != nullptr)
        target.context->BigLake().RemoveCopy(id);
}

void AGW_TerraBigLake::Init(GenWorldContext& generationContext)
{
    AGW_TerraForms::Init(generationContext);
    if (const TerraFormSettings* settings = FindTerraFormSettings(ClassName()))
        SetUpMachinery(*settings);
    queryRect = QuantisedRect{};
    candidateCount = 0;
    // A store assigned before Init is lost here, and Prepare then does nothing until one is given.
    lakes = nullptr;
}

void AGW_TerraBigLake::BuildTile(TileSurfaceIds&, int32_t, int32_t, int32_t)
{
    ++tilesBuilt;
}

void AGW_TerraBigLake::ContextColour(float (&out)[4]) const
{
    const DecorObjectParameters::Colour& c = Context()->Parameters().ColourAt(0);
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

bool AGW_TerraBigLake::Prepare()
{
    // The context's full build asks again until the answer is true: a form without a lake store
    // (the main context's, or any before the road resource is bound) has nothing to wait for and
    // would hold the build forever. It stays unprepared, so a later build makes the lakes.
    if (lakes == nullptr || Context() == nullptr)
        return true;
    if (IsPrepared())
        return true;
    // Set before the loop, so a run that stops for lack of ids also counts as prepared and is not
    // repeated by the next call.
    SetPrepared(true);
    // A store that already has lakes is used as it stands; building again would add to or replace
    // what other surfaces may point at.
    if (lakes->GetNbItems() == 0)
        lakes->BuildStandardLakes(BaseFieldSampler(Context()->Altitude().Source().BaseField()));
    for (int32_t i = 0; i < lakes->GetNbItems(); ++i) {
        const uint16_t id = NewSurface();
        if (id == 0) {
            LogNoSurfaceIdOnce();
            break;
        }
        const DataLake& lake = lakes->Lake(i);
        cA_BigLake& surface = surfaces[id];
        // Resets the pool slot first, so that fields not assigned below have their default values.
        surface = cA_BigLake();
        surface.rect.SetFromPoint(lake.MinX(), lake.MinZ());
        surface.rect.GrowToPoint(lake.MaxX(), lake.MaxZ());
        // The surface borrows the lake, so the store must keep it alive and at the same address as
        // long as the surface is used.
        surface.lake = &lake;
        surface.centreX = (lake.MaxX() + lake.MinX()) * 0.5f;
        surface.centreZ = (lake.MaxZ() + lake.MinZ()) * 0.5f;
        surface.waterLevel = lake.level;
        ContextColour(surface.colour);
        CellGrid().Insert(id);
        QueueMirrorCreate(surface, 0, kBigLakePrototype);
    }
    return true;
}

int32_t AGW_TerraBigLake::BeginQuery(const Vec3f& position, float radius)
{
    queryPosition = position;
    queryRadius = radius;
    if (radius > kMaxQueryRadius) {
        // The candidate list is left as it was: GatherAt reads it only for points inside the
        // window, which is reset here.
        queryRect = QuantisedRect{};
        return 0;
    }
    queryRect.SetFromSquare(position, radius);
    const int32_t unique = QueryCellIds(position, radius, candidateIds.data(), kMaxCandidates);
    candidateCount = 0;
    // The ids are filtered once here, and the kept pointers are then read without a new check, so
    // a surface must not be released while the window is open.
    for (int32_t i = 0; i < unique; ++i)
        if (surfaces.IsUsed(candidateIds[static_cast<size_t>(i)]))
            candidates[static_cast<size_t>(candidateCount++)] = &surfaces[candidateIds[static_cast<size_t>(i)]];
    return candidateCount;
}

void AGW_TerraBigLake::EndQuery()
{
    queryRect = QuantisedRect{};
}

int32_t AGW_TerraBigLake::GatherAt(const Vec3f& p, const cA_BigLake** out)
{
    const FormPoint q = QuantizeFormPoint(p);
    int32_t count = 0;
    // The window's candidates were gathered for a whole square, so each rectangle still has to be
    // tested against this point.
    if (queryRect.ContainsPoint(q)) {
        for (int32_t i = 0; i < candidateCount; ++i)
            if (candidates[static_cast<size_t>(i)]->rect.ContainsPoint(q))
                out[count++] = candidates[static_cast<size_t>(i)];
        return count;
    }
    uint16_t ids[kMaxCandidates];
    const int32_t found = CellGrid().QueryPoint(p, ids, kMaxCandidates);
    for (int32_t i = 0; i < found; ++i)
        if (surfaces.IsUsed(ids[i]))
            out[count++] = &surfaces[ids[i]];
    return count;
}

int32_t AGW_TerraBigLake::WaterDepthAt(const Vec3f& p, float* depth, const cA_BigLake** lake)
{
    const cA_BigLake* found[kMaxCandidates];
    const int32_t count = GatherAt(p, found);
    if (count == 0)
        return 0;
    float maximum = 0.0f;
    if (lake)
        *lake = nullptr;
    if (depth)
        *depth = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const cA_BigLake& candidate = *found[i];
        // The rectangle is only a coarse test: a point in its corner can lie outside the shore,
        // and then the lake does not count.
        if (candidate.lake == nullptr || !candidate.lake->ContainsPoint(p.x, p.z))
            continue;
        // With the water level at 50 and p.y at 47 the depth is 3. A point above the water gives a
        // negative depth, which cannot raise the maximum from 0.
        const float d = candidate.waterLevel - p.y;
        maximum = std::max(maximum, d);
        // The lake is recorded together with the depth, so a caller that wants the lake must pass
        // a depth pointer too.
        if (depth && d > *depth) {
            *depth = d;
            if (lake)
                *lake = &candidate;
        }
    }
    return maximum > 0.0f ? 1 : 0;
}

float AGW_TerraBigLake::WaterAt(const Vec3f& p, FormWater& water)
{
    water = FormWater{};
    if (Context() != nullptr)
        ContextColour(water.colour);
    // Colour and water value are filled in for dry points as well; the returned depth tells
    // whether there is water.
    water.waterValue = kLakeWaterValue;
    float depth = 0.0f;
    const cA_BigLake* lake = nullptr;
    if (WaterDepthAt(p, &depth, &lake) < 1)
        return 0.0f;
    water.surfaceX = p.x;
    water.surfaceZ = p.z;
    return depth;
}
