#pragma once

#include "game/gps/RaceServices.h"
#include "game/gps/VisibleObjectContainer.h"

#include <cstdint>

struct ZoneValueSet;

/// The AI cars of the registry: every AI driver of the race as a car entry whose vehicle agent
/// (made from the library object "MVehicle_G" the first time the driver is reported) stands at
/// the driver's kinematic pose and runs only its display update; in an offline helicopter race
/// (scenario 11) helicopter entries with an "IT_HELICO" object instead. Owned by the registry;
/// main thread.
class IACarVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0x9u << 28;
    static constexpr int32_t kCarKind = 18;
    static constexpr int32_t kHelicopterKind = 20;
    static constexpr int32_t kHelicopterScenario = 11;
    static constexpr int32_t kColourSlots = 10;

    const char* Name() const override { return "IACarVisibleObject"; }
    void Reset(VisibleObjectMgr_G& manager) override { registry = &manager; }
    void Update(VisibleObjectMgr_G& manager, float dt) override
    {
        registry = &manager;
        frameTime = dt;
    }
    void Collect(VisibleObjectMgr_G::VisibleEntryList& list, float radius) override;
    /// Makes the driver's vehicle on the entry's first report, then puts it at the entry's pose
    /// and runs its display update.
    void ShowDriverVehicle(VisibleObjectMgr_G::VisibleEntry& entry, const RaceRunView::Driver& driver, int32_t slot);

    float frameTime = 0.16f;
    /// The race container's slots (the registry points it there).
    const RaceServices* services = nullptr;

private:
    VisibleObjectMgr_G* registry = nullptr;
};

/// Lowers every value of three consecutive ten-value weight sets by 1.0, down to 0.
void ResetFadeWeights3(ZoneValueSet* sets);
