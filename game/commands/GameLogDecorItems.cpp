/*
 * Logs the placed items of a level group by group, reading the registered list of each item class
 * and, for ambient sounds, the emitters of the current sound manager. Every group starts with a
 * heading that holds its count, followed by the lines of its items. A shared helper opens an
 * item's line with kind, position and hidden flag, and the calling loop then adds the fields of
 * that class and the newline. The two public functions are independent and only append to the
 * string.
 */
#include "game/commands/GameLogDecorItems.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/items/ItemAgents.h"

namespace {

// Opens a line and leaves it unfinished, so each caller must follow it with an append that ends in
// a newline.
void AppendDecorPlace(std::string& text, const char* kind, const Agent_Z& agent)
{
    const auto* node = dynamic_cast<const Node_Z*>(agent.GetNode().Get());
    // An agent whose node is gone or is not a Node_Z still gets a line, with a default position
    // and hidden 0. A hidden value of 0 is therefore no proof that a visible node exists.
    const Vec3f at = node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f();
    const int hidden = node != nullptr && (node->flags & Node_Z::kHidden) != 0 ? 1 : 0;
    AppendFormat(text, "  %s at %.2f %.2f %.2f hidden %d", kind, static_cast<double>(at.x), static_cast<double>(at.y),
                 static_cast<double>(at.z), hidden);
}

// Counts the handles that still lead to an object. If five pieces were spawned and two no longer
// resolve, the decor line reads "pieces 5 live 3".
int CountResolved(const DynArray_Z<Handle_Z, 8>& handles)
{
    int count = 0;
    for (const Handle_Z handle : handles)
        count += handle.Get() != nullptr ? 1 : 0;
    return count;
}

} // namespace

void AppendDecorItemLog(std::string& text)
{
    const auto& decors = IT_DECORDYNMESH_G::Registered();
    // The reset counter belongs to the class and not to one decor, which is why it stands in the
    // heading.
    AppendFormat(text, "breakable decor %u resets %d\n", decors.GetCount(), IT_DECORDYNMESH_G::resetAllCalls);
    for (const IT_DECORDYNMESH_G* decor : decors) {
        AppendDecorPlace(text, "decor", *decor);
        AppendFormat(text, " broken %u pieces %u live %d\n", decor->broken, decor->spawned.GetCount(),
                     CountResolved(decor->spawned));
    }
    const Game_SoundMgr* sounds = Game_SoundMgr::Current();
    // A null sound manager gives a count of zero, and that also keeps the loop below from
    // dereferencing the pointer.
    const size_t emitterCount = sounds != nullptr ? sounds->GetEmitters().size() : 0;
    AppendFormat(text, "ambient emitters %zu\n", emitterCount);
    for (size_t i = 0; i < emitterCount; ++i) {
        const Game_SoundMgr::AmbientEmitter& emitter = sounds->GetEmitters()[i];
        // The place depends on the emitter's agent still resolving; reach and playing state are
        // stored in the emitter itself and are written either way.
        if (const auto* agent = dynamic_cast<const Agent_Z*>(emitter.agent.Get()))
            AppendDecorPlace(text, "emitter", *agent);
        AppendFormat(text, " reach %.1f %.1f playing %u\n", static_cast<double>(emitter.nearDistance),
                     static_cast<double>(emitter.farDistance), emitter.playing);
    }
    const auto& magnets = IT_MAGNET::Registered();
    AppendFormat(text, "magnets %u\n", magnets.GetCount());
    for (const IT_MAGNET* magnet : magnets) {
        AppendDecorPlace(text, "magnet", *magnet);
        AppendFormat(text, " hold %.2f released %u\n", static_cast<double>(magnet->holdClock), magnet->released);
    }
    const auto& animated = IT_ANIMATED::Registered();
    AppendFormat(text, "animated items %u\n", animated.GetCount());
    for (const IT_ANIMATED* item : animated) {
        AppendDecorPlace(text, "animated", *item);
        AppendFormat(text, " triggered %u\n", item->triggered);
    }
    const auto& bases = IT_BREAKBASE_G::Registered();
    AppendFormat(text, "breakable bases %u\n", bases.GetCount());
    for (const IT_BREAKBASE_G* base : bases) {
        AppendDecorPlace(text, "base", *base);
        // The replacement is reduced to 1 or 0, telling whether its handle resolves at this
        // moment, while the object is given by its key in hex.
        AppendFormat(text, " number %d delay %.2f lifetime %.2f object #%08X replacement %d countdown %d\n", base->number,
                     static_cast<double>(base->delay), static_cast<double>(base->lifetime), base->objectKey,
                     base->replacement.Get() != nullptr ? 1 : 0, base->countdownSteps);
    }
}

void AppendBreakableLog(std::string& text)
{
    const auto& breakables = IT_Break::Registered();
    AppendFormat(text, "breakables %u\n", breakables.GetCount());
    for (const IT_Break* breakable : breakables) {
        AppendDecorPlace(text, "breakable", *breakable);
        // The save index and the needsave flag are printed as stored, so an item's line can be
        // compared before and after a save or load.
        AppendFormat(text, " lives %d inside %d broken %u active %u save %d needsave %u\n", breakable->lives,
                     breakable->collectiblesInside, breakable->broken, breakable->active, breakable->saveIndex,
                     breakable->needsSave);
    }
    const auto& items = IT_COLLECT_G::Registered();
    AppendFormat(text, "collectibles %u\n", items.GetCount());
    for (const IT_COLLECT_G* item : items) {
        AppendDecorPlace(text, "collectible", *item);
        AppendFormat(text, " collected %u ready %u enabled %u save %d needsave %u\n", item->collected, item->ready,
                     item->enabled, item->saveIndex, item->needsSave);
    }
}
