/*
 * Logs the moving and physical items of a level: liquid jets and the objects they wash, flying
 * jets, birds, props and barrels, then queued messages and unlock notices. Objects are found in
 * three ways: through a game manager slot, by class name in the class manager, or from a list the
 * item class keeps. Handles are resolved and cast at the moment of logging, so objects that no
 * longer exist are skipped or shown with fallback values. Condition lines have their own entry
 * point, which needs the module passed in.
 */
#include "game/commands/GameLogItems.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"
#include "game/items/F14_G.h"
#include "game/items/IT_BIRD_G.h"
#include "game/items/ItemAgents.h"
#include "game/items/LiquidFlow_G.h"
#include "game/items/PhysicObj_G.h"
#include "game/items/IT_Condition.h"
#include "game/items/ItemCareer.h"
#include "game/level/ScriptManager_G.h"

namespace {

// Widens a float to the double that the printf-style formats take, to keep the long argument lists
// short.
double ItemLogValue(float value)
{
    return static_cast<double>(value);
}

// Goes from the object's handle to its manager entry and from there to the class record. Each step
// is tried only if the one before succeeded, so a break anywhere in the chain ends in "?".
const char* ItemClassName(const BaseObject_Z& object)
{
    const ClassManager_Z* classes = gData.classManager;
    const HandleManager_Z::Entry* entry = classes != nullptr ? classes->FindEntry(object.GetHandle()) : nullptr;
    const ClassManager_Z::ClassRecord* record = entry != nullptr ? classes->GetClass(entry->classIndex) : nullptr;
    return record != nullptr ? record->name : "?";
}

// Leaves the line open for the caller. An item without a physics body prints density 0 and asleep
// 0, the same as a body holding those values.
void AppendItemLine(std::string& text, const char* kind, const IT_DYNBASE_G& item)
{
    const auto* node = dynamic_cast<const Node_Z*>(item.GetNode().Get());
    const Vec3f at = node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f();
    const PhysicObj_G* body = item.Body();
    AppendFormat(text, "  %s %s at %.2f %.2f %.2f density %.0f asleep %u", kind, ItemClassName(item), ItemLogValue(at.x), ItemLogValue(at.y),
                 ItemLogValue(at.z), ItemLogValue(body != nullptr ? body->density : 0.0f), body != nullptr ? body->asleep : 0u);
}

// The liquid jets of the world: each jet's particles (flying, and stuck on what they hit) and the
// rays they cast, then each washed object's wash and how it shows.
void AppendLiquidLog(std::string& text)
{
    const LiquidFlow_G* flow =
        gData.scriptManager != nullptr ? gData.scriptManager->GameManagerAs<LiquidFlow_G>(GameManagerSlot::LiquidFlow) : nullptr;
    // "none" means there is no liquid manager, while a manager without jets is logged as "liquid
    // jets 0".
    if (flow == nullptr) {
        text += "liquid jets none\n";
        return;
    }
    AppendFormat(text, "liquid jets %zu rays %lld\n", flow->Jets().size(), static_cast<long long>(flow->raysCast));
    for (const LiquidJet& jet : flow->Jets()) {
        int32_t flying = 0;
        int32_t stuck = 0;
        for (const LiquidParticle& particle : jet.particles) {
            flying += particle.state == LiquidParticle::kFlying ? 1 : 0;
            // Stuck particles are a subset of the flying ones, because sticking is recorded in the
            // first track entry and leaves the state at kFlying. A result of flying 6 and stuck 2
            // means four are still in the air.
            stuck += particle.state == LiquidParticle::kFlying && particle.track[0].stuck != 0 ? 1 : 0;
        }
        const auto* node = dynamic_cast<const Node_Z*>(jet.node.Get());
        AppendFormat(text, "  jet %u particles %zu flying %d stuck %d splashes %zu material %s\n",
                     node != nullptr ? node->GetNameKey() : 0u, jet.particles.size(), flying, stuck,
                     jet.jetSplashes.size(), jet.material.Get() != nullptr ? "yes" : "none");
    }
    // This counts all washed records, but those whose node no longer resolves are skipped below,
    // so fewer lines than the heading says may follow.
    AppendFormat(text, "washed objects %zu\n", flow->Washed().size());
    for (const WashedObject& washed : flow->Washed()) {
        const auto* node = dynamic_cast<const Node_Z*>(washed.node.Get());
        if (node == nullptr)
            continue;
        // The fourth extra factor of the node is what is logged as alpha, next to the wash values,
        // so the wash can be compared with how the object shows.
        AppendFormat(text, "  washed %u amount %.1f wash %.1f alpha %.2f hidden %d\n", node->GetNameKey(),
                     ItemLogValue(washed.amount), ItemLogValue(washed.accumulated), ItemLogValue(node->extraFactors[3]),
                     (node->flags & Node_Z::kHidden) != 0 ? 1 : 0);
    }
}

// The jets that fly by (parked with their wait, or flying with their position) and the birds
// (their target count, bank and place).
void AppendFlyerLog(std::string& text)
{
    const ClassManager_Z* classes = gData.classManager;
    // Both groups are collected through the class manager, so without it neither heading is
    // written.
    if (classes == nullptr)
        return;
    DynArray_Z<Handle_Z, 32> movers;
    classes->CollectObjectsOfClass(NameKeyOf("F14Move_G"), movers);
    AppendFormat(text, "flying jets %u\n", movers.GetCount());
    // The count above covers every handle collected; a handle that does not resolve to an
    // F14Move_G adds no line.
    for (const Handle_Z handle : movers)
        if (const auto* jet = dynamic_cast<const F14Move_G*>(handle.Get()))
            AppendFormat(text, "  flying jet wait %.2f at %.1f %.1f %.1f\n", ItemLogValue(jet->waitTimer),
                         ItemLogValue(jet->position.x), ItemLogValue(jet->position.y), ItemLogValue(jet->position.z));
    classes->CollectObjectsOfClass(NameKeyOf("IT_BirdMove_G"), movers);
    AppendFormat(text, "birds %u\n", movers.GetCount());
    for (const Handle_Z handle : movers) {
        const auto* bird = dynamic_cast<const IT_BirdMove_G*>(handle.Get());
        // The bird object is a mover without a place of its own here: the position comes from the
        // node of the agent that owns it. Each link may be null, and a valid node implies a valid
        // bird, so the single check below covers both.
        const auto* agent = bird != nullptr ? dynamic_cast<const Agent_Z*>(bird->owner.Get()) : nullptr;
        const auto* node = agent != nullptr ? dynamic_cast<const Node_Z*>(agent->GetNode().Get()) : nullptr;
        if (node == nullptr)
            continue;
        const Vec3f at = node->GetWorldMatrix().Translation();
        AppendFormat(text, "  bird targets %d bank %.3f at %.1f %.1f %.1f\n", bird->targetCount, ItemLogValue(bird->bank),
                     ItemLogValue(at.x), ItemLogValue(at.y), ItemLogValue(at.z));
    }
}

} // namespace

