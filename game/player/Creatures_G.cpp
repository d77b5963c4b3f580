/*
 * Takes a creature agent through its life: set-up, entering and leaving the world, disabling,
 * despawning and respawning. Its mover and its node are looked up by cast at each use and may be
 * null, so the steps that need them are skipped without them. CreatureList is the shared register
 * of creatures in play; AddToWorld and Respawn enter a creature, while RemoveFromWorld, Despawn
 * and the destructor take it out. Respawn undoes Despawn by running Reset first and EndDisable
 * afterwards.
 */
#include "game/player/PlayerAgents.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UpdateGroups.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/player/CreatureHooks.h"
#include "game/player/InGameCreatures_G.h"
#include "game/player/PlayerClasses.h"

#include <bit>

namespace {

/// The node's range values that a player's creature keeps.
constexpr float kPlayerRangeNear = 2.0f;
constexpr float kPlayerRangeFar = 15.0f;
/// Agent flags a creature starts without.
constexpr uint32_t kAgentFlagsCleared = 0x10 | 0x400;

} // namespace

CreatureHooks& GetCreatureHooks()
{
    // Built at the first call and shared by all callers, who get a reference and can therefore set
    // hooks in it.
    static CreatureHooks hooks;
    return hooks;
}

void CreatureList::Add(Creatures_G& creature)
{
    if (!Contains(creature))
        items.Add(&creature);
}

// Accepts a creature that is not listed, which happens when Despawn is followed by the destructor.
// One match is enough because Add refuses duplicates. The last removal also gives the storage
// back.
void CreatureList::Remove(const Creatures_G& creature)
{
    for (uint32_t i = 0; i < items.GetCount(); ++i)
        if (items[i] == &creature) {
            items.RemoveAt(i);
            break;
        }
    if (items.GetCount() == 0) {
        items.Clear();
        items.ShrinkToFit();
    }
}

bool CreatureList::Contains(const Creatures_G& creature)
{
    for (const Creatures_G* listed : items)
        if (listed == &creature)
            return true;
    return false;
}

Creatures_G::Creatures_G()
{
    kindFlags |= AgentKindFlags::Creature;
    flags &= ~(kFlagMakesObjectMove | kAgentFlagsCleared);
}

Creatures_G::~Creatures_G()
{
    CreatureList::Remove(*this);
}

CreaturesMove_G* Creatures_G::Mover() const
{
    return dynamic_cast<CreaturesMove_G*>(GetMove().Get());
}

Node_Z* Creatures_G::NodePtr() const
{
    return dynamic_cast<Node_Z*>(GetNode().Get());
}

void Creatures_G::Init()
{
    BaseAgent_G::Init();
    StartBehavior(BehaviorAt(1), 0);
    StartBehavior(BehaviorAt(2), 0);
    // A mover that is already there is kept, and so is a bone manipulator below.
    if (GetMove().Get() == nullptr)
        MakeMove(GetMoveClassName());
    if (HasBoneManip() && boneManip.Get() == nullptr && gData.classManager != nullptr) {
        boneManip = gData.classManager->NewObjectAutoName("CreaturesBoneManip");
        if (auto* bones = dynamic_cast<CreaturesBoneManip*>(boneManip.Get()))
            bones->ownerAgent = GetHandle();
    }
    hitPoints = 1;
    factor = 1.0f;
}

bool Creatures_G::Mark()
{
    if (!BaseAgent_G::Mark())
        return false;
    // Passes the mark on to the objects held by handle, skipping empty handles; a base that
    // answers false stops it before this.
    for (const Handle_Z owned : {GetMove(), boneManip, trailLayer})
        if (BaseObject_Z* object = owned.Get())
            object->Mark();
    return true;
}

void Creatures_G::SetPlayerRanges()
{
    if (Node_Z* own = NodePtr(); own != nullptr && IsPlayer()) {
        own->userFloat0 = kPlayerRangeNear;
        own->userFloat1 = kPlayerRangeFar;
    }
}

void Creatures_G::Reset()
{
    AnimatedAgent_Z::Reset();
    ClearLinks();
    StartBehavior(BehaviorAt(1), 0);
    StartBehavior(BehaviorAt(2), 0);
    SetPlayerRanges();
    if (Node_Z* own = NodePtr())
        own->LinkSeads(false);
}

