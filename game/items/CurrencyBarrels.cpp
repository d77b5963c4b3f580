/*
 * Keeps a list of the currency barrels in the world and pays for those collected. CollectBarrel
 * marks a barrel, credits its amount to the career and, for an amount of 400, marks the stacked
 * neighbours found in the list. The mark stops a second payment until entering or leaving the
 * world clears it.
 */
#include "game/items/ItemAgents.h"

#include "engine/scene/Node_Z.h"
#include "game/items/ItemCareer.h"

#include <cmath>

namespace {

constexpr uint32_t kBarrelMarker = 0x40;
constexpr uint32_t kMostYurn = 99999999u;
constexpr int32_t kMessageKind = 12;
constexpr float kMessageSeconds = 5.0f;
constexpr int32_t kUnlockKind = 6;
constexpr float kStackReachSq = 25.0f;

Node_Z* NodeOfAgent(const Agent_Z& agent)
{
    return dynamic_cast<Node_Z*>(agent.GetNode().Get());
}

void Credit(int32_t amount)
{
    if (ItemCareer* career = ItemCareer::Current()) {
        uint32_t total = career->GetYurn() + static_cast<uint32_t>(amount);
        // With 99999900 held, a credit of 400 would make 100000300 and is cut to 99999999.
        if (total > kMostYurn)
            total = kMostYurn;
        career->SetYurn(total);
        // Only these two amounts count towards the barrels collected: 100 as one, 400 as four.
        if (amount == 100)
            career->AddCollectedBarrels(1);
        else if (amount == 400)
            career->AddCollectedBarrels(4);
        career->RunNext("SaveGameData");
    }
    if (MessagesHUD* page = GetPlayerMessagesHUD())
        page->QueueMessage({kMessageKind, amount, kMessageSeconds});
    UnlockNotifier::Instance().Queue(kUnlockKind);
}

/// The 400 barrels stacked with this one (within 5 units over x and z) are taken with it.
void CollectStack(const IT_DYNCOLLECT_G& barrel)
{
    const Node_Z* own = NodeOfAgent(barrel);
    if (own == nullptr)
        return;
    const Vec3f at = own->GetWorldMatrix().Translation();
    for (IT_DYNCOLLECT_G* other : IT_DYNCOLLECT_G::Barrels()) {
        const Node_Z* node = NodeOfAgent(*other);
        if (other == &barrel || node == nullptr || other->amount != 400.0f)
            continue;
        const Vec3f d = node->GetWorldMatrix().Translation() - at;
        // Marked without a credit of their own. A barrel 3 units off in x and 4 in z gives exactly
        // 25 and is not taken; height plays no part.
        if (d.x * d.x + d.z * d.z < kStackReachSq)
            other->collected = 1;
    }
}

} // namespace

IT_DYNCOLLECT_G::~IT_DYNCOLLECT_G()
{
    // The list holds plain pointers, so a destroyed barrel must not stay in it.
    LeaveList();
}

void IT_DYNCOLLECT_G::Init()
{
    InitWithMove("IT_DYNCOLLECTMove_G");
    collected = 0;
}

void IT_DYNCOLLECT_G::AddToWorld(Handle_Z worldHandle)
{
    // A barrel is no prop of the prop list: it enters as a physics item.
    IT_DYNBASE_G::AddToWorld(worldHandle);
    if (Node_Z* own = NodeOfAgent(*this))
        own->markerFlags |= kBarrelMarker;
    collected = 0;
    for (IT_DYNCOLLECT_G* present : barrels)
        if (present == this)
            return;
    barrels.Add(this);
}

void IT_DYNCOLLECT_G::RemoveFromWorld()
{
    if (Node_Z* own = NodeOfAgent(*this))
        own->markerFlags &= ~kBarrelMarker;
    collected = 0;
    LeaveList();
    IT_DYNBASE_G::RemoveFromWorld();
}

void IT_DYNCOLLECT_G::LeaveList()
{
    for (uint32_t i = 0; i < barrels.GetCount(); ++i)
        if (barrels[i] == this) {
            barrels.RemoveAt(i);
            break;
        }
}

bool CollectBarrel(IT_DYNCOLLECT_G& barrel, bool reward)
{
    if (barrel.collected != 0)
        return false;
    // Set before the payment and also without a reward, so a later call returns false and pays
    // nothing.
    barrel.collected = 1;
    const auto amount = static_cast<int32_t>(std::trunc(barrel.amount));
    if (reward)
        Credit(amount);
    if (amount == 400)
        CollectStack(barrel);
    return true;
}
