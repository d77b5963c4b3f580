#include "game/player/PlayerAgents.h"

const char* const Player_G::kPilotLookLabels[MVehicle_G::kPilotLooks] = {
    "SELECT PILOT HEAD",         "SELECT PILOT CHEST",        "SELECT PILOT LEGS",
    "SELECT PILOT HEAD LIVERY",  "SELECT PILOT CHEST LIVERY", "SELECT PILOT LEGS LIVERY",
    "SELECT PILOT BODY LIVERY",  "SELECT PILOT BODY COLOR",
};

namespace {

// The requested and the applied field of the pilot record that a look keeps.
struct PilotLookFields {
    int32_t* requested;
    int32_t* applied;
};

PilotLookFields PilotLookFieldsOf(PilotLiveryState& pilot, Player_G::PilotLook look)
{
    switch (look) {
    case Player_G::PilotLook::Head: return {&pilot.headVariant, &pilot.headVariantApplied};
    case Player_G::PilotLook::Chest: return {&pilot.chestVariant, &pilot.chestVariantApplied};
    case Player_G::PilotLook::Legs: return {&pilot.legsVariant, &pilot.legsVariantApplied};
    case Player_G::PilotLook::HeadLivery: return {&pilot.headLivery, &pilot.headLiveryApplied};
    case Player_G::PilotLook::ChestLivery: return {&pilot.chestLivery, &pilot.chestLiveryApplied};
    case Player_G::PilotLook::LegsLivery: return {&pilot.legsLivery, &pilot.legsLiveryApplied};
    case Player_G::PilotLook::BodyLivery: return {&pilot.bodyLivery, &pilot.bodyLiveryApplied};
    case Player_G::PilotLook::BodyColour: break;
    }
    return {&pilot.bodyVariant, &pilot.bodyVariantApplied};
}

} // namespace

int32_t Player_G::PilotLookCount(PilotLook look) const
{
    const MVehicle_G* riding = VehicleAgent();
    return riding != nullptr ? riding->pilotChoiceCounts[static_cast<int32_t>(look)] : 0;
}

int32_t Player_G::GetPilotLook(PilotLook look) const
{
    MVehicle_G* riding = VehicleAgent();
    return riding != nullptr ? *PilotLookFieldsOf(riding->pilotLivery, look).applied : 0;
}

bool Player_G::SetPilotLook(PilotLook look, int32_t n)
{
    MVehicle_G* riding = VehicleAgent();
    if (riding == nullptr || !IsValidPilotLook(look, n))
        return false;
    *PilotLookFieldsOf(riding->pilotLivery, look).requested = n;
    // A new head, chest or legs changes the parts whose liveries are counted.
    if (look == PilotLook::Head || look == PilotLook::Chest || look == PilotLook::Legs)
        riding->pilotLivery.variantsDirty = 1;
    return true;
}