void Creatures_G::AddToWorld(Handle_Z worldHandle)
{
    CreatureList::Add(*this);
    if (CreaturesMove_G* mover = Mover(); mover != nullptr && mover->GetGroup() != kGroupCreatures)
        mover->SetGroup(kGroupCreatures);
    MovingAgent_Z::AddToWorld(worldHandle);
    SetPlayerRanges();
    if (auto* bones = dynamic_cast<CreaturesBoneManip*>(boneManip.Get()); bones != nullptr) {
        if (!bones->IsActive())
            bones->Activate();
        // The head's record, so that a head turn moves the bone (none on a shorter skeleton).
        if (!bones->HasBone(CreaturesBoneManip::kHeadBone))
            bones->AddBone(CreaturesBoneManip::kHeadBone);
    }
    // The model is the object that the mover's node carries (the agent's own node without a mover).
    const CreaturesMove_G* mover = Mover();
    const Node_Z* carrier = mover != nullptr && mover->GetNode() != nullptr ? mover->GetNode() : NodePtr();
    // Without a carried object, or with a name key that the store does not hold, paramRow keeps
    // its earlier value.
    if (carrier != nullptr && carrier->object != nullptr)
        if (const int32_t row = FindParamRow(carrier->object->GetNameKey()); row >= 0)
            paramRow = row;
}

void Creatures_G::RemoveFromWorld()
{
    CreatureList::Remove(*this);
    if (GameParticleMgr_G* particles = GameParticleMgr_G::Current())
        particles->StopNodeEffects(GetNode(), false);
    if (auto* trail = dynamic_cast<InGameCreatures_G*>(trailLayer.Get()))
        trail->Hide();
    if (auto* bones = dynamic_cast<CreaturesBoneManip*>(boneManip.Get()))
        bones->ReleaseBones();
    MovingAgent_Z::RemoveFromWorld();
}

int32_t Creatures_G::FindParamRow(uint32_t key)
{
    const ParameterStore* store = GetParameterStore();
    if (store == nullptr)
        return -1;
    // The stored bits are compared, not the floats: a key whose bits read as a NaN still finds
    // its row, and keys 0x00000000 and 0x80000000 (both zero as floats) stay apart.
    for (int32_t i = kFirstParamRow; i < kParamEntries; ++i)
        if (std::bit_cast<uint32_t>(store->Get(i)) == key)
            return i;
    return -1;
}

// Counts from the entry that holds the key, as FindParamRow returns an entry index: with paramRow
// 40, n 3 reads entry 43 and n 0 the key itself. Without a store the answer is 0.
float Creatures_G::GetParamEntry(int32_t n) const
{
    const ParameterStore* store = GetParameterStore();
    return store != nullptr ? store->Get(paramRow + n) : 0.0f;
}

// True means still alive. From the single hit point that Init gives, an amount of 1 leaves 0 and
// returns false.
bool Creatures_G::TakeDamage(int32_t amount)
{
    hitPoints -= amount;
    return hitPoints > 0;
}

void Creatures_G::Disable()
{
    // Has to be read before the next line clears the flag. Despawn clears it before calling
    // Disable, so a despawned creature is recorded as awake.
    wasAsleep = (flags & kAgentAsleep) != 0 ? 1 : 0;
    ClearFlags(kAgentAsleep);
    Sleep();
    if (Node_Z* own = NodePtr())
        own->Hide(false);
    if (GameParticleMgr_G* particles = GameParticleMgr_G::Current())
        particles->StopNodeEffects(GetNode(), true);
}

void Creatures_G::EndDisable()
{
    wasAsleep = 0;
    WakeUp();
    if (Node_Z* own = NodePtr())
        own->LinkSeads(false);
}

void Creatures_G::Despawn()
{
    ClearFlags(kAgentAsleep);
    SetFlags(kAgentDespawned);
    Disable();
    // The instances stay in the list and just lose their active bit; Reset starts slots 1 and 2
    // again.
    for (BehaviorInstance* instance = GetBehaviors(); instance != nullptr; instance = instance->next)
        instance->flags &= static_cast<uint16_t>(~BehaviorInstance::kActive);
    CreatureList::Remove(*this);
}

void Creatures_G::Respawn()
{
    Reset();
    if (CreaturesMove_G* mover = Mover())
        mover->Reinit();
    factor = 1.0f;
    hitPoints = 1;
    if (Node_Z* own = NodePtr())
        for (float& colour : own->extraFactors)
            colour = 1.0f;
    ClearFlags(kAgentDespawned);
    EndDisable();
    SetPlayerRanges();
    CreatureList::Add(*this);
}

void Creatures_G::PlaceAtStartOrMarker(const Quat& rotation, const Vec3f& position)
{
    CreaturesMove_G* mover = Mover();
    if (mover == nullptr)
        return;
    // Creatures that are not players ignore the arguments and return to their stored respawn
    // placement.
    if (!IsPlayer()) {
        mover->PlaceAt(respawnRotation, respawnPosition, true);
        return;
    }
    SetStartPlacement(position, rotation);
    // For a player the new place becomes both start and respawn placement, so a later respawn
    // message brings it back here.
    SetRespawnPlacement(position, rotation);
    respawnPlacementSet = 1;
    mover->PlaceAt(rotation, position, true);
    mover->contactRequery = 1;
    ResetCommand();
}

void Creatures_G::UnhideAll()
{
    for (Creatures_G* creature : CreatureList::Items())
        if (!creature->IsPlayer() && creature->keepHidden == 0)
            if (Node_Z* own = creature->NodePtr())
                own->LinkSeads(false);
}