void AppendItemLog(std::string& text)
{
    AppendLiquidLog(text);
    AppendFlyerLog(text);
    const auto& props = IT_DYNOBJ_G::Props();
    AppendFormat(text, "props %u\n", props.GetCount());
    for (const IT_DYNOBJ_G* prop : props) {
        AppendItemLine(text, "prop", *prop);
        // Props have no fields beyond the shared ones, so only the newline is left to add.
        text += "\n";
    }
    const auto& barrels = IT_DYNCOLLECT_G::Barrels();
    AppendFormat(text, "barrels %u\n", barrels.GetCount());
    for (const IT_DYNCOLLECT_G* barrel : barrels) {
        AppendItemLine(text, "barrel", *barrel);
        AppendFormat(text, " amount %.0f collected %u\n", ItemLogValue(barrel->amount), barrel->collected);
    }
    // Without a message page the whole group is left out, heading included, whereas an empty queue
    // gives "messages 0".
    if (const MessagesHUD* page = GetPlayerMessagesHUD()) {
        AppendFormat(text, "messages %zu\n", page->Queued().size());
        for (const MessageRecord& m : page->Queued())
            AppendFormat(text, "  message kind %d value %d duration %.1f\n", m.kind, m.value, ItemLogValue(m.duration));
    }
    // The notices come from a single shared notifier and not from the player's page, so this
    // heading is written even when the messages are missing.
    AppendFormat(text, "unlock notices %zu\n", UnlockNotifier::Instance().Queued().size());
    for (const int32_t kind : UnlockNotifier::Instance().Queued())
        AppendFormat(text, "  notice kind %d\n", kind);
}

void AppendConditionLog(std::string& text, const ScriptManager_G& module)
{
    // The condition manager formats its own state; an empty slot adds no text.
    if (const auto* conditions = module.GameManagerAs<IT_Condition>(GameManagerSlot::Condition))
        conditions->AppendLog(text);
}
