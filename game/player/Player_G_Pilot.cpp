/*
 * Reads, changes and restores the looks of the pilot on the player's vehicle. The state lives in
 * the vehicle agent's pilotLivery record as pairs of requested and applied values: SetPilotLook
 * writes the requested one, GetPilotLook reads the applied one, so a new choice does not show in
 * the getter until it has been applied. RestorePilotLooks sends the career's saved choices through
 * SetPilotLook. Without a vehicle, counts and looks read 0 and changes are refused.
 */
#include "game/player/PlayerAgents.h"

#include "game/player/PilotLookSave.h"
#include "game/player/PlayerServices.h"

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

// Maps a look to its pair of fields, so that reading and writing cannot disagree about where it is
// kept. BodyColour leaves the switch and takes the bodyVariant pair, which is also the result for
// a value outside the enumeration.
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

// Returns true once the request is recorded; a number that IsValidPilotLook refuses leaves the
// record untouched.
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

void Player_G::RestorePilotLooks()
{
    PlayerServices* services = PlayerServices::Current();
    PilotLookSave* save = services != nullptr ? services->GetPilotLookSave() : nullptr;
    if (save == nullptr)
        return;
    const bool bike = services->IsBikeMode();
    // This is a reference into the save, so defaults filled in below are written to the career's
    // record, even when no vehicle is there to take them. A choice below 1 counts as unset.
    int32_t (&choices)[PilotLookSave::kSlots] = save->choices;
    // The head comes first: the head livery's default depends on it.
    if (choices[PilotLookSave::Head] < 1)
        choices[PilotLookSave::Head] = save->headDefault;
    // Listed in the save's slot order, which alternates parts and liveries, unlike the label table
    // above. A head livery index of 1 gives livery 1, and an index of 3 gives 3 * 3 - 2 = 7.
    const int32_t defaults[PilotLookSave::kSlots] = {
        save->headDefault, 3 * save->HeadLiveryIndexOf(choices[PilotLookSave::Head]) - 2, bike ? 4 : 1, 1,
        bike ? 3 : 1,      1,                                                              1,            1,
    };
    // Must keep the same slot order as defaults, because one slot number indexes both arrays and
    // choices.
    constexpr PilotLook kLookOfSlot[PilotLookSave::kSlots] = {
        PilotLook::Head, PilotLook::HeadLivery, PilotLook::Chest,      PilotLook::ChestLivery,
        PilotLook::Legs, PilotLook::LegsLivery, PilotLook::BodyColour, PilotLook::BodyLivery,
    };
    for (int32_t slot = 0; slot < PilotLookSave::kSlots; ++slot) {
        if (choices[slot] < 1)
            choices[slot] = defaults[slot];
        SetPilotLook(kLookOfSlot[slot], choices[slot]);
    }
}
