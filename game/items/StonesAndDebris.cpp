/*
 * Handles stones and debris pieces that wait hidden until something launches them. Entering the
 * world or being reset goes through ResetMover, which hides the item, and Restart releases it
 * again. ReleaseForLaunch joins the two halves by restarting the item and handing out its body,
 * and LaunchDebrisPiece uses it on a freshly spawned piece. Stones also start and stop impact
 * effects according to the speed they report.
 */
#include "game/items/ItemAgents.h"

#include "game/agents/GameParticleMgr_G.h"
#include "game/items/ItemMgr_G.h"
#include "game/items/ItemMovers.h"

namespace {

constexpr const char* kStoneEffects[] = {"FX_LANCPIERRE_N01", "FX_LANCPIERRE_N02"};

} // namespace

void IT_Stone_G::Init()
{
    IT_DYNBASE_G::Init();
    MakeMove("ThrownMove_G");
    // Left clear, so that entering the world hides the stone until it is released.
    hidden = 0;
}

void IT_Stone_G::Reset()
{
    IT_DYNBASE_G::Reset();
    ResetMover();
}

void IT_Stone_G::AddToWorld(Handle_Z worldHandle)
{
    IT_DYNBASE_G::AddToWorld(worldHandle);
    ResetMover();
}

void IT_Stone_G::ResetMover()
{
    HideUntilReleased(hidden);
}

void IT_Stone_G::Restart()
{
    ReleaseFromHiding(hidden);
}

void IT_Stone_G::OnImpactSpeed(float speed)
{
    // A speed exactly at the threshold counts as too slow and stops the effects.
    if (speed <= kImpactFxSpeed) {
        StopImpactFx();
        return;
    }
    GameParticleMgr_G* effects = GameParticleMgr_G::Current();
    if (effects == nullptr)
        return;
    for (const char* name : kStoneEffects) {
        EffectRequest request;
        request.key = NameKeyOf(name);
        request.owner = GetNode();
        // A running effect is only kept going; another is started on the node.
        effects->PlayEffect(request, true);
    }
}

void IT_Stone_G::StopImpactFx()
{
    GameParticleMgr_G* effects = GameParticleMgr_G::Current();
    if (effects == nullptr)
        return;
    for (const char* name : kStoneEffects) {
        EffectRequest request;
        // The same name key and node as in the starting request, so the stop refers to the effects
        // this stone started.
        request.key = NameKeyOf(name);
        request.owner = GetNode();
        effects->StopEffect(request);
    }
}

void IT_Debris::Init()
{
    IT_DYNBASE_G::Init();
    MakeMove(MoveClass());
}

void IT_Debris::Reset()
{
    IT_DYNBASE_G::Reset();
    // Cleared before ResetMover so that a reset piece starts from the unhidden state and is hidden
    // anew; the stone's Reset passes its mark on as it stands.
    hidden = 0;
    ResetMover();
}

void IT_Debris::AddToWorld(Handle_Z worldHandle)
{
    IT_DYNBASE_G::AddToWorld(worldHandle);
    ResetMover();
}

void IT_Debris::RemoveFromWorld()
{
    // Done before the base call, while the piece is still in its world.
    ResetMover();
    IT_DYNBASE_G::RemoveFromWorld();
}

void IT_Debris::ResetMover()
{
    HideUntilReleased(hidden);
}

void IT_Debris::Restart()
{
    ReleaseFromHiding(hidden);
}

// Gives null for anything that is not an IT_DYNBASE_G. Other items of that base still give their
// body, only without the restart.
PhysicObj_G* ReleaseForLaunch(Handle_Z instance)
{
    auto* item = dynamic_cast<IT_DYNBASE_G*>(instance.Get());
    if (item == nullptr)
        return nullptr;
    // Only the kinds that wait hidden for their launcher are released: another item's restart
    // would set its body back to its start.
    if (dynamic_cast<IT_Debris*>(item) != nullptr || dynamic_cast<IT_Stone_G*>(item) != nullptr)
        item->Restart();
    return item->Body();
}

IT_DebrisMove* LaunchDebrisPiece(ItemMgr_G& items, NameKey_Z key, const Vec3f& at, const Vec3f& velocity,
                                 const Vec3f& spin)
{
    // The piece must be released before Launch, since the restart puts the body back to its start
    // and would undo the launch values. A failed spawn, or a body of another class, ends as null
    // here; in the latter case the item has been spawned all the same.
    auto* piece = dynamic_cast<IT_DebrisMove*>(ReleaseForLaunch(items.SpawnNodeUnderObject(key)));
    if (piece != nullptr)
        piece->Launch(at, velocity, spin);
    return piece;
}
