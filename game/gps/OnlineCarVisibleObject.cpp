#include "game/gps/OnlineGameView.h"
#include "game/gps/RaceServices.h"
#include "game/gps/VisibleObjectContainer.h"

#include <algorithm>
#include <cstring>

namespace {

// A player's display name is at most this long.
constexpr size_t kMostNameChars = 20;

} // namespace

void OnlineCarVisibleObject::Collect(VisibleObjectMgr_G::VisibleEntryList& list, float)
{
    OnlineGameView* online = services != nullptr ? services->online : nullptr;
    if (online == nullptr || !online->HasObjectTable())
        return;
    const uint32_t own = online->LocalNetId();
    online->ForEachObject([&](const OnlineGameView::TableObject& object) {
        // The local car is the player's own entry; a hidden car is not reported and loses its
        // entry at the frame's end.
        if (object.type != OnlineGameView::kCarType || object.id == own || object.hidden != 0)
            return;
        const uint16_t node = list.FindOrAdd(kTag | object.id, this);
        if (node == 0)
            return;
        VisibleObjectMgr_G::VisibleEntry& entry = *list.At(node).entry;
        entry.kind = kKind;
        if (object.hasPosition)
            entry.position = object.position;
        if (object.hasRotation)
            entry.rotation = object.rotation;
        std::string name;
        if (!object.driver.arrived || !online->PlayerName(object.driver.value, name))
            name.clear();
        const size_t length = std::min({name.size(), kMostNameChars, sizeof(entry.name) - 1});
        std::memcpy(entry.name, name.data(), length);
        entry.name[length] = '\0';
        entry.showLabel = 0;
        // The cars are the network code's vehicles: an entry never carries an instance.
        if (entry.spawned != 0)
            entry.DespawnInstance(registry != nullptr ? registry->ResolveGame() : nullptr);
    });
}
