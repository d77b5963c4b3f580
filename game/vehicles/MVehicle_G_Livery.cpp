// The liveries of the body and of the pilot figure, and the skeletons' shader value.

#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/anim/SkelRenderTemplate.h"
#include "engine/anim/Skel_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/LibraryMaterials.h"
#include "game/vehicles/IT_Pilot.h"
#include "game/vehicles/VehicleRigLibrary.h"
#include "game/vehicles/VehicleServices.h"

#include <bit>
#include <memory>

namespace {

// Gives null when the handle holds no agent or the agent has no node; the callers pass that on as
// a missing body or figure.
Node_Z* LiveryNodeOf(Handle_Z agentHandle)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(agentHandle.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

/// The body skeleton's levels of detail with the vehicle's entry of the object libraries.
class BodySkeletonLods : public BodyLiveryLods {
public:
    // The skeleton is borrowed and may be null, in which case queries fail and applying does
    // nothing.
    BodySkeletonLods(Skel_Z* skeleton, const Node_Z* bodyNode, Handle_Z liveries)
        : skeleton(skeleton), library(bodyNode, liveries)
    {
    }
    bool Query(int32_t livery, bool apply) override
    {
        // The materials found are dropped here: the caller needs to know just whether the livery
        // exists, or was applied when apply is set.
        RigLiveryMaterials found;
        return skeleton != nullptr && skeleton->FindLiveryMaterials(&library, livery, found, apply);
    }
    void Apply(int32_t livery) override
    {
        if (skeleton != nullptr)
            skeleton->ApplyLivery(&library, livery);
    }

private:
    Skel_Z* skeleton;
    VehicleRigLibrary library;
};

/// The pilot figure: its node's skin, its skeleton's parts and the loaded material libraries.
class PilotFigureParts : public PilotLiveryFigure {
public:
    explicit PilotFigureParts(const MVehicle_G& vehicle)
        : node(LiveryNodeOf(vehicle.pilotLivery.pilotNode)), skeleton(vehicle.GetPilotSkeleton())
    {
    }
    bool HasFigure() override { return node != nullptr; }
    // Searches the loaded libraries, not the figure, so a material can be found before the figure
    // uses it.
    Handle_Z FindMaterial(NameKey_Z partKey, NameKey_Z materialKey) override
    {
        return FindLibraryMaterial(partKey, materialKey);
    }
    // True once the request hands back bitmaps. False covers both a handle that is no material and
    // a request that returned nothing, so the caller cannot tell the two apart.
    bool RequestTexture(Handle_Z material) override
    {
        auto* m = dynamic_cast<Material_Z*>(material.Get());
        return m != nullptr && m->RequestBitmaps(Material_Z::kAllLayers, 0.0f) != nullptr;
    }
    Handle_Z FindPart(NameKey_Z key) override
    {
        // An index of -1 stands for a missing skeleton as well as a missing part, so one test
        // covers both.
        const int32_t index = skeleton != nullptr ? skeleton->FindPart(key) : -1;
        return index >= 0 ? skeleton->parts[static_cast<uint32_t>(index)] : Handle_Z();
    }
    // Works like RequestTexture, for the object of a part: true means that the stream request
    // returned something.
    bool RequestPart(Handle_Z part) override
    {
        BaseObject_Z* object = part.Get();
        return object != nullptr && object->RequestStream(0.0f) != nullptr;
    }
    // A key the skeleton does not know is ignored, so looks may name parts that this figure lacks.
    void ShowPart(NameKey_Z key, bool shown) override
    {
        const int32_t index = skeleton != nullptr ? skeleton->FindPart(key) : -1;
        if (index < 0)
            return;
        if (shown)
            skeleton->ShowPart(index, true);
        else
            skeleton->HidePart(index, true);
    }
    void ReplaceMaterial(NameKey_Z placeholderKey, Handle_Z material) override
    {
        // A skin draws through the figure's skeleton, a mesh through the node's own data.
        auto* object = node != nullptr ? dynamic_cast<NodeObject_Z*>(node->object) : nullptr;
        if (object == nullptr)
            return;
        // The skeleton's data is tried first. If nothing was replaced there, the node's own data
        // gets a second try, unless both are the same object and the result would not change.
        ObjectDatas_Z* datas = skeleton != nullptr ? static_cast<ObjectDatas_Z*>(skeleton) : node->datas;
        if (!ReplaceObjectMaterial(*object, datas, placeholderKey, material) && datas != node->datas)
            ReplaceObjectMaterial(*object, node->datas, placeholderKey, material);
    }

private:
    Node_Z* node;
    Skel_Z* skeleton;
};

} // namespace

// Writes v into the first four words of a fresh template and attaches that in place of the current
// one. The words hold raw float bits, so 1.0 is stored as 0x3F800000, not as the integer 1.
void SetSkeletonShaderValue(Skel_Z& skeleton, float v)
{
    // The template's first 32 words become the user constant of every drawn instance.
    auto constants = std::make_unique<SkelRenderTemplate>();
    // Starting from a copy keeps the words after the fourth, and whatever else the template holds,
    // as they were.
    if (const SkelRenderTemplate* current = skeleton.GetAttachedObject())
        *constants = *current;
    for (int i = 0; i < 4; ++i)
        constants->words[i] = std::bit_cast<uint32_t>(v);
    // Ownership passes to the skeleton here, so constants must not be used afterwards.
    skeleton.SetAttachedObject(std::move(constants));
}

// Prefers the skeleton of the pilot's own figure. When the handle holds no IT_Pilot, or its figure
// has no skeleton, the data of the agent's node is used if that is a skeleton. The result can
// still be null.
Skel_Z* MVehicle_G::GetPilotSkeleton() const
{
    if (const IT_Pilot* pilot = GetPilot())
        if (Skel_Z* skeleton = pilot->GetFigureSkeleton())
            return skeleton;
    const Node_Z* node = LiveryNodeOf(pilotNode);
    return node != nullptr ? dynamic_cast<Skel_Z*>(node->datas) : nullptr;
}

void MVehicle_G::InitLiveries()
{
    // The applied livery of -1 differs from the requested 0, so livery 0 does not count as already
    // applied.
    bodyLivery.applied = -1;
    bodyLivery.requested = 0;
    bodyLivery.force = 0;
    VehicleServices* services = VehicleServices::Current();
    // Without services the pilot's parameters are set up for game mode 0.
    pilotLivery.InitLiveryMeshParams(services != nullptr ? services->GetGameMode() : 0);
}

// Applies the livery that was requested earlier. The view of the skeleton is built for this one
// call, as in the two methods below, so a body swapped between calls leaves no stale pointer
// behind.
bool MVehicle_G::ApplyBodyLivery()
{
    BodySkeletonLods lods(GetBodySkeleton(), LiveryNodeOf(bodyLivery.bodyNode), liveryLibrary);
    return bodyLivery.Apply(lods);
}

// Hands the request to the livery state, which judges it through the skeleton's levels of detail;
// the result is that state's answer.
bool MVehicle_G::RequestBodyLivery(int32_t livery, bool force)
{
    BodySkeletonLods lods(GetBodySkeleton(), LiveryNodeOf(bodyLivery.bodyNode), liveryLibrary);
    return bodyLivery.Request(lods, livery, force);
}

int32_t MVehicle_G::CountBodyLiveries() const
{
    BodySkeletonLods lods(GetBodySkeleton(), LiveryNodeOf(bodyLivery.bodyNode), liveryLibrary);
    return bodyLivery.CountLiveries(lods);
}

// Changes one aspect of the pilot's looks and returns whether the state accepted it. The head,
// chest and legs variants are set by number alone, while the body variant and all liveries also
// need the figure.
bool MVehicle_G::RequestPilotLook(PilotLook look, int32_t value)
{
    PilotFigureParts figure(*this);
    // Has to come before the switch, so that the setters work on variants that match the present
    // figure.
    pilotLivery.RebuildVariants(figure);
    switch (look) {
    case PilotLook::HeadVariant:
        return pilotLivery.SetHeadVariant(value);
    case PilotLook::ChestVariant:
        return pilotLivery.SetChestVariant(value);
    case PilotLook::LegsVariant:
        return pilotLivery.SetLegsVariant(value);
    case PilotLook::BodyVariant:
        return pilotLivery.SetBodyVariant(figure, value);
    case PilotLook::HeadLivery:
        return pilotLivery.SetHeadLivery(figure, value);
    case PilotLook::ChestLivery:
        return pilotLivery.SetChestLivery(figure, value);
    case PilotLook::LegsLivery:
        return pilotLivery.SetLegsLivery(figure, value);
    case PilotLook::BodyLivery:
        return pilotLivery.SetBodyLivery(figure, value);
    }
    // Reached when look holds none of the listed values.
    return false;
}

// Rebuilds the variants from the present figure, then applies the looks. PlacePilot calls this on
// each placement of a seated pilot with force off.
uint32_t MVehicle_G::ApplyPilotLivery(bool force)
{
    PilotFigureParts figure(*this);
    pilotLivery.RebuildVariants(figure);
    return pilotLivery.Apply(figure, force);
}

namespace {

// Counts from the pilot's livery state as it stands: the vehicle is const here, so the variants
// are not rebuilt first.
int32_t CountFigureLiveries(const MVehicle_G& vehicle, PilotLiveryState::Livery part)
{
    PilotFigureParts figure(vehicle);
    return vehicle.pilotLivery.CountLiveries(figure, part);
}

} // namespace

// Returns how many liveries the head has, not a name. The chest, legs and body methods below do
// the same for their parts.
int32_t MVehicle_G::GetHeadPartName() const
{
    return CountFigureLiveries(*this, PilotLiveryState::Livery::Head);
}

int32_t MVehicle_G::GetChestPartName() const
{
    return CountFigureLiveries(*this, PilotLiveryState::Livery::Chest);
}

int32_t MVehicle_G::GetLegsPartName() const
{
    return CountFigureLiveries(*this, PilotLiveryState::Livery::Legs);
}

int32_t MVehicle_G::GetBodyPartName() const
{
    return CountFigureLiveries(*this, PilotLiveryState::Livery::Body);
}

// Gives body and pilot the same value so that they shade alike. Either skeleton may be missing
// without holding back the other.
void MVehicle_G::ApplyDirtShade(float v)
{
    if (Skel_Z* skeleton = GetBodySkeleton())
        SetSkeletonShaderValue(*skeleton, v);
    if (Skel_Z* skeleton = GetPilotSkeleton())
        SetSkeletonShaderValue(*skeleton, v);
}
